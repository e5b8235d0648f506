<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ArgumentRules</name>
    <message>
        <source>no file after @</source>
        <translation>@ 之后没有文件</translation>
    </message>
    <message>
        <source>@FILE[:SHARE]: a measured spectrum&apos;s CSV file</source>
        <translation>@FILE[:SHARE]：实测光谱的 CSV 文件</translation>
    </message>
    <message>
        <source>the spectrum&apos;s peak at %1 nm is out of range</source>
        <translation>光谱的峰值 %1 nm 超出范围</translation>
    </message>
    <message>
        <source>a spectrum peaking from %1 to %2 nm</source>
        <translation>峰值在 %1 到 %2 nm 之间的光谱</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>%1 到 %2 之间的整数</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos;: %3; accepted: %4</source>
        <translation>%1 &apos;%2&apos;：%3；可接受：%4</translation>
    </message>
    <message>
        <source>not a whole number</source>
        <translation>不是整数</translation>
    </message>
    <message>
        <source>out of range</source>
        <translation>超出范围</translation>
    </message>
    <message>
        <source>a range, only with --sweep</source>
        <translation>范围只能与 --sweep 一起使用</translation>
    </message>
    <message>
        <source>FIRST-LAST or one wavelength, each %1, FIRST not above LAST</source>
        <translation>FIRST-LAST 或单个波长，均为%1，FIRST 不大于 LAST</translation>
    </message>
    <message>
        <source>malformed range: LAST missing</source>
        <translation>范围格式错误：缺少 LAST</translation>
    </message>
    <message>
        <source>malformed range: FIRST not a whole number</source>
        <translation>范围格式错误：FIRST 不是整数</translation>
    </message>
    <message>
        <source>malformed range: LAST not a whole number</source>
        <translation>范围格式错误：LAST 不是整数</translation>
    </message>
    <message>
        <source>malformed range: FIRST is above LAST</source>
        <translation>范围格式错误：FIRST 大于 LAST</translation>
    </message>
    <message>
        <source>needs --sweep</source>
        <translation>需要 --sweep</translation>
    </message>
    <message>
        <source>more than one comma: with decimal commas x and y are parted by &apos;;&apos;</source>
        <translation>逗号多于一个：使用小数逗号时 x 与 y 之间用“;”分隔</translation>
    </message>
    <message>
        <source>not a preset nor %1</source>
        <translation>既不是预设白场也不是 %1</translation>
    </message>
    <message>
        <source>unknown format</source>
        <translation>未知的格式</translation>
    </message>
    <message>
        <source>text, csv or json</source>
        <translation>text、csv 或 json</translation>
    </message>
    <message>
        <source>not a number</source>
        <translation>不是数字</translation>
    </message>
    <message>
        <source>not above 0</source>
        <translation>不大于 0</translation>
    </message>
    <message>
        <source>too large: the watts overflow</source>
        <translation>过大：光功率（瓦）溢出</translation>
    </message>
    <message>
        <source>a luminous flux in lumens, above 0, small enough for finite watts</source>
        <translation>以流明为单位、大于 0 且足够小以使光功率（瓦）为有限值的光通量</translation>
    </message>
    <message>
        <source>not WIDTHxHEIGHT</source>
        <translation>不是 WIDTHxHEIGHT 形式</translation>
    </message>
    <message>
        <source>x and y must be numbers</source>
        <translation>x 和 y 必须是数字</translation>
    </message>
    <message>
        <source>not a chromaticity</source>
        <translation>不是有效的色品坐标</translation>
    </message>
    <message>
        <source>a luminous flux in lumens, above 0</source>
        <translation>以流明为单位、大于 0 的光通量</translation>
    </message>
    <message>
        <source>WIDTHxHEIGHT in pixels, each from %1 to %2</source>
        <translation>以像素为单位的 宽x高，均在 %1 到 %2 之间</translation>
    </message>
    <message>
        <source>%1, or %2 inside the spectral locus (x &gt; 0, y &gt; 0, x + y &lt; 1)</source>
        <translation>%1，或光谱轨迹以内的 %2（x &gt; 0、y &gt; 0、x + y &lt; 1）</translation>
    </message>
    <message>
        <source>outside the spectral locus, not a real colour</source>
        <translation>位于光谱轨迹之外，不是真实的颜色</translation>
    </message>
    <message>
        <source>WAVELENGTH[/FWHM][:SHARE], or several joined by +: each wavelength a number from %1 to %2 nm, FWHM from 0 to %3 nm, SHARE above 0</source>
        <translation>WAVELENGTH[/FWHM][:SHARE]，或用 + 连接的多个：每个波长为 %1 到 %2 nm 之间的数，FWHM 为 0 到 %3 nm，SHARE 大于 0</translation>
    </message>
    <message>
        <source>emitter %1 &apos;%2&apos;: </source>
        <translation>第 %1 个发光器 &apos;%2&apos;：</translation>
    </message>
    <message>
        <source>not WAVELENGTH[/FWHM][:SHARE]</source>
        <translation>不是 WAVELENGTH[/FWHM][:SHARE] 形式</translation>
    </message>
    <message>
        <source>the wavelength is not a number</source>
        <translation>波长不是数字</translation>
    </message>
    <message>
        <source>the width is not a number</source>
        <translation>线宽不是数字</translation>
    </message>
    <message>
        <source>width out of range</source>
        <translation>线宽超出范围</translation>
    </message>
    <message>
        <source>the share is not a number</source>
        <translation>份额不是数字</translation>
    </message>
    <message>
        <source>the share is not above 0</source>
        <translation>份额不大于 0</translation>
    </message>
    <message>
        <source>emitter %1: </source>
        <translation>第 %1 个发光器：</translation>
    </message>
    <message>
        <source>outside the %1 observer&apos;s functions</source>
        <translation>超出 %1 观察者的配色函数范围</translation>
    </message>
    <message>
        <source>with --observer %1, each wavelength from %2 to %3 nm</source>
        <translation>使用 --observer %1 时，每个波长为 %2 到 %3 nm</translation>
    </message>
    <message>
        <source>unknown line shape</source>
        <translation>未知的线型</translation>
    </message>
    <message>
        <source>gaussian or lorentzian</source>
        <translation>gaussian 或 lorentzian</translation>
    </message>
    <message>
        <source>unknown observer</source>
        <translation>未知的观察者</translation>
    </message>
    <message>
        <source>1931-2, 1964-10, 2015-2 or 2015-10</source>
        <translation>1931-2、1964-10、2015-2 或 2015-10</translation>
    </message>
    <message>
        <source>DR,DG,DB: each primary&apos;s drift in nm, 0 or more</source>
        <translation>DR,DG,DB：每个基色的漂移量（nm），不小于 0</translation>
    </message>
    <message>
        <source>not three drifts</source>
        <translation>不是三个漂移量</translation>
    </message>
    <message>
        <source>negative</source>
        <translation>为负数</translation>
    </message>
    <message>
        <source>moves a %1 emitter to %2 nm, outside the %3 observer&apos;s functions</source>
        <translation>使一个%1色发光器移到 %2 nm，超出 %3 观察者的配色函数范围</translation>
    </message>
    <message>
        <source>drifts that keep every emitter from %1 to %2 nm</source>
        <translation>使每个发光器保持在 %1 到 %2 nm 之间的漂移量</translation>
    </message>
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
        <source>FIRST-LAST[/FWHM] or one wavelength, each %1, FIRST not above LAST, FWHM from 0 to %2 nm</source>
        <translation>FIRST-LAST[/FWHM] 或单个波长，均为%1，FIRST 不大于 LAST，FWHM 为 0 到 %2 nm</translation>
    </message>
    <message>
        <source>a step in nm, at least %1</source>
        <translation>以 nm 为单位、不小于 %1 的步长</translation>
    </message>
    <message>
        <source>below %1 nm</source>
        <translation>小于 %1 nm</translation>
    </message>
    <message>
        <source>moves the %1 wavelength %2 nm of --sweep to %3 nm, outside the %4 observer&apos;s functions</source>
        <translation>使 --sweep 的%1色波长 %2 nm 移到 %3 nm，超出 %4 观察者的配色函数范围</translation>
    </message>
    <message>
        <source>emitter %1 is empty</source>
        <translation>第 %1 个发光器为空</translation>
    </message>
    <message>
        <source>SHARE too large: the shares overflow when added up</source>
        <translation>SHARE 过大：各份额相加时溢出</translation>
    </message>
</context>
<context>
    <name>BudgetReport</name>
    <message>
        <source>Max power (W)</source>
        <translation>最大功率（W）</translation>
    </message>
    <message>
        <source>Within max power</source>
        <translation>未超出最大功率</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Short by (W)</source>
        <translation>缺口（W）</translation>
    </message>
    <message>
        <source>Wall-plug efficiency</source>
        <translation>电光转换效率</translation>
    </message>
    <message>
        <source>Electrical power (W)</source>
        <translation>电功率（W）</translation>
    </message>
    <message>
        <source>Heat (W)</source>
        <translation>发热（W）</translation>
    </message>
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
        <source>At most %1 lm of this white within the max powers: %2 reaches its max first.</source>
        <translation>在最大功率以内该白场最多 %1 lm：%2基色最先达到其最大功率。</translation>
    </message>
    <message>
        <source>In all: %1 W optical, %2 W electrical, %3 W of heat.</source>
        <translation>合计：光功率 %1 W，电功率 %2 W，发热 %3 W。</translation>
    </message>
</context>
<context>
    <name>CalcCommand</name>
    <message>
        <source>--plot &apos;%1&apos;: %2</source>
        <translation>--plot &apos;%1&apos;：%2</translation>
    </message>
    <message>
        <source>--lumens: the white point lies outside the primaries&apos; triangle: %1 would need negative power, so no positive powers mix it</source>
        <translation>--lumens：白场位于三基色三角形之外：%1需要负功率，任何正功率都无法混合出该白场</translation>
    </message>
    <message>
        <source>--sweep: %1 rows; accepted: at most %2 rows (a larger --step, narrower ranges or fewer whites)</source>
        <translation>--sweep：%1 行；可接受：至多 %2 行（更大的 --step、更窄的范围或更少的白场）</translation>
    </message>
</context>
<context>
    <name>CalculationArguments</name>
    <message>
        <source>RED GREEN BLUE</source>
        <translation>RED GREEN BLUE</translation>
    </message>
    <message>
        <source>--step: only with --sweep; accepted: --sweep ... --step NM</source>
        <translation>--step：只能与 --sweep 一起使用；可接受：--sweep ... --step NM</translation>
    </message>
    <message>
        <source>--plot &apos;%1&apos;: unknown picture format; accepted: a file name ending in .svg or .png</source>
        <translation>--plot &apos;%1&apos;：未知的图片格式；可接受：以 .svg 或 .png 结尾的文件名</translation>
    </message>
    <message>
        <source>--size: only with --plot; accepted: --plot FILE --size WxH</source>
        <translation>--size：只能与 --plot 一起使用；可接受：--plot FILE --size WxH</translation>
    </message>
</context>
<context>
    <name>CalculationError</name>
    <message>
        <source>Floating point division by zero</source>
        <translation>浮点除以零</translation>
    </message>
    <message>
        <source>Invalid floating point operation</source>
        <translation>无效的浮点运算</translation>
    </message>
    <message>
        <source>Floating point overflow</source>
        <translation>浮点溢出</translation>
    </message>
</context>
<context>
    <name>DesignArguments</name>
    <message>
        <source>no file name</source>
        <translation>没有文件名</translation>
    </message>
    <message>
        <source>the path of a design document</source>
        <translation>设计文件的路径</translation>
    </message>
    <message>
        <source>extra argument &apos;%1&apos;: the design document holds the primaries; accepted: --design FILE without RED GREEN BLUE (see --help)</source>
        <translation>多余的参数“%1”：设计文件已包含基色；可接受：--design FILE，不带 RED GREEN BLUE（见 --help）</translation>
    </message>
    <message>
        <source>--%1: not with --design, whose document holds the design; accepted: %2</source>
        <translation>--%1：不能与 --design 同用，设计文件已包含该设计；可接受：%2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>larger than %1 MiB, too large for a design document</source>
        <translation>大于 %1 MiB，作为设计文件过大</translation>
    </message>
    <message>
        <source>cannot read the design: %1</source>
        <translation>无法读取设计：%1</translation>
    </message>
</context>
<context>
    <name>DesignJson</name>
    <message>
        <source>unknown key; accepted: %1</source>
        <translation>未知的键；可接受：%1</translation>
    </message>
    <message>
        <source>missing: the field is required</source>
        <translation>缺少：此字段为必填</translation>
    </message>
    <message>
        <source>not an object</source>
        <translation>不是对象</translation>
    </message>
    <message>
        <source>not an array</source>
        <translation>不是数组</translation>
    </message>
    <message>
        <source>not a string</source>
        <translation>不是字符串</translation>
    </message>
    <message>
        <source>an empty string</source>
        <translation>空字符串</translation>
    </message>
    <message>
        <source>not valid Unicode text</source>
        <translation>不是有效的 Unicode 文本</translation>
    </message>
    <message>
        <source>not a number</source>
        <translation>不是数字</translation>
    </message>
    <message>
        <source>not a whole number</source>
        <translation>不是整数</translation>
    </message>
    <message>
        <source>out of range; accepted: a whole number from %1 to %2</source>
        <translation>超出范围；可接受：%1 到 %2 的整数</translation>
    </message>
    <message>
        <source>not true or false</source>
        <translation>不是 true 或 false</translation>
    </message>
    <message>
        <source>a measured spectrum has no width of its own; accepted: a line&apos;s fwhm_nm, or a spectrum without it</source>
        <translation>实测光谱没有自己的宽度；可接受：谱线的 fwhm_nm，或不带它的光谱</translation>
    </message>
    <message>
        <source>no emitter; accepted: one or more</source>
        <translation>没有发光体；可接受：一个或多个</translation>
    </message>
    <message>
        <source>not JSON: %1 at byte %2</source>
        <translation>不是 JSON：第 %2 字节处 %1</translation>
    </message>
    <message>
        <source>not a JSON object</source>
        <translation>不是 JSON 对象</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a design&apos;s format; accepted: %2</source>
        <translation>“%1”不是设计文件的格式；可接受：%2</translation>
    </message>
    <message>
        <source>version %1 is newer than this program reads; accepted: %2 or older</source>
        <translation>版本 %1 比本程序能读取的更新；可接受：%2 或更早</translation>
    </message>
    <message>
        <source>no such version; accepted: 1 to %1</source>
        <translation>没有这个版本；可接受：1 到 %1</translation>
    </message>
    <message>
        <source>%1 primaries; accepted: three, red, green and blue in that order</source>
        <translation>%1 个基色；可接受：三个，依次为红、绿、蓝</translation>
    </message>
    <message>
        <source>unknown line shape &apos;%1&apos;; accepted: gaussian or lorentzian</source>
        <translation>未知的线型“%1”；可接受：gaussian 或 lorentzian</translation>
    </message>
    <message>
        <source>unknown observer &apos;%1&apos;; accepted: 1931-2, 1964-10, 2015-2 or 2015-10</source>
        <translation>未知的观察者“%1”；可接受：1931-2、1964-10、2015-2 或 2015-10</translation>
    </message>
    <message>
        <source>neither a preset&apos;s name nor {&quot;x&quot;: X, &quot;y&quot;: Y}</source>
        <translation>既不是预设名称也不是 {&quot;x&quot;: X, &quot;y&quot;: Y}</translation>
    </message>
    <message>
        <source>%1 drifts; accepted: three, red, green and blue in nm</source>
        <translation>%1 个漂移值；可接受：三个，红、绿、蓝，单位 nm</translation>
    </message>
</context>
<context>
    <name>DesignRequest</name>
    <message>
        <source>%1; accepted: %2</source>
        <translation>%1；可接受：%2</translation>
    </message>
    <message>
        <source>a spectrum that the observer&apos;s functions hold where it is moved to</source>
        <translation>移动后仍在观察者函数范围内的光谱</translation>
    </message>
    <message>
        <source>one unit&apos;s maximum in optical watts, above 0</source>
        <translation>单个单元的最大光功率（瓦），大于 0</translation>
    </message>
    <message>
        <source>optical over electrical watts, above 0 and at most 1</source>
        <translation>光功率与电功率之比，大于 0 且至多为 1</translation>
    </message>
    <message>
        <source>a whole number of units from 1 to %1</source>
        <translation>单元数，1 到 %1 的整数</translation>
    </message>
    <message>
        <source>%1, or {&quot;x&quot;: X, &quot;y&quot;: Y} inside the spectral locus (x &gt; 0, y &gt; 0, x + y &lt; 1)</source>
        <translation>%1，或光谱轨迹内的 {&quot;x&quot;: X, &quot;y&quot;: Y}（x &gt; 0，y &gt; 0，x + y &lt; 1）</translation>
    </message>
    <message>
        <source>unknown white &apos;%1&apos;</source>
        <translation>未知的白点“%1”</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>缺少</translation>
    </message>
    <message>
        <source>each primary&apos;s drift in nm, 0 or more</source>
        <translation>每个基色的漂移（nm），0 或更大</translation>
    </message>
    <message>
        <source>no emitter</source>
        <translation>没有发光体</translation>
    </message>
    <message>
        <source>one or more emitters</source>
        <translation>一个或多个发光体</translation>
    </message>
    <message>
        <source>a number from %1 to %2 nm</source>
        <translation>%1 到 %2 nm 之间的数字</translation>
    </message>
    <message>
        <source>a number above 0</source>
        <translation>大于 0 的数字</translation>
    </message>
    <message>
        <source>from 0 to %1 nm</source>
        <translation>0 到 %1 nm</translation>
    </message>
    <message>
        <source>with observer %1, a number from %2 to %3 nm</source>
        <translation>观察者为 %1 时，%2 到 %3 nm 之间的数字</translation>
    </message>
    <message>
        <source>the shares overflow when added up</source>
        <translation>份额相加时溢出</translation>
    </message>
    <message>
        <source>shares whose sum is a finite number</source>
        <translation>总和为有限数的份额</translation>
    </message>
</context>
<context>
    <name>Spectrum</name>
    <message>
        <source>cannot read the spectrum: %1</source>
        <translation>无法读取光谱：%1</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>larger than %1 MiB, the most a spectrum may have</source>
        <translation>大于 %1 MiB，即光谱文件的上限</translation>
    </message>
    <message>
        <source>an empty file</source>
        <translation>空文件</translation>
    </message>
    <message>
        <source>no header: only comments and blank lines; a spectrum begins with wavelength_nm,power</source>
        <translation>没有表头：只有注释和空行；光谱文件以 wavelength_nm,power 开头</translation>
    </message>
    <message>
        <source>a NUL byte: binary data, not text</source>
        <translation>含 NUL 字节：是二进制数据，不是文本</translation>
    </message>
    <message>
        <source>not UTF-8 text</source>
        <translation>不是 UTF-8 文本</translation>
    </message>
    <message>
        <source>a control character (U+%1): binary data, not text</source>
        <translation>含控制字符（U+%1）：是二进制数据，不是文本</translation>
    </message>
    <message>
        <source>a quote inside a field that does not begin with one</source>
        <translation>不以引号开头的字段中含有引号</translation>
    </message>
    <message>
        <source>a quote that is not closed</source>
        <translation>引号未闭合</translation>
    </message>
    <message>
        <source>text after a closing quote</source>
        <translation>闭合引号之后还有文字</translation>
    </message>
    <message>
        <source>unknown column &apos;%1&apos;; a spectrum&apos;s columns: wavelength_nm, power</source>
        <translation>未知列“%1”；光谱文件的列为：wavelength_nm、power</translation>
    </message>
    <message>
        <source>column &apos;%1&apos; named twice</source>
        <translation>列“%1”出现了两次</translation>
    </message>
    <message>
        <source>the header lacks the column &apos;%1&apos;; it needs wavelength_nm and power</source>
        <translation>表头缺少列“%1”；需要 wavelength_nm 和 power</translation>
    </message>
    <message>
        <source>%1 fields where the header names %2 columns</source>
        <translation>有 %1 个字段，而表头列出 %2 列</translation>
    </message>
    <message>
        <source>%1 is empty; every sample needs a wavelength and a power</source>
        <translation>%1 为空；每个采样点都需要波长和功率</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos;: not a finite number</source>
        <translation>%1“%2”：不是有限数</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos;: not a number (C-locale: a full stop as decimal point, no group separators)</source>
        <translation>%1“%2”：不是数字（C 区域格式：以句点为小数点，不用千位分隔符）</translation>
    </message>
    <message>
        <source>power &apos;%1&apos;: negative; accepted: 0 or more</source>
        <translation>power“%1”：为负；可接受：0 或更大</translation>
    </message>
    <message>
        <source>wavelength_nm &apos;%1&apos;: outside %2 to %3 nm</source>
        <translation>wavelength_nm“%1”：超出 %2 到 %3 nm</translation>
    </message>
    <message>
        <source>wavelength_nm &apos;%1&apos; not above the sample before it, %2 nm; wavelengths must increase</source>
        <translation>wavelength_nm“%1”不大于前一个采样点的 %2 nm；波长必须递增</translation>
    </message>
    <message>
        <source>wavelength_nm &apos;%1&apos; less than %2 nm above the sample before it, %3 nm</source>
        <translation>wavelength_nm“%1”比前一个采样点的 %3 nm 高出不到 %2 nm</translation>
    </message>
    <message>
        <source>no sample: nothing after the header</source>
        <translation>没有采样点：表头之后没有内容</translation>
    </message>
    <message>
        <source>one sample alone: the spectrum is linear between samples, and needs two or more</source>
        <translation>只有一个采样点：光谱在采样点之间线性插值，需要两个或更多采样点</translation>
    </message>
    <message>
        <source>every power is 0: no light</source>
        <translation>所有功率均为 0：没有光</translation>
    </message>
    <message>
        <source>%1: the %2 observer sees none of the spectrum (samples from %3 to %4 nm); accepted: power within %5 to %6 nm</source>
        <translation>%1：%2 观察者看不到该光谱的任何部分（采样范围 %3 到 %4 nm）；可接受：在 %5 到 %6 nm 内有功率</translation>
    </message>
</context>
<context>
    <name>Catalogue</name>
    <message>
        <source>UTF-16 text (little-endian); save it as UTF-8</source>
        <translation>UTF-16 文本（小端序）；请另存为 UTF-8</translation>
    </message>
    <message>
        <source>UTF-16 text (big-endian); save it as UTF-8</source>
        <translation>UTF-16 文本（大端序）；请另存为 UTF-8</translation>
    </message>
    <message>
        <source>count &apos;%1&apos;: not a whole number of units from 1 to %2</source>
        <translation>count“%1”：不是 1 到 %2 之间的整数件数</translation>
    </message>
    <message>
        <source>(a column without a name)</source>
        <translation>（无名称的列）</translation>
    </message>
    <message>
        <source>%1: ignoring columns %2</source>
        <translation>%1：忽略列 %2</translation>
    </message>
    <message>
        <source>%1 %2 to %3 nm</source>
        <translation>%1 %2 到 %3 nm</translation>
    </message>
    <message>
        <source>a NUL byte: binary data, not text</source>
        <translation>含 NUL 字节：是二进制数据，不是文本</translation>
    </message>
    <message>
        <source>not UTF-8 text</source>
        <translation>不是 UTF-8 文本</translation>
    </message>
    <message>
        <source>a control character (U+%1): binary data, not text</source>
        <translation>含控制字符（U+%1）：是二进制数据，不是文本</translation>
    </message>
    <message>
        <source>a quote inside a field that does not begin with one (quote the field, and double the quote)</source>
        <translation>不以引号开头的字段中含有引号（请给该字段加引号，并把其中的引号写两遍）</translation>
    </message>
    <message>
        <source>a quote that is not closed</source>
        <translation>引号未闭合</translation>
    </message>
    <message>
        <source>text after a closing quote</source>
        <translation>闭合引号之后还有文字</translation>
    </message>
    <message>
        <source>unknown column &apos;%1&apos;; the columns: %2</source>
        <translation>未知的列“%1”；可用的列：%2</translation>
    </message>
    <message>
        <source>column &apos;%1&apos; named twice</source>
        <translation>列“%1”出现了两次</translation>
    </message>
    <message>
        <source>the header lacks the column &apos;%1&apos;; it needs name and wavelength_nm</source>
        <translation>表头缺少列“%1”；必须有 name 和 wavelength_nm</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos;: not a finite number</source>
        <translation>%1“%2”：不是有限的数</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos;: not a number (C-locale: a full stop as decimal point, no group separators)</source>
        <translation>%1“%2”：不是数字（C 区域格式：小数点用句点，不用千位分隔符）</translation>
    </message>
    <message>
        <source>%1 fields where the header names %2 columns</source>
        <translation>有 %1 个字段，而表头有 %2 列</translation>
    </message>
    <message>
        <source>%1 is empty; every laser needs one</source>
        <translation>%1 为空；每个激光器都必须有</translation>
    </message>
    <message>
        <source>fwhm_nm &apos;%1&apos;: outside 0 to %2 nm</source>
        <translation>fwhm_nm“%1”：不在 0 到 %2 nm 之间</translation>
    </message>
    <message>
        <source>max_power_w &apos;%1&apos;: not above 0 W</source>
        <translation>max_power_w“%1”：不大于 0 W</translation>
    </message>
    <message>
        <source>wall_plug_efficiency &apos;%1&apos;: not a fraction above 0 and at most 1</source>
        <translation>wall_plug_efficiency“%1”：不是大于 0 且不大于 1 的分数</translation>
    </message>
    <message>
        <source>colour &apos;%1&apos;: not red, green or blue</source>
        <translation>colour“%1”：不是 red、green 或 blue</translation>
    </message>
    <message>
        <source>wavelength_nm &apos;%1&apos;: outside %2&apos;s range, %3</source>
        <translation>wavelength_nm“%1”：超出 %2 的范围，%3</translation>
    </message>
    <message>
        <source>wavelength_nm &apos;%1&apos;: in no primary&apos;s range (%2, %3, %4)</source>
        <translation>wavelength_nm“%1”：不在任何基色的范围内（%2，%3，%4）</translation>
    </message>
    <message>
        <source>larger than %1 MiB, the most a catalogue may have</source>
        <translation>大于 %1 MiB，即激光器目录的上限</translation>
    </message>
    <message>
        <source>an empty file</source>
        <translation>空文件</translation>
    </message>
    <message>
        <source>no header: only comments and blank lines</source>
        <translation>没有表头：只有注释和空行</translation>
    </message>
    <message>
        <source>name &apos;%1&apos; already on line %2</source>
        <translation>名称“%1”已在第 %2 行出现</translation>
    </message>
    <message>
        <source>no laser: nothing after the header</source>
        <translation>没有激光器：表头之后没有内容</translation>
    </message>
    <message>
        <source>cannot read the file: %1</source>
        <translation>无法读取文件：%1</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>%1:%2: &apos;%3&apos; at %4 nm: outside the %5 observer&apos;s functions; accepted: with --observer %6, wavelengths from %7 to %8 nm</source>
        <translation>%1:%2：“%3”位于 %4 nm，超出 %5 观察者的配色函数范围；可接受：使用 --observer %6 时，波长为 %7 到 %8 nm</translation>
    </message>
</context>
<context>
    <name>ColumnChoice</name>
    <message>
        <source>--columns &apos;%1&apos;: no column %2 here; accepted: names parted by commas, each once, of %3</source>
        <translation>--columns &apos;%1&apos;：此处没有列 %2；可接受：用逗号分隔、每个只出现一次的下列列名：%3</translation>
    </message>
    <message>
        <source>--columns &apos;%1&apos;: %2 given twice; accepted: names parted by commas, each once, of %3</source>
        <translation>--columns &apos;%1&apos;：%2 给出了两次；可接受：用逗号分隔、每个只出现一次的下列列名：%3</translation>
    </message>
</context>
<context>
    <name>Columns</name>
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
        <source>%1 drift</source>
        <translation>%1 漂移</translation>
    </message>
    <message>
        <source>%1 +drift Δu&apos;v&apos;</source>
        <translation>%1 +漂移 Δu&apos;v&apos;</translation>
    </message>
    <message>
        <source>%1 −drift Δu&apos;v&apos;</source>
        <translation>%1 −漂移 Δu&apos;v&apos;</translation>
    </message>
    <message>
        <source>%1 +drift luminance change</source>
        <translation>%1 +漂移 亮度变化</translation>
    </message>
    <message>
        <source>%1 −drift luminance change</source>
        <translation>%1 −漂移 亮度变化</translation>
    </message>
    <message>
        <source>Corner %1 Δu&apos;v&apos;</source>
        <translation>角点 %1 Δu&apos;v&apos;</translation>
    </message>
    <message>
        <source>Corner %1 luminance change</source>
        <translation>角点 %1 亮度变化</translation>
    </message>
    <message>
        <source>Worst corner</source>
        <translation>最差角点</translation>
    </message>
    <message>
        <source>Worst corner Δu&apos;v&apos;</source>
        <translation>最差角点 Δu&apos;v&apos;</translation>
    </message>
    <message>
        <source>%1 sensitivity</source>
        <translation>%1 灵敏度</translation>
    </message>
    <message>
        <source>Most sensitive</source>
        <translation>最敏感</translation>
    </message>
    <message>
        <source>%1 max power</source>
        <translation>%1 最大功率</translation>
    </message>
    <message>
        <source>%1 within max</source>
        <translation>%1 未超 最大功率</translation>
    </message>
    <message>
        <source>%1 short by</source>
        <translation>%1 缺口</translation>
    </message>
    <message>
        <source>Most lumens</source>
        <translation>最多流明</translation>
    </message>
    <message>
        <source>First at max</source>
        <translation>最先 达到最大</translation>
    </message>
    <message>
        <source>%1 wall-plug efficiency</source>
        <translation>%1 电光转换效率</translation>
    </message>
    <message>
        <source>%1 electrical</source>
        <translation>%1 电功率</translation>
    </message>
    <message>
        <source>Electrical total</source>
        <translation>电功率 合计</translation>
    </message>
    <message>
        <source>Heat total</source>
        <translation>发热 合计</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白场</translation>
    </message>
    <message>
        <source>White x</source>
        <translation>白场 x</translation>
    </message>
    <message>
        <source>White y</source>
        <translation>白场 y</translation>
    </message>
    <message>
        <source>Numbers from</source>
        <translation>数值来源</translation>
    </message>
    <message>
        <source>Observer</source>
        <translation>观察者</translation>
    </message>
    <message>
        <source>Line shape</source>
        <translation>线型</translation>
    </message>
    <message>
        <source>%1 x CIE 1931</source>
        <translation>%1 x（CIE 1931）</translation>
    </message>
    <message>
        <source>%1 y CIE 1931</source>
        <translation>%1 y（CIE 1931）</translation>
    </message>
    <message>
        <source>%1 ratio</source>
        <translation>%1 配比</translation>
    </message>
    <message>
        <source>Area xy</source>
        <translation>面积 xy</translation>
    </message>
    <message>
        <source>Area u&apos;v&apos;</source>
        <translation>面积 u&apos;v&apos;</translation>
    </message>
    <message>
        <source>%1 share</source>
        <translation>%1 覆盖</translation>
    </message>
    <message>
        <source>%1 area ratio</source>
        <translation>%1 面积比</translation>
    </message>
    <message>
        <source>%1 u&apos;v&apos; share</source>
        <translation>%1 u&apos;v&apos; 覆盖</translation>
    </message>
    <message>
        <source>%1 u&apos;v&apos; area ratio</source>
        <translation>%1 u&apos;v&apos; 面积比</translation>
    </message>
    <message>
        <source>All chromaticities share</source>
        <translation>全部色品 覆盖</translation>
    </message>
    <message>
        <source>All chromaticities u&apos;v&apos; share</source>
        <translation>全部色品 u&apos;v&apos; 覆盖</translation>
    </message>
    <message>
        <source>Efficacy</source>
        <translation>光效</translation>
    </message>
    <message>
        <source>CCT</source>
        <translation>相关色温</translation>
    </message>
    <message>
        <source>Duv</source>
        <translation>Duv</translation>
    </message>
    <message>
        <source>Seen by %1 x</source>
        <translation>%1 所见 x</translation>
    </message>
    <message>
        <source>Seen by %1 y</source>
        <translation>%1 所见 y</translation>
    </message>
    <message>
        <source>Seen by %1 Δu&apos;v&apos; from daylight</source>
        <translation>%1 所见距日光 Δu&apos;v&apos;</translation>
    </message>
    <message>
        <source>Nearest white x</source>
        <translation>最近白场 x</translation>
    </message>
    <message>
        <source>Nearest white y</source>
        <translation>最近白场 y</translation>
    </message>
    <message>
        <source>Nearest white Δu&apos;v&apos;</source>
        <translation>最近白场 Δu&apos;v&apos;</translation>
    </message>
    <message>
        <source>Nearest white %1 power share</source>
        <translation>最近白场 %1 功率份额</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>目标</translation>
    </message>
    <message>
        <source>%1 power</source>
        <translation>%1 功率</translation>
    </message>
    <message>
        <source>%1 flux</source>
        <translation>%1 光通量</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>名次</translation>
    </message>
    <message>
        <source>Metamerism Δu&apos;v&apos;</source>
        <translation>同色异谱 Δu&apos;v&apos;</translation>
    </message>
    <message>
        <source>Metamerism observer</source>
        <translation>同色异谱 观察者</translation>
    </message>
    <message>
        <source>Laser</source>
        <translation>激光器</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Wavelength</source>
        <translation>波长</translation>
    </message>
    <message>
        <source>FWHM</source>
        <translation>FWHM</translation>
    </message>
    <message>
        <source>Max power</source>
        <translation>最大功率</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Units lit</source>
        <translation>点亮 个数</translation>
    </message>
    <message>
        <source>Split evenly</source>
        <translation>均分 负载</translation>
    </message>
    <message>
        <source>%1 units lit</source>
        <translation>%1 点亮 个数</translation>
    </message>
    <message>
        <source>Wall-plug efficiency</source>
        <translation>电光转换效率</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>功率</translation>
    </message>
    <message>
        <source>Lumens</source>
        <translation>流明</translation>
    </message>
    <message>
        <source>Share of lumens</source>
        <translation>流明 份额</translation>
    </message>
    <message>
        <source>Electrical</source>
        <translation>电功率</translation>
    </message>
    <message>
        <source>Heat</source>
        <translation>发热</translation>
    </message>
    <message>
        <source>At limit</source>
        <translation>达到 上限</translation>
    </message>
    <message>
        <source>Objective</source>
        <translation>目标函数</translation>
    </message>
    <message>
        <source>Total lumens</source>
        <translation>总流明</translation>
    </message>
    <message>
        <source>Optical total</source>
        <translation>光功率 合计</translation>
    </message>
</context>
<context>
    <name>CommandEnd</name>
    <message>
        <source>standard output: %1</source>
        <translation>标准输出：%1</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Also the optical power in watts of each primary for L lumens of the white.</source>
        <translation>同时给出得到 L 流明该白场时每个基色的光功率（瓦）。</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>text (aligned, for people; the default), csv (with a header line) or json.</source>
        <translation>text（对齐的文本，供人阅读；默认）、csv（带标题行）或 json。</translation>
    </message>
    <message>
        <source>FORMAT</source>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>Every combination of the ranges RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2 (and of the white points with --white all), one row each.</source>
        <translation>遍历范围 RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2 的每种组合（与 --white all 一起使用时还遍历各白场），每种组合一行。</translation>
    </message>
    <message>
        <source>Also draw the chromaticity diagram of the chosen observer (CIE 1931 xy for 1931-2, the observer&apos;s own xy otherwise) with the primaries&apos; triangle into FILE, SVG or PNG by its suffix.</source>
        <translation>同时把所选观察者的色品图（1931-2 为 CIE 1931 xy，其他观察者为其自身的 xy）连同三基色三角形画入 FILE，按后缀为 SVG 或 PNG。</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>WxH</source>
        <translation>WxH</translation>
    </message>
    <message>
        <source>Usage: </source>
        <translation>用法：</translation>
    </message>
    <message>
        <source>%1 [options] RED GREEN BLUE</source>
        <translation>%1 [选项] RED GREEN BLUE</translation>
    </message>
    <message>
        <source>%1 --sweep [options] RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2</source>
        <translation>%1 --sweep [选项] RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2</translation>
    </message>
    <message>
        <source>Chromaticity of laser primaries, the optical power ratios that mix a white point and the gamut coverage, with the numbers of the Pelmora window.</source>
        <translation>计算激光三基色的色品坐标、混合出白场所需的光功率配比以及色域覆盖率，数值与 Pelmora 窗口完全相同。</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and exit.</source>
        <translation>显示程序版本并退出。</translation>
    </message>
    <message>
        <source>NAME|%1</source>
        <translation>NAME|%1</translation>
    </message>
    <message>
        <source>The size of the diagram in pixels, from %1 to %2 each way.</source>
        <translation>色品图的像素尺寸，宽和高均在 %1 到 %2 之间。</translation>
    </message>
    <message>
        <source>A catalogue of lasers, CSV (see the manual): rank every red, green and blue of it, or light some together with --all or --use.</source>
        <translation>激光器目录，CSV 格式（见手册）：对其中红、绿、蓝激光器的每种组合排名，或用 --all 或 --use 同时点亮其中一些。</translation>
    </message>
    <message>
        <source>-%1: unknown option; accepted: %2 (see --help)</source>
        <translation>-%1：未知的选项；可接受：%2（见 --help）</translation>
    </message>
    <message>
        <source>--%1: unknown option; accepted: %2 (see --help)</source>
        <translation>--%1：未知的选项；可接受：%2（见 --help）</translation>
    </message>
    <message>
        <source>--%1: takes no value; accepted: --%1 alone</source>
        <translation>--%1：不带值；可接受：单独的 --%1</translation>
    </message>
    <message>
        <source>--%1: value missing; accepted: --%1 %2 (see --help)</source>
        <translation>--%1：缺少值；可接受：--%1 %2（见 --help）</translation>
    </message>
    <message>
        <source>--objective: only with --all or --use; accepted: --catalogue FILE --all or --use NAMES --objective lumens|electrical|optical</source>
        <translation>--objective：只能与 --all 或 --use 一起使用；可接受：--catalogue FILE --all 或 --use NAMES --objective lumens|electrical|optical</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>参数：</translation>
    </message>
    <message>
        <source>White points, x and y (the first five are the window&apos;s):</source>
        <translation>白场预设及其 x、y（前五个与窗口相同）：</translation>
    </message>
    <message>
        <source>Numbers take the full stop as decimal separator, without group separators; x and y are parted by a comma or a semicolon: 0.3127,0.3290.</source>
        <translation>数字以句点作小数点，不带千位分隔符；x 与 y 之间用逗号或分号分隔：0.3127,0.3290。</translation>
    </message>
    <message>
        <source>Blanks around a value and the case of keywords (presets, all, text, csv, json, the x of a size) do not matter; a file name is taken as it is.</source>
        <translation>值前后的空格和关键字（预设白场、all、text、csv、json、尺寸中的 x）的大小写均不影响结果；文件名按原样使用。</translation>
    </message>
    <message>
        <source>Numbers take the full stop or the regional decimal separator &apos;%1&apos;, without group separators; x and y are parted by a semicolon, or by a comma where neither number has &apos;%1&apos;: %2 or 0.3127,0.3290.</source>
        <translation>数字以句点或区域设置的小数点“%1”作小数点，不带千位分隔符；x 与 y 之间用分号分隔，两个数都不含“%1”时也可用逗号：%2 或 0.3127,0.3290。</translation>
    </message>
    <message>
        <source>The white point: a preset below (D65, the default) or a chromaticity %1 inside the spectral locus; with --sweep also all, each of the eight presets in turn.</source>
        <translation>白场：下列预设之一（默认 D65），或光谱轨迹以内的色品坐标 %1；与 --sweep 一起使用时还可为 all，依次取八个预设。</translation>
    </message>
    <message>
        <source>The line shape of every emitter with a width: gaussian (the default) or lorentzian.</source>
        <translation>每个有线宽的发光器的线型：gaussian（默认）或 lorentzian。</translation>
    </message>
    <message>
        <source>SHAPE</source>
        <translation>SHAPE</translation>
    </message>
    <message>
        <source>The standard observer whose colour-matching functions see the primaries: 1931-2 (the default), 1964-10, 2015-2 or 2015-10.</source>
        <translation>用其配色函数观察三基色的标准观察者：1931-2（默认）、1964-10、2015-2 或 2015-10。</translation>
    </message>
    <message>
        <source>OBSERVER</source>
        <translation>OBSERVER</translation>
    </message>
    <message>
        <source>The colour-matching functions for whole-nanometre lines too, instead of the window&apos;s table.</source>
        <translation>整纳米谱线也用配色函数计算，而不用窗口的表。</translation>
    </message>
    <message>
        <source>Red emitters WAVELENGTH[/FWHM][:SHARE] or @FILE[:SHARE] (a measured spectrum) joined by +, each wavelength from %1 to %2 nm; whole nm with --sweep.</source>
        <translation>红光波长：发光器 WAVELENGTH[/FWHM][:SHARE] 或 @FILE[:SHARE]（实测光谱），用 + 连接，每个波长为 %1 到 %2 nm；与 --sweep 一起使用时为整纳米。</translation>
    </message>
    <message>
        <source>Green emitters, each wavelength from %1 to %2 nm.</source>
        <translation>绿光波长：发光器，每个波长为 %1 到 %2 nm。</translation>
    </message>
    <message>
        <source>Blue emitters, each wavelength from %1 to %2 nm.</source>
        <translation>蓝光波长：发光器，每个波长为 %1 到 %2 nm。</translation>
    </message>
    <message>
        <source>Also how the white moves when each primary drifts by +D and -D nm (decimals allowed), alone and at the eight corners of the box.</source>
        <translation>同时给出每个基色单独漂移 +D 和 -D nm（可带小数）以及在八个角点同时漂移时白场的移动。</translation>
    </message>
    <message>
        <source>DR,DG,DB</source>
        <translation>DR,DG,DB</translation>
    </message>
    <message>
        <source>With --sweep, the step between wavelengths in nm, decimals allowed, at least %1 (1, the default).</source>
        <translation>与 --sweep 一起使用时，波长之间的步长（nm，可带小数，不小于 %1，默认 1）。</translation>
    </message>
    <message>
        <source>NM</source>
        <translation>NM</translation>
    </message>
    <message>
        <source>%1 --catalogue FILE [options]</source>
        <translation>%1 --catalogue FILE [选项]</translation>
    </message>
    <message>
        <source>%1 --catalogue FILE --all|--use NAMES [options]</source>
        <translation>%1 --catalogue FILE --all|--use NAMES [选项]</translation>
    </message>
    <message>
        <source>Just these columns, in this order, in every format: names of the CSV header, parted by commas (the manual lists them).</source>
        <translation>在各种格式中只按此顺序输出这些列：CSV 标题行中的列名，用逗号分隔（手册列出了全部列名）。</translation>
    </message>
    <message>
        <source>NAMES</source>
        <translation>NAMES</translation>
    </message>
    <message>
        <source>One calculation of a design document, JSON (see the manual), which holds the primaries and the options of the design.</source>
        <translation>计算一个设计文件（JSON，见手册）一次；该文件包含基色及设计的各项选项。</translation>
    </message>
    <message>
        <source>%1 --design FILE [--format ...] [--columns ...] [--plot FILE]</source>
        <translation>%1 --design FILE [--format ...] [--columns ...] [--plot FILE]</translation>
    </message>
</context>
<context>
    <name>CommonArguments</name>
    <message>
        <source>%1 missing; accepted: %2 (see --help)</source>
        <translation>缺少 %1；可接受：%2（参见 --help）</translation>
    </message>
    <message>
        <source>extra argument &apos;%1&apos;; accepted: %2 (see --help)</source>
        <translation>多余的参数 &apos;%1&apos;；可接受：%2（参见 --help）</translation>
    </message>
    <message>
        <source>--columns &apos;%1&apos;: an empty name; accepted: column names parted by commas, as the CSV header has them</source>
        <translation>--columns &apos;%1&apos;：有空的列名；可接受：用逗号分隔的列名，与 CSV 标题行相同</translation>
    </message>
</context>
<context>
    <name>Failure</name>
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
        <source>the primaries&apos; chromaticities, which have no finite inverse</source>
        <translation>三基色的色品矩阵，其逆矩阵不是有限值</translation>
    </message>
    <message>
        <source>the white point&apos;s luminance from the primaries</source>
        <translation>由三基色得到白场亮度</translation>
    </message>
    <message>
        <source>the %1 primary at %2 nm, whose luminous efficiency is 0</source>
        <translation>%2 nm 的%1基色，其光视效率为 0</translation>
    </message>
    <message>
        <source>the %1 primary at %2 nm, whose luminous efficiency %3 is too small</source>
        <translation>%2 nm 的%1基色，其光视效率 %3 过小</translation>
    </message>
    <message>
        <source>the powers over the %1 primary&apos;s, the smallest, which is 0 or too small (the white lies on the triangle&apos;s edge)</source>
        <translation>各功率除以最小的%1基色功率，而它为 0 或过小（白场位于三角形的边上）</translation>
    </message>
    <message>
        <source>the optical powers for %1 lm</source>
        <translation>%1 lm 所需的光功率</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1：%2。</translation>
    </message>
    <message>
        <source>its emitters under the chosen observer</source>
        <translation>所选观察者下的发光器</translation>
    </message>
</context>
<context>
    <name>MixArguments</name>
    <message>
        <source>With --catalogue, light every laser of the file together.</source>
        <translation>与 --catalogue 一起：同时点亮文件中的每个激光器。</translation>
    </message>
    <message>
        <source>With --catalogue, light the lasers named, as in the file&apos;s name column, together.</source>
        <translation>与 --catalogue 一起：同时点亮所列名称（与文件的 name 列相同）的激光器。</translation>
    </message>
    <message>
        <source>NAMES</source>
        <translation>NAMES</translation>
    </message>
    <message>
        <source>What the lasers lit together make best: lumens (the most, the default), electrical or optical (the fewest watts for --lumens L).</source>
        <translation>同时点亮的激光器所优化的目标：lumens（最多流明，默认）、electrical 或 optical（达到 --lumens L 所需的最少瓦数）。</translation>
    </message>
    <message>
        <source>OBJECTIVE</source>
        <translation>OBJECTIVE</translation>
    </message>
    <message>
        <source>--%1: only with --catalogue; accepted: --catalogue FILE --all or --use NAMES</source>
        <translation>--%1：只能与 --catalogue 一起使用；可接受：--catalogue FILE --all 或 --use NAMES</translation>
    </message>
    <message>
        <source>NAME,NAME,... as in the catalogue&apos;s name column</source>
        <translation>NAME,NAME,...，与目录的 name 列相同</translation>
    </message>
    <message>
        <source>--use: not with --all; accepted: --all or --use %1</source>
        <translation>--use：不能与 --all 一起使用；可接受：--all 或 --use %1</translation>
    </message>
    <message>
        <source>--use &apos;%1&apos;: no name; accepted: %2</source>
        <translation>--use &apos;%1&apos;：没有名称；可接受：%2</translation>
    </message>
    <message>
        <source>--use &apos;%1&apos;: an empty name; accepted: %2</source>
        <translation>--use &apos;%1&apos;：有一个空名称；可接受：%2</translation>
    </message>
    <message>
        <source>--use &apos;%1&apos;: &apos;%2&apos; named twice; accepted: each name once</source>
        <translation>--use &apos;%1&apos;：&apos;%2&apos; 出现两次；可接受：每个名称一次</translation>
    </message>
    <message>
        <source>--objective &apos;%1&apos;: needs --lumens; accepted: --lumens L with --objective electrical or optical</source>
        <translation>--objective &apos;%1&apos;：需要 --lumens；可接受：--objective electrical 或 optical 与 --lumens L 一起使用</translation>
    </message>
    <message>
        <source>--objective &apos;%1&apos;: unknown objective; accepted: lumens, electrical or optical</source>
        <translation>--objective &apos;%1&apos;：未知的目标；可接受：lumens、electrical 或 optical</translation>
    </message>
    <message>
        <source>extra argument &apos;%1&apos;; accepted: no wavelengths with --catalogue (see --help)</source>
        <translation>多余的参数 &apos;%1&apos;；可接受：使用 --catalogue 时不给波长（参见 --help）</translation>
    </message>
    <message>
        <source>--%1: not with --catalogue; accepted: --all or --use, --objective, --white, --lumens, --observer, --shape, --format</source>
        <translation>--%1：不能与 --catalogue 一起使用；可接受：--all 或 --use、--objective、--white、--lumens、--observer、--shape、--format</translation>
    </message>
    <message>
        <source>--%1: not with --all or --use; accepted: --all or --use, --objective, --white, --lumens, --observer, --shape, --format</source>
        <translation>--%1：不能与 --all 或 --use 一起使用；可接受：--all 或 --use、--objective、--white、--lumens、--observer、--shape、--format</translation>
    </message>
</context>
<context>
    <name>MixCommand</name>
    <message>
        <source>Identical parts %1 share their load evenly, each unit the same: any split between them gives the same optimum.</source>
        <translation>相同部件 %1 平均分担负载，每个单元相同：它们之间任何分配方式都给出同一最优值。</translation>
    </message>
    <message>
        <source>--use &apos;%1&apos;: not in %2; accepted: the names of its name column, joined by commas</source>
        <translation>--use &apos;%1&apos;：不在 %2 中；可接受：其 name 列中的名称，以逗号连接</translation>
    </message>
    <message>
        <source>%1 has no max_power_w: its power would have no limit; accepted: a max_power_w for every laser lit, or --objective electrical or optical with --lumens</source>
        <translation>%1 没有 max_power_w：其功率将没有上限；可接受：每个点亮的激光器都有 max_power_w，或使用 --objective electrical 或 optical 并给出 --lumens</translation>
    </message>
    <message>
        <source>%1 has no wall_plug_efficiency, which --objective electrical needs; accepted: a wall_plug_efficiency for every laser lit, or --objective lumens or optical</source>
        <translation>%1 没有 wall_plug_efficiency，而 --objective electrical 需要它；可接受：每个点亮的激光器都有 wall_plug_efficiency，或 --objective lumens 或 optical</translation>
    </message>
    <message>
        <source>(x %1, y %2)</source>
        <translation>（x %1，y %2）</translation>
    </message>
    <message>
        <source>the white point %1 lies outside the lasers&apos; hull: no powers of them mix it</source>
        <translation>白场 %1 位于这些激光器的凸包之外：它们的任何功率都混合不出它</translation>
    </message>
    <message>
        <source>the most lumens</source>
        <translation>最多流明</translation>
    </message>
    <message>
        <source>the fewest electrical watts for %1 lm</source>
        <translation>%1 lm 所需的最少电功率</translation>
    </message>
    <message>
        <source>the fewest optical watts for %1 lm</source>
        <translation>%1 lm 所需的最少光功率</translation>
    </message>
    <message>
        <source>Lasers of %1 lit together at the white point %2, observer %3: %4.</source>
        <translation>%1 的激光器同时点亮，白场 %2，观察者 %3：%4。</translation>
    </message>
    <message>
        <source>Lumens</source>
        <translation>流明</translation>
    </message>
    <message>
        <source>Optical power</source>
        <translation>光功率</translation>
    </message>
    <message>
        <source>Electrical power</source>
        <translation>电功率</translation>
    </message>
    <message>
        <source>Heat</source>
        <translation>热量</translation>
    </message>
    <message>
        <source>not known: a lit laser has no wall_plug_efficiency</source>
        <translation>未知：有点亮的激光器没有 wall_plug_efficiency</translation>
    </message>
    <message>
        <source>Efficacy</source>
        <translation>光效</translation>
    </message>
    <message>
        <source>Most lumens</source>
        <translation>最多流明</translation>
    </message>
    <message>
        <source>not known: a laser has no max_power_w</source>
        <translation>未知：有激光器没有 max_power_w</translation>
    </message>
    <message>
        <source>The target of %1 lm is reachable at this white.</source>
        <translation>在此白场下可以达到 %1 lm 的目标。</translation>
    </message>
    <message>
        <source>The target of %1 lm cannot be reached at this white: at most %2 lm, which the mix above gives.</source>
        <translation>在此白场下无法达到 %1 lm 的目标：最多 %2 lm，即上面的混合。</translation>
    </message>
    <message>
        <source>(x %1; y %2)</source>
        <translation>（x %1；y %2）</translation>
    </message>
</context>
<context>
    <name>PlotText</name>
    <message>
        <source>x %1, y %2</source>
        <translation>x %1，y %2</translation>
    </message>
    <message>
        <source>%1, %2 % covered in xy</source>
        <translation>%1，xy 覆盖 %2 %</translation>
    </message>
    <message>
        <source>nearest</source>
        <translation>最近</translation>
    </message>
    <message>
        <source>references in CIE 1931 x, y</source>
        <translation>参考色域为 CIE 1931 x, y</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>[%1] %2% %3 of %4 rows</source>
        <translation>[%1] %2% 已完成 %3 / %4 行</translation>
    </message>
    <message>
        <source>%1% %2 of %3 rows</source>
        <translation>%1% 已完成 %2 / %3 行</translation>
    </message>
    <message>
        <source>[%1] %2% %3 of %4 combinations</source>
        <translation>[%1] %2% 已完成 %3 / %4 个组合</translation>
    </message>
    <message>
        <source>%1% %2 of %3 combinations</source>
        <translation>%1% 已完成 %2 / %3 个组合</translation>
    </message>
</context>
<context>
    <name>RankCommand</name>
    <message>
        <source>No combination reaches the target of %1 lm within its max powers: at most %2 lm, from %3, %4 and %5.</source>
        <translation>没有组合能在其最大功率内达到 %1 lm 的目标：最多 %2 lm，来自 %3、%4 和 %5。</translation>
    </message>
    <message>
        <source>%1: no %2 laser; accepted: a catalogue with at least one laser of each colour</source>
        <translation>%1：没有%2色激光器；可接受：每种颜色至少有一个激光器的目录</translation>
    </message>
    <message>
        <source>%1 combinations: %2 ranked, %3 left out (white outside the triangle %4, no max power %5, no efficiency %6, beyond a max power %7, calculation failed %8).</source>
        <translation>共 %1 种组合：%2 种参与排名，%3 种被略去（白场在三角形之外 %4，缺最大功率 %5，缺效率 %6，超出最大功率 %7，计算失败 %8）。</translation>
    </message>
    <message>
        <source>Ranking %1 combinations of %2 red, %3 green and %4 blue lasers.</source>
        <translation>正在排名 %1 个组合：%2 个红色、%3 个绿色和 %4 个蓝色激光器。</translation>
    </message>
</context>
<context>
    <name>RankOptions</name>
    <message>
        <source>not three numbers</source>
        <translation>不是三个数</translation>
    </message>
    <message>
        <source>not above 0</source>
        <translation>不大于 0</translation>
    </message>
    <message>
        <source>above 1</source>
        <translation>大于 1</translation>
    </message>
    <message>
        <source>With --catalogue, what ranks the combinations: bt2020 (the default), dcip3, bt709, locus, efficacy, metamerism, lumens or electrical.</source>
        <translation>与 --catalogue 一起使用时组合的排名依据：bt2020（默认）、dcip3、bt709、locus、efficacy、metamerism、lumens 或 electrical。</translation>
    </message>
    <message>
        <source>KEY</source>
        <translation>KEY</translation>
    </message>
    <message>
        <source>With --catalogue, how many combinations to print (10, the default).</source>
        <translation>与 --catalogue 一起使用时输出的组合数（默认 10）。</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>With --lumens, one calculation only (not --sweep nor --catalogue): each primary&apos;s maximum optical power in watts, whether it suffices and the most lumens.</source>
        <translation>与 --lumens 一起使用，仅用于单次计算（不用于 --sweep 或 --catalogue）：每个基色的最大光功率（瓦），是否足够，以及最多流明。</translation>
    </message>
    <message>
        <source>R,G,B</source>
        <translation>R,G,B</translation>
    </message>
    <message>
        <source>With --lumens, one calculation only (not --sweep nor --catalogue): each primary&apos;s wall-plug efficiency (above 0, at most 1), electrical watts and heat.</source>
        <translation>与 --lumens 一起使用，仅用于单次计算（不用于 --sweep 或 --catalogue）：每个基色的电光转换效率（大于 0，不大于 1），电功率与发热。</translation>
    </message>
    <message>
        <source>unknown key</source>
        <translation>未知的排名依据</translation>
    </message>
    <message>
        <source>a whole number from 1 to %1</source>
        <translation>1 到 %1 之间的整数</translation>
    </message>
    <message>
        <source>not a whole number</source>
        <translation>不是整数</translation>
    </message>
    <message>
        <source>out of range</source>
        <translation>超出范围</translation>
    </message>
    <message>
        <source>R,G,B: each primary&apos;s maximum in optical watts, above 0</source>
        <translation>R,G,B：每个基色的最大光功率（瓦），大于 0</translation>
    </message>
    <message>
        <source>R,G,B: each primary&apos;s optical over electrical watts, above 0 and at most 1</source>
        <translation>R,G,B：每个基色的光功率与电功率之比，大于 0 且不大于 1</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>没有文件名</translation>
    </message>
    <message>
        <source>the path of a catalogue file</source>
        <translation>激光器目录文件的路径</translation>
    </message>
    <message>
        <source>extra argument &apos;%1&apos;; accepted: --catalogue FILE without RED GREEN BLUE (see --help)</source>
        <translation>多余的参数 &apos;%1&apos;；可接受：不带 RED GREEN BLUE 的 --catalogue FILE（参见 --help）</translation>
    </message>
    <message>
        <source>--%1: not with --catalogue; accepted: --catalogue FILE [--rank KEY] [--top N] [--white ...] [--lumens L] [--observer ...] [--shape ...] [--format ...]</source>
        <translation>--%1：不能与 --catalogue 一起使用；可接受：--catalogue FILE [--rank KEY] [--top N] [--white ...] [--lumens L] [--observer ...] [--shape ...] [--format ...]</translation>
    </message>
    <message>
        <source>needs a daylight white</source>
        <translation>需要日光白场</translation>
    </message>
    <message>
        <source>--white %1</source>
        <translation>--white %1</translation>
    </message>
    <message>
        <source>needs --lumens</source>
        <translation>需要 --lumens</translation>
    </message>
    <message>
        <source>--rank electrical --lumens L</source>
        <translation>--rank electrical --lumens L</translation>
    </message>
    <message>
        <source>--%1: only with --catalogue; accepted: --catalogue FILE %2</source>
        <translation>--%1：只能与 --catalogue 一起使用；可接受：--catalogue FILE %2</translation>
    </message>
    <message>
        <source>--%1: not with --sweep; accepted: one calculation</source>
        <translation>--%1：不能与 --sweep 一起使用；可接受：单次计算</translation>
    </message>
    <message>
        <source>--%1: only with --lumens; accepted: --lumens L --%1 R,G,B</source>
        <translation>--%1：只能与 --lumens 一起使用；可接受：--lumens L --%1 R,G,B</translation>
    </message>
    <message>
        <source>With --catalogue, say how many combinations the ranking evaluates, on standard error before it starts, wherever that goes (on a terminal it always does).</source>
        <translation>与 --catalogue 一起使用时，在排名开始前于标准错误输出说明要评估的组合数，无论标准错误输出指向何处（在终端上总会说明）。</translation>
    </message>
</context>
<context>
    <name>SweepArguments</name>
    <message>
        <source>--size: only with --plot; accepted: --plot FILE --size WxH</source>
        <translation>--size：只能与 --plot 一起使用；可接受：--plot FILE --size WxH</translation>
    </message>
    <message>
        <source>RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2</source>
        <translation>RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2</translation>
    </message>
    <message>
        <source>--plot: not with --sweep; accepted: one calculation</source>
        <translation>--plot：不能与 --sweep 一起使用；可接受：单次计算</translation>
    </message>
</context>
<context>
    <name>TextReport</name>
    <message>
        <source>Numbers from the %1 colour-matching functions, measured spectra as sampled, other emitters %2 line shapes.</source>
        <translation>数值来自 %1 颜色匹配函数，实测光谱按其采样计算，其余发光体为%2线型。</translation>
    </message>
    <message>
        <source>Numbers from the %1 colour-matching functions, measured spectra as sampled, other emitters lines.</source>
        <translation>数值来自 %1 颜色匹配函数，实测光谱按其采样计算，其余发光体均为单一谱线。</translation>
    </message>
    <message>
        <source>Peak (nm)</source>
        <translation>峰值 (nm)</translation>
    </message>
    <message>
        <source>Centroid (nm)</source>
        <translation>质心 (nm)</translation>
    </message>
    <message>
        <source>FWHM (nm)</source>
        <translation>半高全宽 (nm)</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Wavelength (nm)</source>
        <translation>波长（nm）</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>y</source>
        <translation>y</translation>
    </message>
    <message>
        <source>z</source>
        <translation>z</translation>
    </message>
    <message>
        <source>Power ratio</source>
        <translation>功率配比</translation>
    </message>
    <message>
        <source>Optical power (W)</source>
        <translation>光功率（W）</translation>
    </message>
    <message>
        <source>White point %1: x %2, y %3</source>
        <translation>白场 %1：x %2，y %3</translation>
    </message>
    <message>
        <source>Optical powers for %1 lm of this white, at %2 lm/W.</source>
        <translation>以上为得到 %1 lm 该白场所需的光功率，按 %2 lm/W 计。</translation>
    </message>
    <message>
        <source>xy share</source>
        <translation>xy 覆盖</translation>
    </message>
    <message>
        <source>u&apos;v&apos; share</source>
        <translation>u&apos;v&apos; 覆盖</translation>
    </message>
    <message>
        <source>All chromaticities</source>
        <translation>全部色品</translation>
    </message>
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
        <source>the %1 primary (%2 nm)</source>
        <translation>%1基色（%2 nm）</translation>
    </message>
    <message>
        <source>the %1 (%2 nm) and %3 (%4 nm) primaries</source>
        <translation>%1基色（%2 nm）和%3基色（%4 nm）</translation>
    </message>
    <message>
        <source>Luminous flux (lm)</source>
        <translation>光通量（lm）</translation>
    </message>
    <message>
        <source>White point %1: x %2; y %3</source>
        <translation>白场 %1：x %2；y %3</translation>
    </message>
    <message>
        <source>The white point lies outside the primaries&apos; triangle: %1 would need negative power.</source>
        <translation>白场位于三基色三角形之外：%1需要负功率。</translation>
    </message>
    <message>
        <source>Triangle area, xy</source>
        <translation>三角形面积，xy</translation>
    </message>
    <message>
        <source>x (CIE 1931)</source>
        <translation>x（CIE 1931）</translation>
    </message>
    <message>
        <source>y (CIE 1931)</source>
        <translation>y（CIE 1931）</translation>
    </message>
    <message>
        <source>Balanced to %1 in the %2 diagram: %3&apos;s daylight as that observer sees it.</source>
        <translation>按 %2 色品图中的 %1 配平：该观察者所见的 %3 日光。</translation>
    </message>
    <message>
        <source>Balanced to %1 in the %2 diagram: the equal-energy spectrum as that observer sees it.</source>
        <translation>按 %2 色品图中的 %1 配平：该观察者所见的等能光谱。</translation>
    </message>
    <message>
        <source>Balanced to %1, taken in the %2 diagram.</source>
        <translation>按 %1 配平，取自 %2 色品图。</translation>
    </message>
    <message>
        <source>Triangle area, CIE 1931 xy</source>
        <translation>三角形面积，CIE 1931 xy</translation>
    </message>
    <message>
        <source>Triangle area, CIE 1931 u&apos;v&apos;</source>
        <translation>三角形面积，CIE 1931 u&apos;v&apos;</translation>
    </message>
    <message>
        <source>Share: the part of the reference that the triangle covers. Area ratio: the triangle&apos;s area over the reference&apos;s. The references are defined in CIE 1931 xy: their figures and the areas are of the primaries&apos; CIE 1931 triangle, in CIE 1931 xy and u&apos;v&apos;. All chromaticities: the %1 observer&apos;s own spectral locus from %2 to %3 nm closed by the line of purples, against the primaries&apos; triangle in its xy and u&apos;v&apos;.</source>
        <translation>覆盖：参考色域被三角形覆盖的比例。面积比：三角形面积与参考色域面积之比。参考色域定义于 CIE 1931 xy：其数值与面积均取自三基色的 CIE 1931 三角形，在 CIE 1931 xy 与 u&apos;v&apos; 中计算。全部色品：%1 观察者自身从 %2 到 %3 nm 的光谱轨迹，由紫线封闭，与三基色在其 xy 与 u&apos;v&apos; 中的三角形相比。</translation>
    </message>
    <message>
        <source>Triangle area, u&apos;v&apos;</source>
        <translation>三角形面积，u&apos;v&apos;</translation>
    </message>
    <message>
        <source>Gamut coverage (%)</source>
        <translation>色域覆盖率（%）</translation>
    </message>
    <message>
        <source>xy area ratio</source>
        <translation>xy 面积比</translation>
    </message>
    <message>
        <source>u&apos;v&apos; area ratio</source>
        <translation>u&apos;v&apos; 面积比</translation>
    </message>
    <message>
        <source>Share: the part of the reference that the triangle covers. Area ratio: the triangle&apos;s area over the reference&apos;s. All chromaticities: the spectral locus from 360 to 830 nm closed by the line of purples.</source>
        <translation>覆盖：参考色域被三角形覆盖的比例。面积比：三角形面积与参考色域面积之比。全部色品：360 到 830 nm 的光谱轨迹，由紫线封闭。</translation>
    </message>
    <message>
        <source>Numbers from the window&apos;s table (CIE 1931 2°, lines at whole nanometres).</source>
        <translation>数值来自窗口的表（CIE 1931 2°，整纳米谱线）。</translation>
    </message>
    <message>
        <source>Warning: at %1 nm the table&apos;s ybar has fewer than three significant digits, so the %2 primary&apos;s numbers are far from the colour-matching functions&apos;; --spectral computes them from those.</source>
        <translation>警告：表中 %1 nm 的 ybar 不足三位有效数字，因此%2基色的数值与配色函数的相差很大；--spectral 用配色函数计算。</translation>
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
        <source>Numbers from the %1 colour-matching functions, %2 line shapes.</source>
        <translation>数值来自 %1 配色函数，%2线型。</translation>
    </message>
    <message>
        <source>Luminous efficacy of radiation of the white: %1 lm/W.</source>
        <translation>白场的辐射光视效能：%1 lm/W。</translation>
    </message>
    <message>
        <source>Correlated colour temperature: none (below %1 K, the lowest given).</source>
        <translation>相关色温：无（低于 %1 K，即给出的最低值）。</translation>
    </message>
    <message>
        <source>Correlated colour temperature: none (above %1 K, the highest given).</source>
        <translation>相关色温：无（高于 %1 K，即给出的最高值）。</translation>
    </message>
    <message>
        <source>Correlated colour temperature of the 1931 2° observer&apos;s white: %1 K</source>
        <translation>1931 2° 观察者所见白场的相关色温：%1 K</translation>
    </message>
    <message>
        <source>Correlated colour temperature: %1 K</source>
        <translation>相关色温：%1 K</translation>
    </message>
    <message>
        <source>Duv: %1</source>
        <translation>Duv：%1</translation>
    </message>
    <message>
        <source>x %1; y %2</source>
        <translation>x %1；y %2</translation>
    </message>
    <message>
        <source>x %1, y %2</source>
        <translation>x %1，y %2</translation>
    </message>
    <message>
        <source>Nearest reachable white (%2 from the white in u&apos;v&apos;): %1. Power shares of the total that mix it: R %3; G %4; B %5.</source>
        <translation>最近的可达白场（在 u&apos;v&apos; 中距白场 %2）：%1。混合出它的功率占总功率的份额：R %3；G %4；B %5。</translation>
    </message>
    <message>
        <source>Seen by</source>
        <translation>观察者</translation>
    </message>
    <message>
        <source>Δu&apos;v&apos; from daylight</source>
        <translation>与日光的 Δu&apos;v&apos;</translation>
    </message>
    <message>
        <source>The white each observer sees with the powers balanced under the chosen one, and its distance from %1&apos;s daylight as that observer sees it.</source>
        <translation>按所选观察者配平功率后每个观察者看到的白场，以及它与该观察者看到的 %1 日光之间的距离。</translation>
    </message>
    <message>
        <source>The white each observer sees with the powers balanced under the chosen one; %1 is no daylight, so there is no distance from daylight.</source>
        <translation>按所选观察者配平功率后每个观察者看到的白场；%1 不是日光，因此没有与日光的距离。</translation>
    </message>
    <message>
        <source>%1 %2%3 nm</source>
        <translation>%1 %2%3 nm</translation>
    </message>
    <message>
        <source>Drift</source>
        <translation>漂移</translation>
    </message>
    <message>
        <source>Δu&apos;v&apos;</source>
        <translation>Δu&apos;v&apos;</translation>
    </message>
    <message>
        <source>Luminance change (%)</source>
        <translation>亮度变化（%）</translation>
    </message>
    <message>
        <source>Corner R%1 G%2 B%3</source>
        <translation>角点 R%1 G%2 B%3</translation>
    </message>
    <message>
        <source>Each primary moved alone by its drift and all three at the eight corners of the box, from the nominal white. Worst: %1, Δu&apos;v&apos; %2.</source>
        <translation>每个基色单独按其漂移量移动，以及三者同时移到八个角点，相对于标称白场。最差：%1，Δu&apos;v&apos; %2。</translation>
    </message>
    <message>
        <source>The %1 primary moves the white most: Δu&apos;v&apos; %2 per nm.</source>
        <translation>%1基色使白场移动最多：每 nm Δu&apos;v&apos; %2。</translation>
    </message>
    <message>
        <source>Numbers from the %1 colour-matching functions, every emitter a line.</source>
        <translation>数值来自 %1 配色函数，每个发射器均为谱线。</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>an internal error: %1</source>
        <translation>内部错误：%1</translation>
    </message>
</context>
</TS>
