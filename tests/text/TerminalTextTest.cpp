// The terminal columns of text, as UTF-16 and as UTF-8: wide East Asian characters take two,
// combining marks none, a cut UTF-8 sequence one.
#include "text/TerminalText.h"

#include <QtTest>

#include <string>

using namespace Qt::StringLiterals;

namespace pelmora {

class TerminalTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a text with its expected column count, and both overloads must agree on it.
    // For example, "红R1" has one ideograph at two columns and two ASCII characters at one column
    // each, which gives 4.
    void displayWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << u"R638-1.5"_s << 8;
        QTest::newRow("latin with a precomposed accent") << u"Rød 638 nm"_s << 10;
        // The combining acute adds nothing to the e before it, so two code units come to one
        // column.
        QTest::newRow("combining acute") << u"e\u0301"_s << 1;
        QTest::newRow("ideographs") << u"红色激光"_s << 8;
        QTest::newRow("ideographs and ascii") << u"红R1"_s << 4;
        QTest::newRow("full-width letter and comma") << u"Ａ，"_s << 4;
        QTest::newRow("hangul") << u"빨강"_s << 4;
        // U+20000 is a surrogate pair in UTF-16 and four bytes in UTF-8, but it counts once, as a
        // wide character: two columns, plus one for the x.
        QTest::newRow("beyond the basic plane") << QString::fromUcs4(U"\U00020000x") << 3;
        QTest::newRow("degree sign") << u"2°"_s << 2;
    }
    void displayWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QCOMPARE(TerminalText::DisplayWidth(text), columns);
        // The same text is checked again as UTF-8 bytes through the string_view overload, which
        // returns size_t, so the expected count is cast to match.
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(TerminalText::DisplayWidth(
                     std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))),
                 static_cast<std::size_t>(columns));
    }

    // Only the string_view overload is checked for these rows.
    void brokenUtf8TakesAColumnAByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("columns");
        // The first two bytes of 红 (E7 BA A2): one column for the cut sequence.
        QTest::newRow("cut at the end") << QByteArray("a\xE7\xBA") << 2;
        // A continuation byte with no lead byte before it takes one column, and z takes another:
        // 2.
        QTest::newRow("a lone continuation byte") << QByteArray("\x80z") << 2;
        // The lead byte cut short by an ASCII byte takes one column, and z still counts its own
        // column.
        QTest::newRow("cut before ascii") << QByteArray("\xE7z") << 2;
    }
    void brokenUtf8TakesAColumnAByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, columns);
        QCOMPARE(TerminalText::DisplayWidth(
                     std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
                 static_cast<std::size_t>(columns));
    }
};

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::TerminalTextTest)
#include "TerminalTextTest.moc"
