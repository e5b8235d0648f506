#include "designer/DesignerTranslations.h"
#include "designer/MainWindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelmora-designer"));
    const pelmora::DesignerTranslations translations;
    // The name after each window's file in its title.
    QApplication::setApplicationDisplayName(
        QCoreApplication::translate("main", "Pelmora Designer"));
    // The desktop entry, by which a Wayland compositor finds the window's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pelmora.designer"));
    // The installed icon, from the desktop's icon theme (hicolor).
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.pelmora.designer")));
    pelmora::MainWindow window;
    window.show();
    return QApplication::exec();
}
