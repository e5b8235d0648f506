#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

Translations::Translations()
{
    const QLocale locale = QLocale::system();
    // The program's translations are resources of its own; Qt's are files that may be
    // missing (Debian's qt6-translations-l10n), which is no error.
    if (!m_program.load(locale, u"pelmora-calc"_s, u"_"_s, u":/i18n"_s))
        return;
    QCoreApplication::installTranslator(&m_program);
    if (m_qt.load(locale, u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qt);
}

Translations::~Translations()
{
    QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_program);
}
