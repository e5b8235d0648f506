#pragma once

#include <QPlainTextEdit>

namespace pelmora {

class DesignSession;

// The shown design's text report, as pelmora-calc writes it, in a fixed-width font; read-only,
// its text selectable and copied as it is.
class FiguresView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit FiguresView(const DesignSession &session, QWidget *parent = nullptr);

private:
    void Show();

    const DesignSession &m_Session;
};

} // namespace pelmora
