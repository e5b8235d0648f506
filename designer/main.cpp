#include "designer/DesignerTranslations.h"
#include "designer/MainWindow.h"
#include "ui/shell/FontconfigPreload.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Whether the command line asks only for text (the help or the version), which needs no
// display: the program then answers without a window system.
bool AsksForText(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        for (const char *option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool text = AsksForText(argc, argv);
    // First, so that fontconfig loads while the application connects to the display.
    std::optional<pelmora::FontconfigPreload> fontconfig;
    if (!text)
        fontconfig.emplace();
    const std::unique_ptr<QCoreApplication> application =
        text ? std::make_unique<QCoreApplication>(argc, argv)
             : std::make_unique<QApplication>(argc, argv);
    // Connected to the display: the fonts are needed from here on.
    if (fontconfig)
        fontconfig->Wait();
    QCoreApplication::setApplicationName(QStringLiteral("pelmora-designer"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pelmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));
    const pelmora::DesignerTranslations translations;

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Designs a laser projector's primaries with their chromaticity diagram live."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QCoreApplication::translate("main", "A design (.json) or a catalogue (.csv) to open."),
        QStringLiteral("[FILE]"));
    parser.process(*application);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        // As QCommandLineParser says a usage error: one line, then exit status 1.
        const QString line =
            QStringLiteral("%1: %2\n")
                .arg(QCoreApplication::applicationName(),
                     QCoreApplication::translate("main", "one FILE at most; %1 given")
                         .arg(files.size()));
        std::fputs(line.toLocal8Bit().constData(), stderr);
        return 1;
    }

    // The name after each window's file in its title.
    QGuiApplication::setApplicationDisplayName(
        QCoreApplication::translate("main", "Pelmora Designer"));
    // The desktop entry, by which a Wayland compositor finds the window's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pelmora.designer"));
    // The installed icon, from the desktop's icon theme (hicolor).
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.pelmora.designer")));
    pelmora::MainWindow window;
    window.show();
    if (!files.isEmpty()) {
        const QString file = files.first();
        QTimer::singleShot(0, &window, [&window, file] { window.OpenPath(file); });
    }
    return QCoreApplication::exec();
}
