/*
 * Shows the session's figures in a read-only text view, with any calculation error added as a last
 * line, and shows them again each time the session signals Evaluated. The text is replaced only
 * when it differs from what is shown, and the scroll position is carried across the replacement.
 */
#include "designer/FiguresView.h"

#include "designer/DesignSession.h"

#include <QFontDatabase>
#include <QScrollBar>

namespace pelmora {

FiguresView::FiguresView(const DesignSession &session, QWidget *parent)
    : QPlainTextEdit(parent), m_Session(session)
{
    setAccessibleName(QStringLiteral("Figures"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setTabChangesFocus(true);
    connect(&m_Session, &DesignSession::Evaluated, this, &FiguresView::Show);
    // The first text is shown at once rather than waiting for the next evaluation.
    Show();
}

void FiguresView::Show()
{
    QString text = m_Session.Figures();
    if (!m_Session.CalculationError().isEmpty()) {
        // The error always starts a line of its own, even when the figures end without a newline.
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        text += m_Session.CalculationError() + QLatin1Char('\n');
    }
    // An unchanged report leaves the view alone, so a selection made in it survives an evaluation
    // that changes nothing; setPlainText would clear it.
    if (text == toPlainText())
        return;
    // The same lines stay in view as the figures change under them.
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    setPlainText(text);
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

} // namespace pelmora
