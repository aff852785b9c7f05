<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../src/app/Application.cpp" line="40"/>
        <source>Dazuzeru Vovuva is starting.</source>
        <translation>Dazuzeru Vovuva se está iniciando.</translation>
    </message>
</context>
</TS>
