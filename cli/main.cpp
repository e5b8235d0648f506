#include "cli/Translations.h"
#include "cli/arguments/CommandLine.h"
#include "cli/commands/CalcCommand.h"
#include "cli/commands/ExitStatus.h"
#include "cli/commands/PlotLoader.h"
#include "cli/terminal/OutputStream.h"

#include <QCoreApplication>

#include <csignal>
#include <exception>
#include <memory>
#include <new>

#include <unistd.h>

using namespace Qt::StringLiterals;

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

// One line on standard error for what no command caught, without a further allocation where
// the translated line cannot be made.
void ReportEscaped(const char *english, const char *detail = nullptr)
{
    try {
        QString message = QCoreApplication::translate("main", english);
        if (detail != nullptr)
            message = message.arg(QString::fromLocal8Bit(detail));
        const QByteArray line = (u"pelmora-calc: "_s + message + u'\n').toLocal8Bit();
        pelmora::WriteToStandardError(line);
    } catch (const std::bad_alloc &) {
        static constexpr char kPlain[] = "pelmora-calc: out of memory\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kPlain, sizeof kPlain - 1);
    }
}

int Run(int argc, char *argv[])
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

} // namespace

int main(int argc, char *argv[])
{
    // Whatever escapes the commands ends the program with one line and status 1, never an
    // abort: memory that ran out anywhere, in a worker thread of a sweep or of a ranking too.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc &) {
        ReportEscaped(QT_TRANSLATE_NOOP("main", "out of memory"));
    } catch (const std::exception &error) {
        ReportEscaped(QT_TRANSLATE_NOOP("main", "an internal error: %1"), error.what());
    }
    return pelmora::CalculationFailed;
}
