<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../src/app/Application.cpp" line="40"/>
        <source>Dazuzeru Vovuva is starting.</source>
        <translation>Dazuzeru Vovuva 正在啟動。</translation>
    </message>
</context>
</TS>
