<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../src/app/Application.cpp" line="40"/>
        <source>Dazuzeru Vovuva is starting.</source>
        <translation>Dazuzeru Vovuva wird gestartet.</translation>
    </message>
</context>
</TS>
