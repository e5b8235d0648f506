<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DiagramView</name>
    <message>
        <source>Red corner</source>
        <translation>红色顶点</translation>
    </message>
    <message>
        <source>Green corner</source>
        <translation>绿色顶点</translation>
    </message>
    <message>
        <source>Blue corner</source>
        <translation>蓝色顶点</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Pelmora Designer</source>
        <translation>Pelmora 设计器</translation>
    </message>
</context>
<context>
    <name>pelmora::DiagramView</name>
    <message>
        <source>Diagram kind</source>
        <translation>色度图类型</translation>
    </message>
    <message>
        <source>CIE 1931 xy</source>
        <translation>CIE 1931 xy</translation>
    </message>
    <message>
        <source>CIE 1976 u′v′</source>
        <translation>CIE 1976 u′v′</translation>
    </message>
    <message>
        <source>Observer&apos;s own xy</source>
        <translation>观察者自身的 xy</translation>
    </message>
    <message>
        <source>Chromaticity diagram</source>
        <translation>色度图</translation>
    </message>
    <message>
        <source>u′ %1  v′ %2</source>
        <translation>u′ %1  v′ %2</translation>
    </message>
    <message>
        <source>x %1  y %2</source>
        <translation>x %1  y %2</translation>
    </message>
</context>
<context>
    <name>pelmora::MainWindow</name>
    <message>
        <source>Pelmora Designer</source>
        <translation>Pelmora 设计器</translation>
    </message>
</context>
<context>
    <name>pelmora::SpectraPlot</name>
    <message>
        <source>Spectra</source>
        <translation>光谱</translation>
    </message>
    <message>
        <source>The red, green and blue primaries&apos; spectra, each at a peak of 1, over the %1 observer&apos;s colour-matching functions and V(λ), from 360 to 830 nm</source>
        <translation>红、绿、蓝三基色的光谱（各自峰值为 1），叠加在 %1 观察者的颜色匹配函数与 V(λ) 之上，范围 360 至 830 nm</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1：</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>V(λ)</source>
        <translation>V(λ)</translation>
    </message>
    <message>
        <source>Wavelength (nm)</source>
        <translation>波长 (nm)</translation>
    </message>
</context>
</TS>
