#pragma once

#include "calc/LaserBudget.h"

#include <QChar>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

namespace pelmora {

// One calculation's budget of --max-power and --efficiency in the text report: its rows and
// lines (its columns are those of BudgetFigure, in cli/output/Columns).
class BudgetReport
{
    Q_DECLARE_TR_FUNCTIONS(BudgetReport)

public:
    // Rows of the primaries' table: a label and the three cells.
    static QList<QStringList> Rows(const pelmora::LaserBudget &budget, QChar decimalSeparator);
    // The most lumens and the totals, one line each.
    static QString Lines(const pelmora::LaserBudget &budget, QChar decimalSeparator);
};

} // namespace pelmora
