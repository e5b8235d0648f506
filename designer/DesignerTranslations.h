#pragma once

#include <QTranslator>
#include <QtGlobal>

namespace pelmora {

// The designer's texts in the language of the system locale (LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG, as QLocale::system() reads them), where a translation exists: its own,
// those of the calculation's messages it shares with pelmora-calc, and Qt's own (the standard
// dialogs' buttons). English needs none. Installed while it lives; make it after the
// application object, before the first window.
class DesignerTranslations
{
    Q_DISABLE_COPY_MOVE(DesignerTranslations)

public:
    DesignerTranslations();
    ~DesignerTranslations();

    // Whether the designer's own translation was found for the locale.
    bool Loaded() const { return m_Loaded; }

private:
    QTranslator m_Designer;
    QTranslator m_Calculation;
    QTranslator m_Qt;
    bool m_Loaded = false;
};

} // namespace pelmora
