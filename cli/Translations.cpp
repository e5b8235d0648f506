#include "cli/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <array>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// The core's errors that have a text of their own, by code, as the core raises them without
// the error box's full stop (calc/FloatErrors.h).
constexpr const char *kCalculationErrorContext = "CalculationError";
struct CodeText
{
    pelmora::ErrorCode Code;
    const char *Source;
};
constexpr std::array kCalculationErrors = {
    CodeText{pelmora::ErrorCode::ZeroDivide,
             QT_TRANSLATE_NOOP("CalculationError", "Floating point division by zero")},
    CodeText{pelmora::ErrorCode::InvalidOp,
             QT_TRANSLATE_NOOP("CalculationError", "Invalid floating point operation")},
    CodeText{pelmora::ErrorCode::Overflow,
             QT_TRANSLATE_NOOP("CalculationError", "Floating point overflow")},
};

} // namespace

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

QString Translations::CalculationError(pelmora::ErrorCode code, const QString &english)
{
    for (const CodeText &text : kCalculationErrors) {
        if (text.Code == code)
            return QCoreApplication::translate(kCalculationErrorContext, text.Source);
    }
    return english;
}

} // namespace pelmora
