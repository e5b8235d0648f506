#pragma once

#include "calc/FloatErrors.h"

#include <QString>
#include <QTranslator>
#include <QtGlobal>

namespace pelmora {

// The program's messages, its help and Qt's own texts (such as a file's error) in the
// language of the system locale, where a translation exists. English needs none.
class Translations
{
    Q_DISABLE_COPY_MOVE(Translations)

public:
    Translations();
    ~Translations();

    // An error of the calculation in the language of the messages, chosen by its code;
    // english, the core's own text, where the code has no translated text. The core's errors
    // are English, as the window shows them; machine formats keep them so.
    static QString CalculationError(pelmora::ErrorCode code, const QString &english);

private:
    QTranslator m_Program;
    QTranslator m_Qt;
};

} // namespace pelmora
