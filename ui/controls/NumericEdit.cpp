#include "ui/controls/NumericEdit.h"

#include "text/NumericText.h"
#include "text/RegionalSettings.h"
#include "ui/rules/EditingChord.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <limits>
#include <new>

namespace pelmora {

namespace {

long double ReadText(const QString &text)
{
    return NumericText::Read(text, RegionalSettings::Current().Decimal);
}

QString FormatValue(long double value)
{
    return NumericText::Format(value, RegionalSettings::Current().Thousands);
}

// Focus changes that leave the field the window's current control.
bool IsPassing(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

} // namespace

NumericEdit::NumericEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No length limit: any text may be pasted, and is read when the field is left.
    setMaxLength(std::numeric_limits<int>::max());
    // An input method would commit its text past the key filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // An answer given to a move that then did not come holds only for the text it was given for.
    connect(this, &QLineEdit::textEdited, this, [this] { m_Focus.TextEdited(); });
}

long double NumericEdit::Value()
{
    if (text().isEmpty()) {
        setText(FormatValue(m_Min));
        return m_Min;
    }
    return ReadText(text());
}

void NumericEdit::setValue(long double value)
{
    if (value != ReadText(text()))
        setText(FormatValue(value));
}

void NumericEdit::TakeFocusBack()
{
    m_Focus.TakeFocusBack();
    const bool hadFocus = hasFocus();
    if (!hadFocus)
        setFocus(Qt::OtherFocusReason); // its focus-in enters the field
    if (hadFocus) {
        Enter(false);
    } else if (!hasFocus()) {
        // In a window that is not active: the window's focus, to be given back on activation.
        m_Focus.EnteredWithoutFocus();
        Enter(false);
    }
}

bool NumericEdit::LeaveFocus()
{
    return RunExit(true);
}

void NumericEdit::keyPressEvent(QKeyEvent *event)
{
    // Enter is a rejected character: it neither moves the focus nor reaches a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        Reject();
        return;
    }
    const QString typed = event->text();
    // Keys that type nothing (arrows, Home, Delete) and editing commands reach the field as
    // they are; everything a key types is filtered, whatever modifiers are held.
    if (typed.isEmpty() || event->key() == Qt::Key_Delete ||
        pelmora::IsEditingChord(event->modifiers(), typed)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QList<uint> characters = typed.toUcs4();
    if (characters.size() == 1 && Admits(characters.front())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    TypeCharacters(typed);
}

void NumericEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Input methods are off for the field; should one commit text all the same, it is typed.
    event->accept();
    if (!event->commitString().isEmpty())
        TypeCharacters(event->commitString());
}

void NumericEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (m_Focus.FocusIn(IsPassing(reason)) == FieldFocus::Action::Enter)
        Enter(reason == Qt::MouseFocusReason);
}

void NumericEdit::focusOutEvent(QFocusEvent *event)
{
    if (!m_Focus.HandlesFocusOut())
        return;
    QLineEdit::focusOutEvent(event);
    // Qt moving the focus off a hidden or disabled field, into another window or nowhere, or
    // a closing window, is no move to another control.
    const QWidget *next = QApplication::focusWidget();
    const bool movesToControl =
        next && next->window() == window() && window()->isVisible() && isVisible() && isEnabled();
    // A move nobody asked the field about first (a programmatic one, a shortcut): the exit
    // runs now, and a refusal takes the focus back before the other control is entered.
    if (m_Focus.FocusOut(IsPassing(event->reason()), movesToControl) == FieldFocus::Action::Exit)
        RunExit(false);
}

void NumericEdit::Enter(bool byMouse)
{
    const QString shown = FormatValue(ReadText(text()));
    if (shown != text())
        setText(shown);
    if (!byMouse)
        selectAll();
}

bool NumericEdit::RunExit(bool asked)
{
    // Still busy with an earlier exit (its box is open): no move meanwhile.
    if (!m_Focus.BeginExit())
        return false;
    try {
        ApplyRange();
        emit Exit();
    } catch (...) {
        m_Focus.EndExit(false);
        throw;
    }
    if (m_Focus.EndExit(asked))
        return true;
    // The handler's box took the activation; on a display without a window manager nothing
    // gives it back, and the focus would land nowhere.
    QWidget *top = window();
    if (top->isVisible() && !top->isActiveWindow() && !QApplication::activeModalWidget())
        top->activateWindow();
    return false;
}

void NumericEdit::ApplyRange()
{
    long double checked = m_Min;
    try {
        const long double read = ReadText(text());
        // Below Min, and anything that does not compare, becomes Min.
        checked = read > m_Max ? m_Max : read >= m_Min ? read : m_Min;
    } catch (const std::bad_alloc &) {
        // Reading copies the digits; with no memory for them (a pasted text far too long) the
        // field takes Min, and so refuses. Anything else propagates.
    }
    const QString shown = FormatValue(checked);
    if (shown != text())
        setText(shown);
}

void NumericEdit::TypeCharacters(const QString &typed)
{
    const QList<uint> characters = typed.toUcs4();
    for (const uint character : characters) {
        if (!Admits(character)) {
            Reject();
            continue;
        }
        // Admitted printable characters are digits and signs; control characters in a
        // string of several do nothing.
        if (character >= 32)
            insert(QString(QChar(static_cast<char16_t>(character))));
    }
}

bool NumericEdit::Admits(char32_t typed) const
{
    const bool selected = hasSelectedText();
    const qsizetype start = selected ? selectionStart() : cursorPosition();
    const qsizetype length = selected ? selectionLength() : 0;
    return NumericText::IsAdmitted(text(), start, length, typed);
}

void NumericEdit::Reject()
{
    QApplication::beep();
    emit CharacterRejected();
}

} // namespace pelmora
