// A run of CSV cells laid out at once against the same cells laid out one by one: every
// kind of cell and number style, texts that need quotes, a run longer than its buffer; and
// the text layout's widths in terminal columns.
#include "cli/output/CellLayout.h"

#include <QtTest>

#include <limits>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

// Declared as a metatype so that std::vector<Cell> can be a QTest data column.
Q_DECLARE_METATYPE(std::vector<pelmora::Cell>)

namespace pelmora {

namespace {

// The reference output: Put for each cell in turn, with the first flag passed only to cell 0, and
// only when the run itself comes first.
std::string OneByOne(const CellLayout &layout, const std::vector<Cell> &cells, bool first)
{
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i)
        layout.Put(out, cells[i], "name", 0, first && i == 0);
    return out;
}

// PutCsvCells must append after "before" and leave it as it was; substr(6) removes those six
// characters so that only the run is compared.
std::string AsRun(const CellLayout &layout, const std::vector<Cell> &cells, bool first)
{
    // Something before the run stays as it was.
    std::string out = "before";
    layout.PutCsvCells(out, cells, first);
    return out.substr(6);
}

} // namespace

class CellLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void aRunIsItsCellsOneByOne_data()
    {
        QTest::addColumn<std::vector<Cell>>("cells");
        // The largest double gives the widest formatted numbers.
        const double huge = std::numeric_limits<double>::max();
        QTest::newRow("numbers of every style")
            << std::vector<Cell>{Cell::Of(0.3127, NumberStyle::Window),
                                 Cell::Of(-1.0, NumberStyle::Window),
                                 Cell::Of(1e-9, NumberStyle::NeverZero),
                                 Cell::Of(0.0, NumberStyle::NeverZero),
                                 Cell::Of(1.63889e12, NumberStyle::Significant),
                                 Cell::Of(5.66968e-05, NumberStyle::SixDigits),
                                 Cell::Of(0.1, NumberStyle::Shortest)};
        QTest::newRow("the widest numbers") << std::vector<Cell>{
            Cell::Of(-huge, NumberStyle::Window), Cell::Of(-huge, NumberStyle::Significant),
            Cell::Of(-4.9e-324, NumberStyle::Shortest), Cell::Of(-huge, NumberStyle::Window)};
        QTest::newRow("empty cells")
            << std::vector<Cell>{Cell(), Cell(), Cell::Of(2.5, NumberStyle::Window), Cell()};
        QTest::newRow("texts and whole numbers")
            << std::vector<Cell>{Cell::Words("ok"),
                                 Cell::Whole(829),
                                 Cell::Words("a, b"),
                                 Cell::Words("say \"x\""),
                                 Cell::Words("two\nlines"),
                                 Cell::Words(""),
                                 Cell::Words("Floating point division by zero: the red primary "
                                             "at 829 nm, whose luminous efficiency is 0."),
                                 Cell::Words("exactly thirty-two characters ok"),
                                 Cell::Words("thirty-three characters, quoted!")};
        // 40 numbers plus an empty cell after i = 0, 7, 14, 21, 28 and 35 makes 46 cells, more
        // than the run's buffer holds.
        std::vector<Cell> long_run;
        for (int i = 0; i < 40; ++i) {
            long_run.push_back(Cell::Of(-huge / (i + 1), NumberStyle::Window));
            if (i % 7 == 0)
                long_run.push_back(Cell());
        }
        QTest::newRow("longer than the buffer") << long_run;
    }
    void aRunIsItsCellsOneByOne()
    {
        QFETCH(std::vector<Cell>, cells);
        const CellLayout layout(OutputFormat::Csv, ",");
        // Both values of first are tried, since first changes how the run's leading cell is
        // written.
        for (const bool first : {true, false}) {
            const std::string expected = OneByOne(layout, cells, first);
            // A run that wrote nothing would otherwise compare equal to nothing.
            QVERIFY(!expected.empty());
            QCOMPARE(AsRun(layout, cells, first), expected);
        }
    }

    // A text cell is padded to its width in terminal columns, whatever its bytes.
    void textWidthIsTerminalColumns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The column width is 4, padded on the left, after a two-space gap: "R1" takes 2 columns,
        // giving 2 + 2 = 4 spaces. Two ideographs take 4 columns and get only the gap; "e" with
        // its mark takes 1 and gets 5 spaces; 8 columns overflow the width without being cut.
        QTest::newRow("ascii") << u"R1"_s << u"x    R1|"_s;
        QTest::newRow("two ideographs take four") << u"红光"_s << u"x  红光|"_s;
        QTest::newRow("a combining mark takes none") << u"e\u0301"_s << u"x     e\u0301|"_s;
        QTest::newRow("wider than the width") << u"红色激光"_s << u"x  红色激光|"_s;
    }
    void textWidthIsTerminalColumns()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const CellLayout layout(OutputFormat::Text, ".");
        const std::string utf8 = text.toStdString();
        std::string out;
        layout.Put(out, Cell::Words("x"), {}, 1, true);
        layout.Put(out, Cell::Words(utf8), {}, 4, false);
        out.push_back('|');
        QCOMPARE(QString::fromStdString(out), expected);
    }
};

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::CellLayoutTest)
#include "CellLayoutTest.moc"
