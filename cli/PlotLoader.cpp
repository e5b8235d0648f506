/*
 * Looks for the diagram module first beside the running executable and then in a subfolder fixed
 * at build time. It opens each candidate with dlopen and resolves the module's two entry points,
 * and the first candidate that provides both wins. On failure, Error lists every candidate's
 * reason and both function pointers are left null.
 */
#include "PlotLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace pelmora {

namespace {

constexpr const char *kModuleName = "pelmora-calc-plot.so";

} // namespace

bool PlotLoader::Load()
{
    std::error_code error;
    // If the link can't be read, error is set and the path stays empty, and so does folder.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = executable.parent_path();
    QString reasons;
    for (const std::filesystem::path &candidate :
         {folder / kModuleName, folder / PELMORA_PLOT_MODULE_DIR / kModuleName}) {
        // RTLD_NODELETE: Qt's objects made by the module outlive any handle.
        void *handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle) {
            reasons += QString::fromLocal8Bit(::dlerror());
            reasons += QStringLiteral("; ");
            continue;
        }
        CreateApplication = reinterpret_cast<CreatePlotApplicationFunction>(
            ::dlsym(handle, kCreatePlotApplicationSymbol));
        SaveDiagram = reinterpret_cast<SaveDiagramFunction>(::dlsym(handle, kSaveDiagramSymbol));
        // Both symbols must resolve; otherwise the candidate is noted as the wrong library and the
        // next one is tried.
        if (CreateApplication && SaveDiagram)
            return true;
        reasons += QString::fromLocal8Bit(candidate.c_str()) +
                   QStringLiteral(": not the diagram module; ");
    }
    // Both candidates have failed here, so reasons holds at least one entry; chopped(2) drops its
    // last "; ".
    Error = QStringLiteral("the diagram module %1 could not be loaded (%2)")
                .arg(QString::fromLatin1(kModuleName), reasons.chopped(2));
    CreateApplication = nullptr;
    SaveDiagram = nullptr;
    return false;
}

} // namespace pelmora
