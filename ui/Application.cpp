#include "Application.h"

#include "ApplicationTitle.h"
#include "ErrorReport.h"
#include "PelmoraIcon.h"

#include <QAccessible>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QWidget>
#include <qpa/qplatformfontdatabase.h>

using namespace Qt::StringLiterals;

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(pelmora::ApplicationTitle(applicationFilePath()));
    // The window's texts are Chinese; the font it asks for has no Chinese glyphs anywhere.
    QFont::insertSubstitution(u"MS Sans Serif"_s, u"WenQuanYi Micro Hei"_s);
    // Before Qt tries a substitute for a family it does not have, it has fontconfig sort every
    // installed font for that family, once for the common script and once for Han: about 5 %
    // of the start's work, for a list that is never used. Known to Qt's font database as another
    // name of the substitute, the family resolves to it at once, to the same font engines:
    // fontconfig takes their rendering settings from the font file, whatever the name. The alias
    // needs the database filled, which the first text does anyway; should the database ever be
    // refilled, the alias is gone and the substitution above still holds.
    // The accessibility bridge starts first, as it did when the window's first accessible name
    // started it: with no session bus, D-Bus forks a helper then, and every page the process
    // has written before the fork faults again on its next write, the filled database's too.
    QAccessible::isActive();
    QFontDatabase::families();
    QPlatformFontDatabase::registerAliasToFontFamily(u"WenQuanYi Micro Hei"_s, u"MS Sans Serif"_s);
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
        if (m_focusGuard.DropsEvent(receiver, event))
            return true;
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}
