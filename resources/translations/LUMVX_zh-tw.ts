<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../src/app/Application.cpp" line="44"/>
        <source>Dazuzeru Vovuva is starting.</source>
        <translation>Dazuzeru Vovuva 正在啟動。</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="249"/>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="250"/>
        <source>B &amp; W</source>
        <translation>黑白</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="251"/>
        <source>Negative</source>
        <translation>負片</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="252"/>
        <source>Mosaic</source>
        <translation>馬賽克</translation>
    </message>
    <message>
        <location filename="../../src/canvas/OSDProcessor.cpp" line="38"/>
        <source>Best fit</source>
        <translation>最適大小</translation>
    </message>
</context>
</TS>
