<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../src/app/Application.cpp" line="44"/>
        <source>Dazuzeru Vovuva is starting.</source>
        <translation>Dazuzeru Vovuva を起動しています。</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="249"/>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="250"/>
        <source>B &amp; W</source>
        <translation>白黒</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="251"/>
        <source>Negative</source>
        <translation>ネガ</translation>
    </message>
    <message>
        <location filename="../../src/canvas/Effects.cpp" line="252"/>
        <source>Mosaic</source>
        <translation>モザイク</translation>
    </message>
    <message>
        <location filename="../../src/canvas/OSDProcessor.cpp" line="38"/>
        <source>Best fit</source>
        <translation>全体表示</translation>
    </message>
</context>
</TS>
