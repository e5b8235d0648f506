#include "cli/commands/PlotLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <filesystem>
#include <system_error>

namespace pelmora {

namespace {

constexpr const char *kModuleName = "pelmora-calc-plot.so";

} // namespace

bool PlotLoader::Load()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = executable.parent_path();
    QString reasons;
    for (const std::filesystem::path &candidate :
         {folder / kModuleName, folder / PELMORA_PLOT_MODULE_DIR / kModuleName}) {
        const QString path = QFile::decodeName(candidate.c_str());
        // QLibrary would go on to try other names (libNAME.so) and report the last one.
        if (!QFileInfo::exists(path)) {
            reasons += path + QStringLiteral(": no such file; ");
            continue;
        }
        QLibrary module(path);
        // Qt's objects made by the module outlive any handle: it is never unloaded, and the
        // QLibrary going out of scope leaves it loaded.
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
        if (!module.load()) {
            reasons += module.errorString();
            reasons += QStringLiteral("; ");
            continue;
        }
        CreateApplication = reinterpret_cast<CreatePlotApplicationFunction>(
            module.resolve(kCreatePlotApplicationSymbol));
        SaveDiagram = reinterpret_cast<SaveDiagramFunction>(module.resolve(kSaveDiagramSymbol));
        if (CreateApplication && SaveDiagram)
            return true;
        reasons += path + QStringLiteral(": not the diagram module; ");
    }
    Error = QStringLiteral("the diagram module %1 could not be loaded (%2)")
                .arg(QString::fromLatin1(kModuleName), reasons.chopped(2));
    CreateApplication = nullptr;
    SaveDiagram = nullptr;
    return false;
}

} // namespace pelmora
