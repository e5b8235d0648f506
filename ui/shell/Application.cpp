#include "ui/shell/Application.h"

#include "ui/rules/ApplicationTitle.h"
#include "ui/rules/ChineseFontFamily.h"
#include "ui/shell/ErrorReport.h"
#include "ui/shell/FontconfigPreload.h"
#include "ui/shell/PelmoraIcon.h"

#include <QAccessible>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QWidget>
#if PELMORA_USES_PRIVATE_QT_API
#include <qpa/qplatformfontdatabase.h>
#endif

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// The command line Qt is given: the program's name and nothing else, so that none of Qt's own
// options (-reverse, -style, -platform, ...) act. Qt refers to it for the application's life.
int QtArgCount = 1;
char *QtArgv[2] = {};

int &QtArgc(const char *programName)
{
    // A program started with an empty argument list still has a name.
    static char fallback[] = "pelmora";
    QtArgv[0] = programName ? const_cast<char *>(programName) : fallback;
    return QtArgCount;
}

void RegisterWindowFontFamily()
{
    // The family list fills the database, as the first text would. Without either Chinese
    // font, the name stays unknown and Qt falls back, glyph by glyph, to what fontconfig has.
    const QString family = pelmora::ChineseFontFamily(QFontDatabase::families());
    if (family.isEmpty())
        return;
#if PELMORA_USES_PRIVATE_QT_API
    // Another name of the font in Qt's database: the family then matches it at once.
    QPlatformFontDatabase::registerAliasToFontFamily(family, u"MS Sans Serif"_s);
#else
    QFont::insertSubstitution(u"MS Sans Serif"_s, family);
#endif
}

} // namespace

Application::Application(const char *programName, FontconfigPreload *fontconfig)
    : QApplication(QtArgc(programName), QtArgv)
{
    setApplicationName(pelmora::ApplicationTitle(applicationFilePath()));
    // The accessibility bridge starts before the font database fills: should D-Bus fork a
    // helper for it, every page written until then would fault again.
    QAccessible::isActive();
    if (fontconfig)
        fontconfig->Wait();
    // The window's texts are Chinese, and the font it asks for has no Chinese glyphs.
    RegisterWindowFontFamily();
    // A refilled database (after an application font is removed) has forgotten the name.
    connect(this, &QGuiApplication::fontDatabaseChanged, this, &RegisterWindowFontFamily);
    // The window font is every widget's from its creation on, so that no text is laid out
    // in another font first: the window description builds part of the window unparented.
    QFont windowFont(u"MS Sans Serif"_s);
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setWindowIcon(PelmoraIcon());
}

int Application::Run(const std::function<std::unique_ptr<QWidget>()> &createMainWindow)
{
    try {
        const std::unique_ptr<QWidget> mainWindow = createMainWindow();
        mainWindow->show();
        // A desktop activates a new window by itself; a bare X server does not.
        mainWindow->activateWindow();
        exec();
    } catch (...) {
        ReportCurrentException();
    }
    return 0;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // The last resort: handlers catch their own errors, since Qt does not unwind safely.
    try {
        // A press that a wavelength field refuses to be left for never reaches Qt.
        if (m_FocusGuard.DropsEvent(receiver, event))
            return true;
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}

} // namespace pelmora
