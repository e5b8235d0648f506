#pragma once

#include <QTranslator>
#include <QtGlobal>

namespace pelmora {

// The program's messages and Qt's own (the parser's "Usage:" and "Options:") in the
// language of the system locale, where a translation exists. English needs none.
class Translations
{
    Q_DISABLE_COPY_MOVE(Translations)

public:
    Translations();
    ~Translations();

private:
    QTranslator m_Program;
    QTranslator m_Qt;
};

} // namespace pelmora
