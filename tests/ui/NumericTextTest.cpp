/*
 * Tests the pure text rules behind a whole-number field, with no application object: IsAdmitted
 * judges one typed code point against the current text and selection, Read turns text into a
 * double given the decimal character, and Format turns a double into display text given the
 * thousands character. Most checks are data-driven rows, each listing inputs and the expected
 * result. The last two tests join Format and Read, requiring that whatever Format shows reads back
 * as the same value.
 */
#include "NumericText.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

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

// Selection start and length index into the text; the typed column is a uint code point so that
// characters outside the BMP fit.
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
    // Backspace is admitted elsewhere but refused in front of a leading sign, like any other
    // character placed there.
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

// Per row, the decimal character is the one separator kept; other separators, letters and
// non-ASCII digits are dropped, and any minus or parenthesis anywhere makes the value negative.
void NumericTextTest::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<double>("expected");

    const QChar stop = u'.';
    const QChar comma = u',';
    QTest::newRow("empty") << QString() << stop << 0.0;
    QTest::newRow("whole") << u"635"_s << stop << 635.0;
    QTest::newRow("thousands dropped") << u"1,234"_s << stop << 1234.0;
    QTest::newRow("parentheses negative") << u"(580)"_s << stop << -580.0;
    QTest::newRow("letters dropped") << u"6a3b5"_s << stop << 635.0;
    QTest::newRow("inner minus") << u"5-3"_s << stop << -53.0;
    QTest::newRow("trailing parenthesis") << u"635("_s << stop << -635.0;
    QTest::newRow("two minus signs") << u"--635"_s << stop << -635.0;
    QTest::newRow("plus dropped") << u"+635"_s << stop << 635.0;
    QTest::newRow("fraction") << u"632.5"_s << stop << 632.5;
    QTest::newRow("fraction below half") << u"632.49"_s << stop << 632.49;
    QTest::newRow("leading separator") << u".5"_s << stop << 0.5;
    QTest::newRow("trailing separator") << u"5."_s << stop << 5.0;
    QTest::newRow("comma decimal") << u"632,5"_s << comma << 632.5;
    // With comma as the decimal character, 1,000 is one with a zero fraction.
    QTest::newRow("comma decimal, 1,000") << u"1,000"_s << comma << 1.0;
    QTest::newRow("comma decimal, stop dropped") << u"1.234"_s << comma << 1234.0;
    QTest::newRow("no digits") << u"abc"_s << stop << 0.0;
    QTest::newRow("sign alone") << u"-"_s << stop << 0.0;
    QTest::newRow("parenthesis alone") << u"("_s << stop << 0.0;
    QTest::newRow("lone separator") << u"."_s << stop << 0.0;
    // Two decimal characters make the text unreadable, so it reads as 0.
    QTest::newRow("two separators") << u"1.2.3"_s << stop << 0.0;
    QTest::newRow("run of separators") << u",,,,6,,,3,,5,,"_s << stop << 635.0;
    QTest::newRow("full-width digits") << u"\uff16\uff13\uff15"_s << stop << 0.0;
    QTest::newRow("arabic-indic digits") << u"\u0666\u0663\u0665"_s << stop << 0.0;
    QTest::newRow("combining marks and RLM") << u"6\u03013\u200f5\u0308"_s << stop << 635.0;
    QTest::newRow("right-to-left override") << u"\u202e635\u202c"_s << stop << 635.0;
    QTest::newRow("control characters") << u"\t6\n3\u00015\r"_s << stop << 635.0;
    // Split into two literals so the NUL escape is not followed by 3, which would form a longer
    // octal escape.
    QTest::newRow("NUL inside") << u"6\0"
                                   "3"_s
                                << stop << 63.0;
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + u"5"_s << stop << 5.0;
    QTest::newRow("1e308") << u"1"_s + QString(308, u'0') << stop << 1e308;
    // Values beyond the double range read as 0, not as infinity, and so do values below it.
    QTest::newRow("beyond a double") << QString(400, u'9') << stop << 0.0;
    QTest::newRow("beyond a double, negative") << u"-"_s + QString(400, u'9') << stop << 0.0;
    QTest::newRow("below a double") << u"0."_s + QString(400, u'0') + u"1"_s << stop << 0.0;
    // The expected literal itself rounds to the nearest double, which is what 580 followed by a
    // thousand fours must read as.
    QTest::newRow("many fraction digits")
        << u"580."_s + QString(1000, u'4') << stop << 580.44444444444444444444;
}

void NumericTextTest::read()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimal);
    QFETCH(double, expected);
    const double value = NumericText::Read(text, decimal);
    // Compared with == and printed to 17 significant digits, so a miss of one unit in the last
    // place shows in the message.
    QVERIFY2(value == expected, qPrintable(QString::number(value, 'g', 17)));
}

void NumericTextTest::readsHugeTextsInTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // Counted in QChars, so each text is about two megabytes of UTF-16.
    constexpr int megabyte = 1 << 20;
    QTest::newRow("a megabyte of digits") << QString(megabyte, u'7') << 0.0;
    // Leading zeros must not count toward overflow: the value is 635, unlike a megabyte of sevens,
    // which reads as 0.
    QTest::newRow("a megabyte of zeros, then 635") << QString(megabyte, u'0') + u"635"_s << 635.0;
    QTest::newRow("a megabyte of letters") << QString(megabyte, u'x') << 0.0;
    QTest::newRow("a megabyte of separators")
        << QString(megabyte, u',') + u"6"_s + QString(megabyte, u'.') << 0.0;
    // Half a megabyte each of parentheses and minus signs still negates once, giving -635.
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

// Each row gives a value, the thousands character and the expected text: halves round away from
// zero, negatives go in parentheses, and results that round to zero, negative zero included, show
// plain 0.
void NumericTextTest::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("thousands");
    QTest::addColumn<QString>("expected");

    const QChar comma = u',';
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("635") << 635.0 << comma << u"635"_s;
    QTest::newRow("zero") << 0.0 << comma << u"0"_s;
    QTest::newRow("negative zero") << -0.0 << comma << u"0"_s;
    QTest::newRow("half rounds up") << 2.5 << comma << u"3"_s;
    QTest::newRow("below half rounds down") << 2.49 << comma << u"2"_s;
    QTest::newRow("negative half rounds away") << -2.5 << comma << u"(3)"_s;
    QTest::newRow("negative small rounds to zero") << -0.4 << comma << u"0"_s;
    // The largest double below one half must still show 0.
    QTest::newRow("just below a half") << 0.49999999999999994 << comma << u"0"_s;
    QTest::newRow("632.5") << 632.5 << comma << u"633"_s;
    QTest::newRow("negative in parentheses") << -580.0 << comma << u"(580)"_s;
    QTest::newRow("999") << 999.0 << comma << u"999"_s;
    QTest::newRow("1000") << 1000.0 << comma << u"1,000"_s;
    QTest::newRow("999.5 carries into a group") << 999.5 << comma << u"1,000"_s;
    QTest::newRow("1234") << 1234.0 << comma << u"1,234"_s;
    QTest::newRow("1234 with full stop") << 1234.0 << QChar(u'.') << u"1.234"_s;
    QTest::newRow("1234 with no-break space") << 1234.0 << QChar(0xa0) << u"1\u00a0234"_s;
    QTest::newRow("100000") << 100000.0 << comma << u"100,000"_s;
    QTest::newRow("negative grouped") << -1234567.5 << comma << u"(1,234,568)"_s;
    // 2^52 + 1 is an exact double, and every digit must be printed exactly rather than rounded to
    // 17 significant digits.
    QTest::newRow("2^52 + 1 exactly") << 4503599627370497.0 << comma << u"4,503,599,627,370,497"_s;
    QTest::newRow("1e20") << 1e20 << comma << u"100,000,000,000,000,000,000"_s;
    // Non-finite values show as upper-case words, and negative infinity takes a minus instead of
    // parentheses.
    QTest::newRow("infinity") << infinity << comma << u"INF"_s;
    QTest::newRow("negative infinity") << -infinity << comma << u"-INF"_s;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << comma << u"NAN"_s;
}

void NumericTextTest::format()
{
    QFETCH(double, value);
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
    // The 102 commas are dropped when reading with a full stop as the decimal character, so the
    // text reads back exactly.
    QCOMPARE(NumericText::Read(shown, u'.'), -DBL_MAX);
}

// What the display shows, the reading rule reads back: entering a field changes no value.
void NumericTextTest::formatReadsBack()
{
    // Three separator pairs; the third uses a narrow no-break space for grouping.
    const struct
    {
        QChar decimal;
        QChar thousands;
    } separators[] = {{u'.', u','}, {u',', u'.'}, {u'.', QChar(0x202f)}};
    for (const auto &[decimal, thousands] : separators) {
        // Covers zero, negatives in parentheses and the first thousands groups, for example -1234
        // shown as (1,234) reading back as -1234.
        for (int n = -3000; n <= 3000; ++n) {
            const QString shown = NumericText::Format(n, thousands);
            QCOMPARE(NumericText::Read(shown, decimal), double(n));
        }
        // Checks one larger value with several groups under the same pair.
        QCOMPARE(NumericText::Read(NumericText::Format(1e15, thousands), decimal), 1e15);
    }
}

// No QApplication is created, since these tests only call static functions on strings and numbers.
QTEST_APPLESS_MAIN(NumericTextTest)

#include "NumericTextTest.moc"
