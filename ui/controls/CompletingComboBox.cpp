#include "ui/controls/CompletingComboBox.h"

#include "ui/rules/EditingChord.h"
#include "ui/rules/ItemLookup.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <algorithm>

namespace pelmora {

namespace {

// Rows of the opened list at a fixed height.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_Height(height)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_Height};
    }

private:
    int m_Height;
};

} // namespace

CompletingComboBox::CompletingComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // Qt's completer would keep the typed case and raise nothing; the look-up is ours.
    setCompleter(nullptr);
    // Enter must not add the typed text to the items.
    setInsertPolicy(QComboBox::NoInsert);
    // Qt makes an item current when editing ends (Enter, or leaving the list) on a text that
    // matches it, and reports that as activated. Only a pick, an arrow key, the wheel or a
    // completed character chooses here: a pasted or otherwise edited text chooses nothing.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, &QComboBox::activated, this, &CompletingComboBox::Click);
}

void CompletingComboBox::setItemHeight(int height)
{
    m_ItemHeight = height;
    setItemDelegate(new FixedHeightDelegate(height, this));
}

QStringList CompletingComboBox::Items() const
{
    QStringList items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

bool CompletingComboBox::Complete(const QString &text)
{
    const qsizetype found = pelmora::FindItemStartingWith(Items(), text);
    if (found < 0)
        return false;
    const int index = static_cast<int>(found);
    setCurrentIndex(index);
    const QString item = itemText(index);
    QLineEdit *edit = lineEdit();
    edit->setText(item);
    edit->setSelection(static_cast<int>(item.size()), -static_cast<int>(item.size() - text.size()));
    emit Click();
    return true;
}

void CompletingComboBox::keyPressEvent(QKeyEvent *event)
{
    QLineEdit *edit = lineEdit();
    const QString typed = event->text();
    const bool isCharacter = !typed.isEmpty() && typed.front().isPrint() &&
                             !pelmora::IsEditingChord(event->modifiers(), typed);
    const bool isBackspace =
        event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier;

    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter neither completes nor chooses; the window has no default button either.
        event->ignore();
        return;
    }
    if (!m_AutoComplete || !edit || (!isCharacter && !isBackspace)) {
        QComboBox::keyPressEvent(event);
        return;
    }

    const QString text = edit->text();
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
    QString candidate;
    int caret = 0;
    if (isCharacter) {
        // The text the part would hold: the highlighted characters replaced by the typed one.
        candidate = text.left(start) + typed + text.mid(end);
        caret = start + static_cast<int>(typed.size());
    } else if (edit->hasSelectedText() && end == text.size()) {
        // The highlighted rest is what completion added: Backspace shortens what was typed.
        candidate = text.left(std::max(start - 1, 0));
        caret = static_cast<int>(candidate.size());
    } else if (edit->hasSelectedText()) {
        candidate = text.left(start) + text.mid(end);
        caret = start;
    } else {
        candidate = text.left(std::max(start - 1, 0)) + text.mid(start);
        caret = std::max(start - 1, 0);
    }

    if (Complete(candidate)) {
        event->accept();
        return;
    }
    if (isCharacter) {
        // Begins no item: the character goes in as typed, and nothing is chosen.
        QComboBox::keyPressEvent(event);
        return;
    }
    edit->setText(candidate);
    edit->setCursorPosition(caret);
    event->accept();
}

} // namespace pelmora
