<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CatalogueDesign</name>
    <message>
        <source>The design&apos;s lumens, %1, are no flux above 0.</source>
        <translation>设计的流明 %1 不是大于 0 的光通量。</translation>
    </message>
    <message>
        <source>The design&apos;s white x %1, y %2 lies outside the spectral locus: no real colour.</source>
        <translation>设计的白点 x %1、y %2 位于光谱轨迹之外：不是真实的颜色。</translation>
    </message>
    <message>
        <source>The design&apos;s white &apos;%1&apos; is none of the presets %2.</source>
        <translation>设计的白点“%1”不是预设 %2 中的任何一个。</translation>
    </message>
</context>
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
    <name>pelmora::CataloguePanel</name>
    <message>
        <source>Catalogue</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>Rank by</source>
        <translation>排名依据</translation>
    </message>
    <message>
        <source>BT.2020 share</source>
        <translation>BT.2020 覆盖</translation>
    </message>
    <message>
        <source>DCI-P3 share</source>
        <translation>DCI-P3 覆盖</translation>
    </message>
    <message>
        <source>BT.709 share</source>
        <translation>BT.709 覆盖</translation>
    </message>
    <message>
        <source>All chromaticities share</source>
        <translation>全部色品 覆盖</translation>
    </message>
    <message>
        <source>Efficacy</source>
        <translation>光效</translation>
    </message>
    <message>
        <source>Least metamerism</source>
        <translation>最小同色异谱</translation>
    </message>
    <message>
        <source>Most lumens</source>
        <translation>最多流明</translation>
    </message>
    <message>
        <source>Fewest electrical watts</source>
        <translation>最少电功率</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>保留前</translation>
    </message>
    <message>
        <source>How many of the best combinations are kept</source>
        <translation>保留多少个最佳组合</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
    <message>
        <source>Laser names</source>
        <translation>激光器名称</translation>
    </message>
    <message>
        <source>Shows the combinations whose lasers&apos; names hold every word given</source>
        <translation>只显示激光器名称包含所给每个词的组合</translation>
    </message>
    <message>
        <source>&amp;Rank</source>
        <translation>排名(&amp;R)</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>排名</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Stops the ranking; the table keeps the ranking before it</source>
        <translation>停止排名；表格保留之前的排名</translation>
    </message>
    <message>
        <source>Ranking progress</source>
        <translation>排名进度</translation>
    </message>
    <message>
        <source>Ranked combinations</source>
        <translation>排名组合</translation>
    </message>
    <message>
        <source>Ranking summary</source>
        <translation>排名摘要</translation>
    </message>
    <message>
        <source>Objective</source>
        <translation>目标函数</translation>
    </message>
    <message>
        <source>Fewest optical watts</source>
        <translation>最少光功率</translation>
    </message>
    <message>
        <source>Lasers lit together</source>
        <translation>同时点亮的激光器</translation>
    </message>
    <message>
        <source>Lit together summary</source>
        <translation>同时点亮摘要</translation>
    </message>
    <message>
        <source>Rank &amp;by</source>
        <translation>排名依据(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Top</source>
        <translation>保留前(&amp;T)</translation>
    </message>
    <message>
        <source>Fi&amp;lter</source>
        <translation>筛选(&amp;L)</translation>
    </message>
    <message>
        <source>All lasers lit together, &amp;objective</source>
        <translation>全部激光器同时点亮，目标函数(&amp;O)</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n lasers</source>
        <translation>
            <numerusform>%1：%n 个激光器</numerusform>
        </translation>
    </message>
    <message>
        <source>No catalogue open: File, Open Catalogue.</source>
        <translation>未打开目录：文件，打开目录。</translation>
    </message>
    <message>
        <source>Ranking by metamerism needs a daylight white: %1.</source>
        <translation>按同色异谱排名需要日光白点：%1。</translation>
    </message>
    <message>
        <source>Ranking by electrical watts needs the design&apos;s lumens.</source>
        <translation>按电功率排名需要设计的流明。</translation>
    </message>
    <message>
        <source>Ranking %1 combinations…</source>
        <translation>正在排名 %1 个组合…</translation>
    </message>
    <message>
        <source>Ranking cancelled; the table shows the ranking before it.</source>
        <translation>排名已取消；表格显示之前的排名。</translation>
    </message>
    <message>
        <source>%1 of %2 combinations</source>
        <translation>%2 个组合中的 %1 个</translation>
    </message>
    <message>
        <source>The fewest watts are those of a target flux: give the design its lumens.</source>
        <translation>最少功率针对目标光通量：请为设计给出流明。</translation>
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
