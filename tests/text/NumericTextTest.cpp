/*
 * Checks the three static rules of NumericText. IsAdmitted judges one typed character against the
 * text and its selection, Read turns any text into a long double, and Format rounds to a whole
 * number, groups its digits and puts negatives in parentheses. Each *_data slot adds rows that the
 * slot of the same name fetches by column and compares. Two slots tie the rules together by
 * reading back what Format shows and expecting the same value, and another feeds Read megabyte
 * texts.
 */
#include "text/NumericText.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;

// Lets long double serve as a data column's type for addColumn and QFETCH.
Q_DECLARE_METATYPE(long double)

namespace pelmora {

namespace {

// The long double that C reads from a text of digits, for values a literal cannot spell.
long double Extended(const QString &digits)
{
    // toLatin1 keeps these digit texts whole, and the expected value then comes from the C
    // library's own rounding, which no literal in the table could spell for 400 digits.
    return std::strtold(digits.toLatin1().constData(), nullptr);
}

} // namespace

// The rules of a whole-number field's text: the key filter, reading and display.
class NumericTextTest : public QObject
{
    Q_OBJECT

private slots:
    void isAdmitted_data();
    void isAdmitted();
    void read_data();
    void read();
    void readsHugeTextsInTime_data();
    void readsHugeTextsInTime();
    void format_data();
    void format();
    void formatsTheLargestDouble();
    void formatReadsBack();
};

void NumericTextTest::isAdmitted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<uint>("typed");
    QTest::addColumn<bool>("admitted");

    // Which characters at all.
    QTest::newRow("digit after 635") << u"635"_s << 3 << 0 << uint('7') << true;
    QTest::newRow("digit into empty text") << QString() << 0 << 0 << uint('0') << true;
    QTest::newRow("letter") << u"635"_s << 3 << 0 << uint('a') << false;
    QTest::newRow("blank") << u"635"_s << 3 << 0 << uint(' ') << false;
    QTest::newRow("full stop") << u"635"_s << 3 << 0 << uint('.') << false;
    QTest::newRow("comma") << u"635"_s << 3 << 0 << uint(',') << false;
    QTest::newRow("parenthesis") << u"635"_s << 0 << 0 << uint('(') << false;
    QTest::newRow("carriage return") << u"635"_s << 3 << 0 << uint('\r') << false;
    QTest::newRow("backspace") << u"635"_s << 3 << 0 << uint('\b') << true;
    QTest::newRow("escape") << u"635"_s << 1 << 0 << uint(0x1b) << true;
    QTest::newRow("delete character") << u"635"_s << 1 << 0 << uint(0x7f) << false;
    QTest::newRow("full-width five") << u"635"_s << 3 << 0 << uint(0xff15) << false;
    QTest::newRow("arabic-indic five") << u"635"_s << 3 << 0 << uint(0x0665) << false;
    QTest::newRow("outside the BMP") << u"635"_s << 3 << 0 << uint(0x1d7d8) << false;

    // Signs: only first, only one.
    QTest::newRow("minus at the start") << u"635"_s << 0 << 0 << uint('-') << true;
    QTest::newRow("plus at the start") << u"635"_s << 0 << 0 << uint('+') << true;
    QTest::newRow("minus into empty text") << QString() << 0 << 0 << uint('-') << true;
    QTest::newRow("minus after the first digit") << u"635"_s << 1 << 0 << uint('-') << false;
    QTest::newRow("minus at the end") << u"635"_s << 3 << 0 << uint('-') << false;
    QTest::newRow("second minus at the start") << u"-635"_s << 0 << 0 << uint('-') << false;
    QTest::newRow("minus before a pasted inner sign") << u"6-35"_s << 0 << 0 << uint('-') << false;
    QTest::newRow("minus over the whole text") << u"-635"_s << 0 << 4 << uint('-') << true;
    QTest::newRow("plus over a leading minus") << u"-635"_s << 0 << 1 << uint('+') << true;
    QTest::newRow("minus over leading digits") << u"635"_s << 0 << 2 << uint('-') << true;
    QTest::newRow("minus over digits and inner sign") << u"6-35"_s << 0 << 2 << uint('-') << true;
    QTest::newRow("minus over a digit before inner sign")
        << u"6-35"_s << 0 << 1 << uint('-') << false;
    QTest::newRow("minus over inner digits") << u"635"_s << 1 << 2 << uint('-') << false;

    // Nothing in front of a leading sign.
    QTest::newRow("digit in front of minus") << u"-635"_s << 0 << 0 << uint('7') << false;
    QTest::newRow("digit in front of plus") << u"+635"_s << 0 << 0 << uint('7') << false;
    QTest::newRow("backspace in front of minus") << u"-635"_s << 0 << 0 << uint('\b') << false;
    QTest::newRow("digit over the minus") << u"-635"_s << 0 << 1 << uint('7') << true;
    QTest::newRow("digit after the minus") << u"-635"_s << 1 << 0 << uint('7') << true;
    QTest::newRow("digit at the start without sign") << u"635"_s << 0 << 0 << uint('7') << true;
}

void NumericTextTest::isAdmitted()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(uint, typed);
    QFETCH(bool, admitted);
    QCOMPARE(NumericText::IsAdmitted(text, selectionStart, selectionLength, typed), admitted);
}

void NumericTextTest::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<long double>("expected");

    const QChar stop = u'.';
    const QChar comma = u',';
    // Read drops anything that is not an ASCII digit or the decimal separator. Any minus or
    // parenthesis anywhere makes the whole value negative once, so "5-3" reads -53 and "--635"
    // reads -635.
    QTest::newRow("empty") << QString() << stop << 0.0L;
    QTest::newRow("whole") << u"635"_s << stop << 635.0L;
    QTest::newRow("thousands dropped") << u"1,234"_s << stop << 1234.0L;
    QTest::newRow("parentheses negative") << u"(580)"_s << stop << -580.0L;
    QTest::newRow("letters dropped") << u"6a3b5"_s << stop << 635.0L;
    QTest::newRow("inner minus") << u"5-3"_s << stop << -53.0L;
    QTest::newRow("trailing parenthesis") << u"635("_s << stop << -635.0L;
    QTest::newRow("two minus signs") << u"--635"_s << stop << -635.0L;
    QTest::newRow("plus dropped") << u"+635"_s << stop << 635.0L;
    QTest::newRow("fraction") << u"632.5"_s << stop << 632.5L;
    QTest::newRow("fraction below half") << u"632.49"_s << stop << 632.49L;
    QTest::newRow("leading separator") << u".5"_s << stop << 0.5L;
    QTest::newRow("trailing separator") << u"5."_s << stop << 5.0L;
    QTest::newRow("comma decimal") << u"632,5"_s << comma << 632.5L;
    // With a comma as the decimal, "1,000" reads one and the full stop becomes a dropped
    // character, so "1.234" reads 1234.
    QTest::newRow("comma decimal, 1,000") << u"1,000"_s << comma << 1.0L;
    QTest::newRow("comma decimal, stop dropped") << u"1.234"_s << comma << 1234.0L;
    QTest::newRow("no digits") << u"abc"_s << stop << 0.0L;
    QTest::newRow("sign alone") << u"-"_s << stop << 0.0L;
    QTest::newRow("parenthesis alone") << u"("_s << stop << 0.0L;
    QTest::newRow("lone separator") << u"."_s << stop << 0.0L;
    // More than one decimal separator makes the text worth zero, while a run of the other
    // separator simply drops out.
    QTest::newRow("two separators") << u"1.2.3"_s << stop << 0.0L;
    QTest::newRow("run of separators") << u",,,,6,,,3,,5,,"_s << stop << 635.0L;
    // Digits from other scripts are not digits here, so only dropped characters remain and the
    // value is zero.
    QTest::newRow("full-width digits") << u"\uff16\uff13\uff15"_s << stop << 0.0L;
    QTest::newRow("arabic-indic digits") << u"\u0666\u0663\u0665"_s << stop << 0.0L;
    QTest::newRow("combining marks and RLM") << u"6\u03013\u200f5\u0308"_s << stop << 635.0L;
    QTest::newRow("right-to-left override") << u"\u202e635\u202c"_s << stop << 635.0L;
    QTest::newRow("control characters") << u"\t6\n3\u00015\r"_s << stop << 635.0L;
    // The literal is split so the octal escape ends at \0 instead of reading \03. _s keeps the NUL
    // by the literal's length, and Read drops it, leaving 63.
    QTest::newRow("NUL inside") << u"6\0"
                                   "3"_s
                                << stop << 63.0L;
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + u"5"_s << stop << 5.0L;
    QTest::newRow("1e308") << u"1"_s + QString(308, u'0') << stop << 1e308L;
    QTest::newRow("beyond a double, within extended precision")
        << QString(400, u'9') << stop << Extended(QString(400, u'9'));
    QTest::newRow("beyond a double, negative")
        << u"-"_s + QString(400, u'9') << stop << -Extended(QString(400, u'9'));
    // Past the long double's range Read gives 0 for either sign rather than infinity. A 1 after
    // 5000 zeros falls below that range and reads 0 as well.
    QTest::newRow("beyond extended precision") << QString(5000, u'9') << stop << 0.0L;
    QTest::newRow("beyond extended precision, negative")
        << u"-"_s + QString(5000, u'9') << stop << 0.0L;
    // 1e-401 is below the smallest double, yet extended precision keeps it.
    QTest::newRow("below a double") << u"0."_s + QString(400, u'0') + u"1"_s << stop << 1e-401L;
    QTest::newRow("below extended precision")
        << u"0."_s + QString(5000, u'0') + u"1"_s << stop << 0.0L;
    // A double rounds these up to the half; extended precision keeps them below it.
    QTest::newRow("632.49999999999999") << u"632.49999999999999"_s << stop << 632.49999999999999L;
    QTest::newRow("829.49999999999999") << u"829.49999999999999"_s << stop << 829.49999999999999L;
    // A thousand fours round to the same long double as this shorter literal.
    QTest::newRow("many fraction digits")
        << u"580."_s + QString(1000, u'4') << stop << 580.44444444444444444444L;
}

void NumericTextTest::read()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimal);
    QFETCH(long double, expected);
    const long double value = NumericText::Read(text, decimal);
    QVERIFY2(value == expected, qPrintable(QString::asprintf("%.21Lg", value)));
}

void NumericTextTest::readsHugeTextsInTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // 1 << 20 is 1,048,576 characters.
    constexpr int megabyte = 1 << 20;
    // A megabyte of sevens is far past the long double's range, so it reads 0. Leading zeros do
    // not count, so the 635 after a megabyte of them is kept.
    QTest::newRow("a megabyte of digits") << QString(megabyte, u'7') << 0.0;
    QTest::newRow("a megabyte of zeros, then 635") << QString(megabyte, u'0') + u"635"_s << 635.0;
    QTest::newRow("a megabyte of letters") << QString(megabyte, u'x') << 0.0;
    // The commas drop out, but the megabyte of full stops makes many decimal separators, so the
    // value is 0.
    QTest::newRow("a megabyte of separators")
        << QString(megabyte, u',') + u"6"_s + QString(megabyte, u'.') << 0.0;
    // Half a megabyte each of '(' and '-' still makes one negation, giving -635.
    QTest::newRow("a megabyte of signs around 635")
        << QString(megabyte / 2, u'(') + u"635"_s + QString(megabyte / 2, u'-') << -635.0;
}

// Each ends at once; ctest's time-out catches a hang.
void NumericTextTest::readsHugeTextsInTime()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(NumericText::Read(text, u'.'), expected);
}

void NumericTextTest::format_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QChar>("thousands");
    QTest::addColumn<QString>("expected");

    const QChar comma = u',';
    const long double infinity = std::numeric_limits<long double>::infinity();
    // Format rounds half away from zero: 2.5 gives 3 and -2.5 gives (3). A negative that rounds to
    // zero shows plain 0 without parentheses, as negative zero does.
    QTest::newRow("635") << 635.0L << comma << u"635"_s;
    QTest::newRow("zero") << 0.0L << comma << u"0"_s;
    QTest::newRow("negative zero") << -0.0L << comma << u"0"_s;
    QTest::newRow("half rounds up") << 2.5L << comma << u"3"_s;
    QTest::newRow("below half rounds down") << 2.49L << comma << u"2"_s;
    QTest::newRow("negative half rounds away") << -2.5L << comma << u"(3)"_s;
    QTest::newRow("negative small rounds to zero") << -0.4L << comma << u"0"_s;
    // This is one double ulp below a half and must stay 0. Adding 0.5 in double arithmetic would
    // already reach 1.
    QTest::newRow("just below a half") << 0.49999999999999994L << comma << u"0"_s;
    QTest::newRow("632.5") << 632.5L << comma << u"633"_s;
    QTest::newRow("632.49999999999999, below the half in extended precision")
        << 632.49999999999999L << comma << u"632"_s;
    QTest::newRow("829.49999999999999") << 829.49999999999999L << comma << u"829"_s;
    QTest::newRow("negative in parentheses") << -580.0L << comma << u"(580)"_s;
    QTest::newRow("999") << 999.0L << comma << u"999"_s;
    QTest::newRow("1000") << 1000.0L << comma << u"1,000"_s;
    // 999.5 rounds to 1000, which gains a group mark.
    QTest::newRow("999.5 carries into a group") << 999.5L << comma << u"1,000"_s;
    QTest::newRow("1234") << 1234.0L << comma << u"1,234"_s;
    QTest::newRow("1234 with full stop") << 1234.0L << QChar(u'.') << u"1.234"_s;
    // Any character serves as the thousands mark, a no-break space included.
    QTest::newRow("1234 with no-break space") << 1234.0L << QChar(0xa0) << u"1\u00a0234"_s;
    QTest::newRow("100000") << 100000.0L << comma << u"100,000"_s;
    QTest::newRow("negative grouped") << -1234567.5L << comma << u"(1,234,568)"_s;
    // 2^52 + 1 is written digit for digit, as is 1e20, so large values are never cut to a few
    // significant digits.
    QTest::newRow("2^52 + 1 exactly") << 4503599627370497.0L << comma << u"4,503,599,627,370,497"_s;
    QTest::newRow("1e20") << 1e20L << comma << u"100,000,000,000,000,000,000"_s;
    // Infinities and NaN get words, and negative infinity keeps a minus sign instead of
    // parentheses.
    QTest::newRow("infinity") << infinity << comma << u"INF"_s;
    QTest::newRow("negative infinity") << -infinity << comma << u"-INF"_s;
    QTest::newRow("NaN") << std::numeric_limits<long double>::quiet_NaN() << comma << u"NAN"_s;
}

void NumericTextTest::format()
{
    QFETCH(long double, value);
    QFETCH(QChar, thousands);
    QFETCH(QString, expected);
    QCOMPARE(NumericText::Format(value, thousands), expected);
}

void NumericTextTest::formatsTheLargestDouble()
{
    const QString shown = NumericText::Format(-DBL_MAX, u',');
    // 309 digits in 103 groups, in parentheses.
    QCOMPARE(shown.size(), 2 + 309 + 102);
    QVERIFY(shown.startsWith(u"(179,769,313,486,231,570,814,527"));
    QVERIFY(shown.endsWith(u",858,368)"));
    // Read with '.' drops the commas and takes the parentheses as the sign, and must give back
    // -DBL_MAX exactly. That holds only if Format wrote every integer digit.
    QCOMPARE(NumericText::Read(shown, u'.'), -DBL_MAX);
}

// What the display shows, the reading rule reads back: entering a field changes no value.
void NumericTextTest::formatReadsBack()
{
    const struct
    {
        QChar decimal;
        QChar thousands;
    } separators[] = {{u'.', u','}, {u',', u'.'}, {u'.', QChar(0x202f)}};
    for (const auto &[decimal, thousands] : separators) {
        // The range from -3000 to 3000 covers texts with no group mark and with one, and
        // parentheses for the negatives.
        for (int n = -3000; n <= 3000; ++n) {
            const QString shown = NumericText::Format(n, thousands);
            QCOMPARE(NumericText::Read(shown, decimal), double(n));
        }
        // 1e15 brings five group marks.
        QCOMPARE(NumericText::Read(NumericText::Format(1e15, thousands), decimal), 1e15);
    }
}

} // namespace pelmora

QTEST_APPLESS_MAIN(pelmora::NumericTextTest)

#include "NumericTextTest.moc"
