// pelmora-calc as its main.cpp runs it, except that a sweep's progress bar shows at once
// instead of after its delay: the tests of the bar on a terminal run short sweeps on it.
#include "cli/Translations.h"
#include "cli/commands/CalcCommand.h"
#include "cli/terminal/OutputStream.h"

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <unistd.h>

int main(int argc, char *argv[])
{
    using namespace pelmora;
    std::signal(SIGPIPE, SIG_DFL);
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelmora-calc"));
    const Translations translations;
    OutputStream out(STDOUT_FILENO);
    RunSettings settings;
    settings.ProgressDelay = std::chrono::milliseconds(0);
    return CalcCommand::Run(QCoreApplication::arguments(), out, nullptr, settings);
}
