#include "designer/DesignerTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace pelmora {

DesignerTranslations::DesignerTranslations()
{
    const QLocale locale = QLocale::system();
    // The program's translations are resources of its own; Qt's are files that may be
    // missing (Debian's qt6-translations-l10n), which is no error.
    if (!m_Designer.load(locale, u"pelmora-designer"_s, u"_"_s, u":/i18n"_s))
        return;
    m_Loaded = true;
    QCoreApplication::installTranslator(&m_Designer);
    if (m_Calculation.load(locale, u"pelmora-calc"_s, u"_"_s, u":/i18n"_s))
        QCoreApplication::installTranslator(&m_Calculation);
    if (m_Qt.load(locale, u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_Qt);
}

DesignerTranslations::~DesignerTranslations()
{
    QCoreApplication::removeTranslator(&m_Qt);
    QCoreApplication::removeTranslator(&m_Calculation);
    QCoreApplication::removeTranslator(&m_Designer);
}

} // namespace pelmora
