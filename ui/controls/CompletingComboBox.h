#pragma once

#include <QComboBox>
#include <QStringList>

namespace pelmora {

// An editable drop-down list that completes what is typed into its text part. A typed
// character or a Backspace looks the resulting text up among the items: the first item
// that begins with it, in any case, becomes current and is shown in full with the untyped
// rest highlighted, and Click() is raised. A text that begins no item is simply kept, and
// nothing is raised. Picking an item in the opened list, and the arrow keys or the wheel
// while it is closed, raise Click() too.
class CompletingComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList Values READ Values WRITE setValues)
    Q_PROPERTY(bool AutoComplete READ AutoComplete WRITE setAutoComplete)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)

public:
    explicit CompletingComboBox(QWidget *parent = nullptr);

    // One value per item, kept for the window description; the choice is taken by index.
    QStringList Values() const { return m_Values; }
    void setValues(const QStringList &values) { m_Values = values; }

    bool AutoComplete() const { return m_AutoComplete; }
    void setAutoComplete(bool on) { m_AutoComplete = on; }

    // The height of a row of the opened list, in pixels.
    int ItemHeight() const { return m_ItemHeight; }
    void setItemHeight(int height);

signals:
    void Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Shows the first item that begins with text, highlighting the rest; false if none does.
    bool Complete(const QString &text);
    QStringList Items() const;

    QStringList m_Values;
    bool m_AutoComplete = true;
    int m_ItemHeight = 0;
};

} // namespace pelmora
