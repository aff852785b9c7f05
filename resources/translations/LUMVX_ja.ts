<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../src/app/Application.cpp" line="40"/>
        <source>Dazuzeru Vovuva is starting.</source>
        <translation>Dazuzeru Vovuva を起動しています。</translation>
    </message>
</context>
</TS>
