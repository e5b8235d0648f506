#pragma once

#include "cli/arguments/DesignRequest.h"
#include "cli/commands/CalculationReport.h"
#include "document/DesignDocument.h"

#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <variant>

namespace pelmora::shelltest {

// What pelmora-calc writes for a design, straight from the document part's request and the
// calculation's report, without the designer in between.
inline QByteArray CalculatorOutput(const DesignDocument &design, const QString &folder,
                                   OutputFormat format)
{
    const auto request = RequestOfDesign(design, folder, format);
    if (std::holds_alternative<DesignRefusal>(request))
        return {};
    return QByteArray::fromStdString(
        ReportCalculation(std::get<CalculationRequest>(request)).Output);
}

// The widgets under root whose accessible name is name.
template <typename Widget = QWidget> QList<Widget *> Named(QWidget *root, const QString &name)
{
    QList<Widget *> found;
    for (Widget *widget : root->findChildren<Widget *>())
        if (widget->accessibleName() == name)
            found.append(widget);
    return found;
}

// The one widget of that name, or null (and a failed check where there is not exactly one).
template <typename Widget = QWidget> Widget *One(QWidget *root, const QString &name)
{
    const QList<Widget *> found = Named<Widget>(root, name);
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace pelmora::shelltest
