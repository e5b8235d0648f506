#include "cli/Translations.h"
#include "cli/arguments/CommandLine.h"
#include "cli/commands/CalcCommand.h"
#include "cli/commands/PlotLoader.h"
#include "cli/terminal/OutputStream.h"

#include <QCoreApplication>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// Standard error carries the program's own messages, one line for each error. Qt's notes
// about its environment (a missing XDG_RUNTIME_DIR for the offscreen platform, say) are not
// errors of the command and are left out; critical and fatal ones still show.
QtMessageHandler qtDefault = nullptr;

void QtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qtDefault)
        qtDefault(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace pelmora;
    // A reader that stops reading (| head -1) ends the program quietly by SIGPIPE, as any
    // filter; a parent that ignored the signal must not turn that into endless errors.
    std::signal(SIGPIPE, SIG_DFL);

    qtDefault = qInstallMessageHandler(QtMessage);

    // Only the picture needs Qt GUI: everything else starts with the core alone.
    PlotLoader plot;
    std::unique_ptr<QCoreApplication> application;
    if (CommandLine::AsksForPlot(argc, argv) && plot.Load())
        application.reset(plot.CreateApplication(&argc, argv));
    if (!application)
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelmora-calc"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));

    const Translations translations;
    OutputStream out(STDOUT_FILENO);
    return CalcCommand::Run(QCoreApplication::arguments(), out, &plot);
}
