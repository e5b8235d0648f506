#include "cli/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace pelmora {

Translations::Translations()
{
    const QLocale locale = QLocale::system();
    // The program's translations are resources of its own; Qt's are files that may be
    // missing (Debian's qt6-translations-l10n), which is no error.
    if (!m_Program.load(locale, u"pelmora-calc"_s, u"_"_s, u":/i18n"_s))
        return;
    QCoreApplication::installTranslator(&m_Program);
    if (m_Qt.load(locale, u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_Qt);
}

Translations::~Translations()
{
    QCoreApplication::removeTranslator(&m_Qt);
    QCoreApplication::removeTranslator(&m_Program);
}

} // namespace pelmora
