#include "cli/terminal/ProgressBar.h"
#include "text/TerminalText.h"

#include <QTemporaryFile>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace pelmora {

namespace {

// A pseudo-terminal: the program's side (what it writes to) and the side that reads what the
// terminal was shown.
struct Terminal
{
    int Reader = -1;
    int Program = -1;

    explicit Terminal(int columns = 0)
    {
        Reader = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (Reader < 0 || ::grantpt(Reader) != 0 || ::unlockpt(Reader) != 0)
            return;
        Program = ::open(::ptsname(Reader), O_RDWR | O_NOCTTY);
        ::fcntl(Reader, F_SETFL, ::fcntl(Reader, F_GETFL) | O_NONBLOCK);
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        ::ioctl(Reader, TIOCSWINSZ, &size);
    }
    ~Terminal()
    {
        for (const int descriptor : {Reader, Program}) {
            if (descriptor >= 0)
                ::close(descriptor);
        }
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    bool Open() const { return Reader >= 0 && Program >= 0; }
    // Everything written to the program's side so far.
    QByteArray Shown() const
    {
        QByteArray shown;
        char buffer[4096];
        for (ssize_t n; (n = ::read(Reader, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, n);
        return shown;
    }
};

// A descriptor of this process led elsewhere for as long as it lives.
class Redirected
{
public:
    Redirected(int descriptor, int to) : m_Descriptor(descriptor), m_Saved(::dup(descriptor))
    {
        ::dup2(to, descriptor);
    }
    ~Redirected()
    {
        ::dup2(m_Saved, m_Descriptor);
        ::close(m_Saved);
    }
    Redirected(const Redirected &) = delete;
    Redirected &operator=(const Redirected &) = delete;

private:
    int m_Descriptor;
    int m_Saved;
};

} // namespace

// The bar in this process: its lines for a width, where it shows, and its delay.
class ProgressBarTest : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void lineOfCombinations_data();
    void lineOfCombinations();
    void lineFitsEveryWidth_data();
    void lineFitsEveryWidth();
    void showsApart();
    void drawnOnceTheDelayHasPassed_data();
    void drawnOnceTheDelayHasPassed();
};

void ProgressBarTest::line_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("line");

    // The bar at its full 30 columns, a share of it filled, rounded down.
    QTest::newRow("a quarter") << qint64(500) << qint64(2000) << 79
                               << u"[#######.......................] 25% 500 of 2000 rows"_s;
    QTest::newRow("all") << qint64(2000) << qint64(2000) << 79
                         << u"[##############################] 100% 2000 of 2000 rows"_s;
    // Nothing to do is all done.
    QTest::newRow("no rows") << qint64(0) << qint64(0) << 79
                             << u"[##############################] 100% 0 of 0 rows"_s;
    // Shorter where the words leave less room: 23 columns of words, 16 of bar.
    QTest::newRow("39 columns") << qint64(0) << qint64(4512480) << 39
                                << u"[................] 0% 0 of 4512480 rows"_s;
    // Shortest at 10 columns; below that none, and the words cut at the end.
    QTest::newRow("33 columns") << qint64(0) << qint64(4512480) << 33
                                << u"[..........] 0% 0 of 4512480 rows"_s;
    QTest::newRow("32 columns") << qint64(0) << qint64(4512480) << 32 << u"0% 0 of 4512480 rows"_s;
    QTest::newRow("19 columns") << qint64(0) << qint64(4512480) << 19 << u"0% 0 of 4512480 row"_s;
    QTest::newRow("1 column") << qint64(0) << qint64(4512480) << 1 << u"0"_s;
}

void ProgressBarTest::line()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, columns);
    QFETCH(QString, line);
    QCOMPARE(ProgressBar::Line(done, total, columns), line);
}

void ProgressBarTest::lineOfCombinations_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("line");
    QTest::newRow("a third") << qint64(41614804) << qint64(124844412) << 79
                             << u"[##########....................] 33% 41614804 of 124844412 "
                                u"combinations"_s;
    // 33 columns of words leave 10 for the bar, the shortest; one fewer and it goes.
    QTest::newRow("43 columns") << qint64(0) << qint64(124844412) << 43
                                << u"[..........] 0% 0 of 124844412 combinations"_s;
    QTest::newRow("42 columns") << qint64(0) << qint64(124844412) << 42
                                << u"0% 0 of 124844412 combinations"_s;
    QTest::newRow("20 columns") << qint64(0) << qint64(124844412) << 20
                                << u"0% 0 of 124844412 co"_s;
}

// A ranking's bar counts combinations, by the same rules as a sweep's rows.
void ProgressBarTest::lineOfCombinations()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, columns);
    QFETCH(QString, line);
    QCOMPARE(ProgressBar::Line(done, total, columns, ProgressBar::Work::RankedCombinations), line);
}

void ProgressBarTest::lineFitsEveryWidth_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::newRow("start") << qint64(0) << qint64(4512480);
    QTest::newRow("middle") << qint64(2256240) << qint64(4512480);
    QTest::newRow("end") << qint64(4512480) << qint64(4512480);
    QTest::newRow("a trillion") << qint64(999999999999) << qint64(1000000000000);
}

void ProgressBarTest::lineFitsEveryWidth()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    const QString full = ProgressBar::Line(done, total, 1000);
    for (int columns = 1; columns <= 512; ++columns) {
        const QString line = ProgressBar::Line(done, total, columns);
        QVERIFY2(TerminalText::DisplayWidth(line) <= columns, qPrintable(line));
        QVERIFY2(!line.isEmpty(), qPrintable(QString::number(columns)));
        // Never more than the line at its fullest.
        QVERIFY2(TerminalText::DisplayWidth(line) <= TerminalText::DisplayWidth(full),
                 qPrintable(line));
    }
}

// Where a bar on standard error stays apart from what goes to standard output; a terminal
// that is this session's own under another name (/dev/tty) is the process test's.
void ProgressBarTest::showsApart()
{
    Terminal terminal;
    Terminal other;
    QVERIFY(terminal.Open() && other.Open());
    int pipe[2];
    QCOMPARE(::pipe(pipe), 0);
    QTemporaryFile file;
    QVERIFY(file.open());
    const int sameTerminal = ::open(::ptsname(terminal.Reader), O_RDWR | O_NOCTTY);
    QVERIFY(sameTerminal >= 0);
    int closed = ::dup(pipe[0]);
    QVERIFY(closed >= 0);
    ::close(closed);

    // Not on a terminal: never.
    QVERIFY(!ProgressBar::ShowsApart(terminal.Program, pipe[1]));
    QVERIFY(!ProgressBar::ShowsApart(pipe[1], static_cast<int>(file.handle())));
    // On a terminal, with the rows elsewhere: to a pipe, a file, another terminal, nowhere.
    QVERIFY(ProgressBar::ShowsApart(pipe[1], terminal.Program));
    QVERIFY(ProgressBar::ShowsApart(static_cast<int>(file.handle()), terminal.Program));
    QVERIFY(ProgressBar::ShowsApart(other.Program, terminal.Program));
    QVERIFY(ProgressBar::ShowsApart(closed, terminal.Program));
    // The rows on the same terminal, by the same descriptor or another opened on it.
    QVERIFY(!ProgressBar::ShowsApart(terminal.Program, terminal.Program));
    QVERIFY(!ProgressBar::ShowsApart(sameTerminal, terminal.Program));

    ::close(sameTerminal);
    ::close(pipe[0]);
    ::close(pipe[1]);
}

void ProgressBarTest::drawnOnceTheDelayHasPassed_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("columns"); // the terminal's; 0: not known
    QTest::addColumn<QByteArray>("drawn");

    QTest::newRow("no delay") << 0 << 0
                              << QByteArray(
                                     "\r[###...........................] 10% 10 of 100 rows");
    // One column short of the terminal: 21 columns of words leave 18 for the bar.
    QTest::newRow("no delay, 40 columns")
        << 0 << 40 << QByteArray("\r[#.................] 10% 10 of 100 rows");
    // An hour has not passed: nothing is drawn, so nothing is wiped.
    QTest::newRow("an hour") << 3600000 << 0 << QByteArray();
}

// With standard error on a terminal and standard output elsewhere, the bar is drawn at the
// first step after its delay, and wiped when it ends.
void ProgressBarTest::drawnOnceTheDelayHasPassed()
{
    QFETCH(int, delayMs);
    QFETCH(int, columns);
    QFETCH(QByteArray, drawn);
    Terminal terminal(columns);
    QVERIFY(terminal.Open());
    const int nowhere = ::open("/dev/null", O_WRONLY);
    QVERIFY(nowhere >= 0);
    {
        const Redirected output(STDOUT_FILENO, nowhere);
        const Redirected error(STDERR_FILENO, terminal.Program);
        ProgressBar bar(100, std::chrono::milliseconds(delayMs));
        bar.Update(10);
    }
    ::close(nowhere);
    const QByteArray shown = terminal.Shown();
    if (drawn.isEmpty()) {
        QCOMPARE(shown, QByteArray());
        return;
    }
    // The drawing, then blanks over it from the line's start.
    const QByteArray wipe = '\r' + QByteArray(drawn.size() - 1, ' ') + '\r';
    QCOMPARE(shown, drawn + wipe);
}

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::ProgressBarTest)
#include "ProgressBarTest.moc"
