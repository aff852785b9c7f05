<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../src/app/Application.cpp" line="44"/>
        <source>Dazuzeru Vovuva is starting.</source>
        <translation>Dazuzeru Vovuva wird gestartet.</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="249"/>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="250"/>
        <source>B &amp; W</source>
        <translation>S/W</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="251"/>
        <source>Negative</source>
        <translation>Negativ</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="252"/>
        <source>Mosaic</source>
        <translation>Mosaik</translation>
    </message>
    <message>
        <location filename="../../src/canvas/OSDProcessor.cpp" line="38"/>
        <source>Best fit</source>
        <translation>Einpassen</translation>
    </message>
</context>
</TS>
