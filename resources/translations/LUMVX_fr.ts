<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../src/app/Application.cpp" line="40"/>
        <source>Dazuzeru Vovuva is starting.</source>
        <translation>Dazuzeru Vovuva démarre.</translation>
    </message>
</context>
</TS>
