#pragma once

#include "tests/ui/UiTestFixture.h"
#include "ui/controls/FocusGuard.h"
#include "ui/controls/NumericEdit.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QWidget>

#include <cmath>
#include <cstdint>

namespace pelmora {

// A window standing in for the program's: three wavelength fields, a list, a plain field and two
// buttons. A field's exit handler refuses when the test has said so (Refuses), giving the
// stored number back and taking the focus back, with a box unless told otherwise; otherwise it
// stores the field's whole number. Which values the program itself refuses is no concern here.
// It counts what the tests look for: focus events per control, exit handler runs, clicks.
class EntryTestWindow : public QWidget
{
public:
    EntryTestWindow()
    {
        setWindowTitle(QStringLiteral("Entry test"));
        resize(320, 150);
        red = AddField(10, 635);
        green = AddField(70, 532);
        blue = AddField(130, 457);
        list = new QComboBox(this);
        list->setEditable(true);
        list->addItems({QStringLiteral("D65"), QStringLiteral("D93"), QStringLiteral("D55")});
        list->setGeometry(10, 40, 80, 24);
        plain = new QLineEdit(QStringLiteral("1.000000"), this);
        plain->setGeometry(100, 40, 90, 24);
        calculate = new QPushButton(QStringLiteral("Calculate"), this);
        calculate->setGeometry(10, 80, 90, 32);
        quit = new QPushButton(QStringLiteral("Quit"), this);
        quit->setGeometry(110, 80, 90, 32);

        stored = {{red, 635}, {green, 532}, {blue, 457}};
        for (NumericEdit *field : {red, green, blue})
            connect(field, &NumericEdit::Exit, this, [this, field] { ExitHandler(field); });
        connect(calculate, &QPushButton::clicked, this, [this] { calculatedWith << stored[red]; });
        connect(quit, &QPushButton::clicked, this, &QWidget::close);
        for (QWidget *control : Controls())
            control->installEventFilter(&events);
    }

    QList<QWidget *> Controls() const { return {red, green, blue, list, plain, calculate, quit}; }

    void ResetCounts()
    {
        events.Reset();
        exits.clear();
        calculatedWith.clear();
    }

    NumericEdit *red = nullptr;
    NumericEdit *green = nullptr;
    NumericEdit *blue = nullptr;
    QComboBox *list = nullptr;
    QLineEdit *plain = nullptr;
    QPushButton *calculate = nullptr;
    QPushButton *quit = nullptr;

    QHash<NumericEdit *, int> stored;
    // The fields whose exit handler refuses.
    QSet<NumericEdit *> refuses;
    EventCounter events;
    QHash<NumericEdit *, int> exits;
    // The red wavelength each Calculate click found stored.
    QList<int> calculatedWith;
    // The refused field's text while its box was open.
    QString textWhileBoxOpen;
    bool refusalShowsBox = true;

protected:
    bool focusNextPrevChild(bool next) override
    {
        if (FocusGuard::RefusesTabMove(this))
            return true;
        return QWidget::focusNextPrevChild(next);
    }

private:
    // A range wide enough that leaving clamps nothing the tests type.
    NumericEdit *AddField(int left, double value)
    {
        auto *field = new NumericEdit(this);
        field->setMin(-100000);
        field->setMax(100000);
        field->setValue(value);
        field->setGeometry(left, 10, 50, 24);
        return field;
    }

    void ExitHandler(NumericEdit *field)
    {
        ++exits[field];
        if (refuses.contains(field)) {
            field->setValue(stored[field]);
            field->TakeFocusBack();
            textWhileBoxOpen = field->text();
            if (!refusalShowsBox)
                return;
            QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                            QStringLiteral("refused"), QMessageBox::Ok, this);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            box.exec();
            return;
        }
        stored[field] = static_cast<std::int32_t>(std::trunc(field->Value()));
    }
};

} // namespace pelmora
