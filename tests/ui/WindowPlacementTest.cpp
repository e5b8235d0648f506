#include "tests/ui/WindowTestFixture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// A window as the X server sees it.
struct XWindow
{
    QString Id;
    QString Name;
    QRect Geometry;
};

QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

XWindow XWindowInfo(const QString &id)
{
    const QString info = RunTool(u"xwininfo"_s, {u"-id"_s, id});
    const auto number = [&info](const QString &label) {
        const QRegularExpression pattern(QRegularExpression::escape(label) + u":\\s+(-?\\d+)"_s);
        return pattern.match(info).captured(1).toInt();
    };
    XWindow window;
    window.Id = id;
    window.Name = QRegularExpression(u"Window id: \\S+ \"([^\"]*)\""_s).match(info).captured(1);
    window.Geometry = QRect(number(u"Absolute upper-left X"_s), number(u"Absolute upper-left Y"_s),
                            number(u"Width"_s), number(u"Height"_s));
    return window;
}

// The window manager's frame around a top-level window, from _NET_FRAME_EXTENTS; none
// without a window manager.
QMargins FrameExtents(const QString &id)
{
    const QString info = RunTool(u"xprop"_s, {u"-id"_s, id, u"_NET_FRAME_EXTENTS"_s});
    const QRegularExpressionMatch match =
        QRegularExpression(u"= (\\d+), (\\d+), (\\d+), (\\d+)"_s).match(info);
    if (!match.hasMatch())
        return {};
    // left, right, top, bottom
    return {match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
            match.captured(4).toInt()};
}

bool HasWindowManager()
{
    return RunTool(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s})
        .contains(u"window id"_s);
}

// The id of the top-level window whose WM_CLASS class is className, or an empty text.
QString FindXWindowOfClass(const QString &className)
{
    // A window manager puts each window into a frame of its own: look through the frames too.
    const QString tree = RunTool(u"xwininfo"_s, {u"-root"_s, u"-tree"_s});
    const QRegularExpression pattern(u"(0x[0-9a-f]+) \"[^\"]*\": \\(\"[^\"]*\" \""_s +
                                     QRegularExpression::escape(className) + u"\"\\)"_s);
    return pattern.match(tree).captured(1);
}

QString OutputPath(const QString &fileName)
{
    const QString directory = qEnvironmentVariable("OUTPUT_DIR", QDir::currentPath());
    QDir().mkpath(directory);
    return QDir(directory).filePath(fileName);
}

// The program's window as it first shows, started with these arguments: its X name, its
// geometry, its WM_CLASS and a picture of it, the focused red field (whose caret blinks) blanked.
struct ProgramWindow
{
    XWindow Window;
    QString WindowClass;
    QImage Picture;
};

ProgramWindow StartProgram(const QStringList &arguments)
{
    ProgramWindow shown;
    QProcess process;
    process.start(QStringLiteral(PELMORA_EXECUTABLE), arguments);
    if (!process.waitForStarted())
        return shown;
    const auto stop = qScopeGuard([&process] {
        process.terminate();
        process.waitForFinished(5000);
    });
    QString id;
    if (!QTest::qWaitFor([&id] { return !(id = FindXWindowOfClass(u"pelmora"_s)).isEmpty(); },
                         20000))
        return shown;
    // Until it is on the screen, drawn, and stays so (a sanitizer build starts slowly).
    const WId window = id.toULongLong(nullptr, 16);
    QImage previous;
    const bool settled = QTest::qWaitFor(
        [&] {
            QTest::qWait(300);
            QImage picture = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
            if (!picture.isNull()) {
                QPainter blank(&picture);
                blank.fillRect(QRect(8 + 200, 8 + 56, 41, 21), Qt::black);
            }
            const bool same = !picture.isNull() && picture == previous;
            previous = std::move(picture);
            return same;
        },
        20000);
    if (!settled)
        return shown;
    shown.Window = XWindowInfo(id);
    shown.WindowClass = RunTool(u"xprop"_s, {u"-id"_s, id, u"WM_CLASS"_s}).trimmed();
    shown.Picture = previous;
    return shown;
}

} // namespace

// The program's window on a real X server, as the X server sees it: its place, its size, its
// name and class, under a window manager's frame or without one; the program itself, started
// scaled and with Qt's own options. It leaves screenshots of the window in OUTPUT_DIR.
class WindowPlacementTest : public WindowTestFixture
{
    Q_OBJECT

private slots:
    void xWindowAsXSeesIt();
    void xScaledProgram();
    void xProgramIgnoresQtOptions();
};

void WindowPlacementTest::xWindowAsXSeesIt()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs an X server");

    TForm1 &form = Form();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString id = u"0x"_s + QString::number(form.winId(), 16);
    // A window manager frames the window a moment after it is mapped.
    if (HasWindowManager())
        QTRY_VERIFY(!FrameExtents(id).isNull());
    const XWindow window = XWindowInfo(id);
    QCOMPARE(window.Name, u"Pelmora"_s);
    // The outer frame's top-left corner is at 394, 129; without a window manager the frame is
    // the client area.
    const QMargins frame = FrameExtents(id);
    QCOMPARE(window.Geometry.topLeft() - QPoint(frame.left(), frame.top()), QPoint(394, 129));
    QCOMPARE(window.Geometry.size(), QSize(497, 312));
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(394, 129));

    QTest::qWait(200);
    const QPixmap shot =
        form.screen()->grabWindow(0, window.Geometry.x(), window.Geometry.y(),
                                  window.Geometry.width(), window.Geometry.height());
    const QString path = OutputPath(u"pelmora-window.png"_s);
    QVERIFY2(shot.save(path), qPrintable(path));
    qInfo("screenshot: %s", qPrintable(path));
    // Something was drawn: the dark line under the column headings.
    QCOMPARE(shot.toImage().pixelColor(8 + 240, 8 + 42),
             form.palette().color(QPalette::WindowText));
}

void WindowPlacementTest::xScaledProgram()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs an X server");

    // The program itself, under a name whose title is "Shade", on a screen scaled twice.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString program = directory.filePath(u"SHADE.V2.EXE"_s);
    QVERIFY(QFile::copy(QStringLiteral(PELMORA_EXECUTABLE), program));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_SCALE_FACTOR"_s, u"2"_s);
    process.setProcessEnvironment(environment);
    process.start(program, {});
    QVERIFY(process.waitForStarted());
    const auto stop = qScopeGuard([&process] {
        process.terminate();
        process.waitForFinished(5000);
    });

    QString id;
    QTRY_VERIFY_WITH_TIMEOUT(!(id = FindXWindowOfClass(u"Shade"_s)).isEmpty(), 10000);
    // Wait until it is drawn and stays put.
    QTest::qWait(500);
    const XWindow window = XWindowInfo(id);
    QCOMPARE(window.Name, u"Pelmora"_s);
    const QMargins frame = FrameExtents(id);
    QCOMPARE(window.Geometry.topLeft() - QPoint(frame.left(), frame.top()),
             QPoint(2 * 394, 2 * 129));
    QCOMPARE(window.Geometry.size(), QSize(2 * 497, 2 * 312));
    QVERIFY(RunTool(u"xprop"_s, {u"-id"_s, id, u"WM_CLASS"_s})
                .contains(u"\"SHADE.V2.EXE\", \"Shade\""_s));

    const QString path = OutputPath(u"pelmora-window-scale2.png"_s);
    QProcess import;
    import.start(u"import"_s, {u"-window"_s, id, path});
    QVERIFY(import.waitForFinished(10000));
    QCOMPARE(import.exitCode(), 0);
    qInfo("screenshot: %s", qPrintable(path));
}

void WindowPlacementTest::xProgramIgnoresQtOptions()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs an X server");

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString styleSheet = directory.filePath(u"red.qss"_s);
    QFile sheet(styleSheet);
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write("* { background: red; color: yellow; }");
    sheet.close();

    const ProgramWindow plain = StartProgram({});
    QVERIFY(!plain.Picture.isNull());
    // Each of these would change where the window is, what it is called or how it looks, or
    // (-platform) keep it off the X server altogether.
    const ProgramWindow withOptions = StartProgram(
        {u"-reverse"_s, u"-style"_s, u"windows"_s, u"-stylesheet"_s, styleSheet,
         u"-qwindowgeometry"_s, u"200x150+10+10"_s, u"-qwindowtitle"_s, u"Wrong"_s, u"-name"_s,
         u"wrong"_s, u"-platform"_s, u"offscreen"_s, u"--"_s, u"somefile"_s});
    QVERIFY(!withOptions.Picture.isNull());
    QCOMPARE(withOptions.Window.Name, u"Pelmora"_s);
    QCOMPARE(withOptions.Window.Geometry, plain.Window.Geometry);
    QCOMPARE(withOptions.WindowClass, plain.WindowClass);
    QCOMPARE(withOptions.Picture, plain.Picture);
}

} // namespace pelmora

PELMORA_TEST_MAIN(pelmora::WindowPlacementTest)
#include "WindowPlacementTest.moc"
