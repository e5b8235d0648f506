#include "ui/DescriptionExtras.h"

#include "ui/shell/PelmoraIcon.h"

#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPoint>
#include <QVariant>
#include <QWidget>

namespace pelmora {

namespace {

constexpr char kPixelFontSize[] = "pixelFontSize";
constexpr char kWindowPosition[] = "windowPosition";

void ApplyPixelFontSize(QWidget &widget)
{
    const QVariant pixels = widget.property(kPixelFontSize);
    QFont font = widget.font();
    // Most controls already have the size from the application's font: leave their text be.
    if (!pixels.isValid() || font.pixelSize() == pixels.toInt())
        return;
    font.setPixelSize(pixels.toInt());
    widget.setFont(font);
}

} // namespace

void ApplyDescriptionExtras(QWidget &form)
{
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    form.setPalette(palette);

    // The window first, so that the controls without a size of their own follow it.
    ApplyPixelFontSize(form);
    for (QWidget *widget : form.findChildren<QWidget *>())
        ApplyPixelFontSize(*widget);

    // A label's size is its caption's, trailing blanks included.
    for (QLabel *label : form.findChildren<QLabel *>())
        label->resize(label->sizeHint());

    if (const QVariant position = form.property(kWindowPosition); position.isValid())
        form.move(position.toPoint());
    form.setWindowIcon(PelmoraIcon());
}

} // namespace pelmora
