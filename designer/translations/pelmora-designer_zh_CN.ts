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
    <message>
        <source>Designs a laser projector&apos;s primaries with their chromaticity diagram live.</source>
        <translation>设计激光投影机的三基色，色度图随之实时更新。</translation>
    </message>
    <message>
        <source>A design (.json) or a catalogue (.csv) to open.</source>
        <translation>要打开的设计（.json）或目录（.csv）。</translation>
    </message>
    <message>
        <source>one FILE at most; %1 given</source>
        <translation>最多一个 FILE；给出了 %1 个</translation>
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
        <source>&amp;Top</source>
        <translation>保留前(&amp;T)</translation>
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
    <message>
        <source>Ran&amp;k by</source>
        <translation>排名依据(&amp;K)</translation>
    </message>
    <message>
        <source>F&amp;ilter</source>
        <translation>筛选(&amp;I)</translation>
    </message>
</context>
<context>
    <name>pelmora::DesignEditor</name>
    <message>
        <source>red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>蓝</translation>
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
        <source>Wavelength (nm)</source>
        <translation>波长（nm）</translation>
    </message>
    <message>
        <source>FWHM (nm)</source>
        <translation>半高宽（nm）</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>份额</translation>
    </message>
    <message>
        <source>Spectrum</source>
        <translation>光谱</translation>
    </message>
    <message>
        <source>Add Emitter</source>
        <translation>添加发射器</translation>
    </message>
    <message>
        <source>Max power (W):</source>
        <translation>最大功率（W）：</translation>
    </message>
    <message>
        <source>%1 max power</source>
        <translation>%1色最大功率</translation>
    </message>
    <message>
        <source>Efficiency:</source>
        <translation>效率：</translation>
    </message>
    <message>
        <source>%1 efficiency</source>
        <translation>%1色效率</translation>
    </message>
    <message>
        <source>Count:</source>
        <translation>数量：</translation>
    </message>
    <message>
        <source>%1 count</source>
        <translation>%1色数量</translation>
    </message>
    <message>
        <source>%1 emitter %2 wavelength</source>
        <translation>%1色第 %2 个发射器的波长</translation>
    </message>
    <message>
        <source>%1 emitter %2 FWHM</source>
        <translation>%1色第 %2 个发射器的半高宽</translation>
    </message>
    <message>
        <source>%1 emitter %2 share</source>
        <translation>%1色第 %2 个发射器的份额</translation>
    </message>
    <message>
        <source>A measured spectrum for this emitter</source>
        <translation>此发射器的实测光谱</translation>
    </message>
    <message>
        <source>Measured &amp;Spectrum…</source>
        <translation>实测光谱(&amp;S)…</translation>
    </message>
    <message>
        <source>&amp;Line</source>
        <translation>谱线(&amp;L)</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Design</source>
        <translation>设计</translation>
    </message>
    <message>
        <source>Gaussian</source>
        <translation>高斯</translation>
    </message>
    <message>
        <source>Lorentzian</source>
        <translation>洛伦兹</translation>
    </message>
    <message>
        <source>Sh&amp;ape:</source>
        <translation>线形(&amp;A)：</translation>
    </message>
    <message>
        <source>Change line shape</source>
        <translation>更改线形</translation>
    </message>
    <message>
        <source>O&amp;bserver:</source>
        <translation>观察者(&amp;B)：</translation>
    </message>
    <message>
        <source>Change observer</source>
        <translation>更改观察者</translation>
    </message>
    <message>
        <source>F&amp;unctions for whole nm</source>
        <translation>整数纳米也用函数(&amp;U)</translation>
    </message>
    <message>
        <source>Compute whole-nanometre lines with the colour-matching functions too, not with the window&apos;s table</source>
        <translation>整数纳米的谱线也用配色函数计算，而不用窗口的表</translation>
    </message>
    <message>
        <source>Change functions for whole nm</source>
        <translation>更改整数纳米是否用函数</translation>
    </message>
    <message>
        <source>x, y</source>
        <translation>x, y</translation>
    </message>
    <message>
        <source>&amp;White:</source>
        <translation>白点(&amp;W)：</translation>
    </message>
    <message>
        <source>white x</source>
        <translation>白点 x</translation>
    </message>
    <message>
        <source>white y</source>
        <translation>白点 y</translation>
    </message>
    <message>
        <source>x:</source>
        <translation>x：</translation>
    </message>
    <message>
        <source>y:</source>
        <translation>y：</translation>
    </message>
    <message>
        <source>lumens</source>
        <translation>流明</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>&amp;Lumens:</source>
        <translation>流明(&amp;L)：</translation>
    </message>
    <message>
        <source>%1 drift</source>
        <translation>%1色漂移</translation>
    </message>
    <message>
        <source>&amp;Drift red (nm):</source>
        <translation>红色漂移（nm）(&amp;D)：</translation>
    </message>
    <message>
        <source>Drift green (nm):</source>
        <translation>绿色漂移（nm）：</translation>
    </message>
    <message>
        <source>Drift blue (nm):</source>
        <translation>蓝色漂移（nm）：</translation>
    </message>
    <message>
        <source>A number is needed here.</source>
        <translation>此处需要一个数。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number.</source>
        <translation>“%1”不是数。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a whole number.</source>
        <translation>“%1”不是整数。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is too large.</source>
        <translation>“%1”太大。</translation>
    </message>
    <message>
        <source>Change %1</source>
        <translation>更改%1</translation>
    </message>
    <message>
        <source>Measured Spectrum</source>
        <translation>实测光谱</translation>
    </message>
    <message>
        <source>Spectra (*.csv *.txt);;All files (*)</source>
        <translation>光谱 (*.csv *.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Change %1 emitter %2 spectrum</source>
        <translation>更改%1色第 %2 个发射器的光谱</translation>
    </message>
    <message>
        <source>Change %1 emitter %2 to a line</source>
        <translation>将%1色第 %2 个发射器改为谱线</translation>
    </message>
    <message>
        <source>Add %1 emitter</source>
        <translation>添加%1色发射器</translation>
    </message>
    <message>
        <source>Remove %1 emitter %2</source>
        <translation>移除%1色第 %2 个发射器</translation>
    </message>
    <message>
        <source>Change white</source>
        <translation>更改白点</translation>
    </message>
    <message>
        <source>Spectrum…</source>
        <translation>光谱…</translation>
    </message>
    <message>
        <source>as measured</source>
        <translation>按实测</translation>
    </message>
</context>
<context>
    <name>pelmora::DesignSession</name>
    <message>
        <source>Move red corner</source>
        <translation>移动红色角点</translation>
    </message>
    <message>
        <source>Move green corner</source>
        <translation>移动绿色角点</translation>
    </message>
    <message>
        <source>Move blue corner</source>
        <translation>移动蓝色角点</translation>
    </message>
    <message>
        <source>Use lasers from the catalogue</source>
        <translation>使用目录中的激光器</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 的 %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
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
        <source>Catalogue</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新建(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>打开(&amp;O)…</translation>
    </message>
    <message>
        <source>Open &amp;Catalogue…</source>
        <translation>打开目录(&amp;C)…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>另存为(&amp;A)…</translation>
    </message>
    <message>
        <source>Export &amp;Diagram…</source>
        <translation>导出色度图(&amp;D)…</translation>
    </message>
    <message>
        <source>Export &amp;Figures…</source>
        <translation>导出数据(&amp;F)…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Copy Figures as &amp;Text</source>
        <translation>将数据复制为文本(&amp;T)</translation>
    </message>
    <message>
        <source>Copy Figures as &amp;CSV</source>
        <translation>将数据复制为 CSV(&amp;C)</translation>
    </message>
    <message>
        <source>CIE 1931 &amp;xy</source>
        <translation>CIE 1931 &amp;xy</translation>
    </message>
    <message>
        <source>CIE 1976 &amp;u′v′</source>
        <translation>CIE 1976 &amp;u′v′</translation>
    </message>
    <message>
        <source>&amp;Observer&apos;s own xy</source>
        <translation>观察者自己的 xy(&amp;O)</translation>
    </message>
    <message>
        <source>Reset &amp;Zoom</source>
        <translation>重置缩放(&amp;Z)</translation>
    </message>
    <message>
        <source>&amp;About Pelmora Designer</source>
        <translation>关于 Pelmora 设计器(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>最近打开(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Pelmora designs (*%1);;JSON files (*.json);;All files (*)</source>
        <translation>Pelmora 设计 (*%1);;JSON 文件 (*.json);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Open Catalogue</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>Open Design</source>
        <translation>打开设计</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>已打开 %1</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>未保存的更改</translation>
    </message>
    <message>
        <source>The design has changes that are not saved.</source>
        <translation>设计有尚未保存的更改。</translation>
    </message>
    <message>
        <source>Save them before they are lost?</source>
        <translation>在丢失之前保存吗？</translation>
    </message>
    <message>
        <source>Catalogues (*.csv);;All files (*)</source>
        <translation>目录 (*.csv);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Save Design</source>
        <translation>保存设计</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>未命名</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>Export Figures</source>
        <translation>导出数据</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>Exported %1</source>
        <translation>已导出 %1</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>PNG 图像 (*.png)</translation>
    </message>
    <message>
        <source>SVG drawings (*.svg)</source>
        <translation>SVG 图形 (*.svg)</translation>
    </message>
    <message>
        <source>Export Diagram</source>
        <translation>导出色度图</translation>
    </message>
    <message>
        <source>About Pelmora Designer</source>
        <translation>关于 Pelmora 设计器</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Pelmora Designer&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;A laser projector&apos;s primaries designed with their chromaticity diagram live, on the same evaluation as pelmora-calc.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Pelmora 设计器&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;设计激光投影机的三基色，色度图实时更新，计算与 pelmora-calc 相同。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>清除菜单(&amp;C)</translation>
    </message>
    <message>
        <source>Dia&amp;gram:</source>
        <translation>色度图(&amp;G):</translation>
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
