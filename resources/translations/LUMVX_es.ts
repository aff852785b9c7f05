<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../src/app/Application.cpp" line="44"/>
        <source>Dazuzeru Vovuva is starting.</source>
        <translation>Dazuzeru Vovuva se está iniciando.</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="249"/>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="250"/>
        <source>B &amp; W</source>
        <translation>B/N</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="251"/>
        <source>Negative</source>
        <translation>Negativo</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="252"/>
        <source>Mosaic</source>
        <translation>Mosaico</translation>
    </message>
    <message>
        <location filename="../../src/canvas/OSDProcessor.cpp" line="38"/>
        <source>Best fit</source>
        <translation>Ajustar</translation>
    </message>
</context>
</TS>
