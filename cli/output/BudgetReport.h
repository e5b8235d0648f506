#pragma once

#include "calc/LaserBudget.h"
#include "cli/output/RowWriter.h"

#include <QChar>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace pelmora {

// One calculation's budget of --max-power and --efficiency: its columns after the watts, and
// its rows and lines in the text report.
class BudgetReport
{
    Q_DECLARE_TR_FUNCTIONS(BudgetReport)

public:
    // max_power_*_w, within_max_*, shortfall_*_w, most_lumens, first_limit, efficiency_*,
    // electrical_*_w, electrical_w, heat_w: from RowValues::Limits, empty without it.
    static void AppendColumns(std::vector<Column> &columns);
    // Rows of the primaries' table: a label and the three cells.
    static QList<QStringList> Rows(const pelmora::LaserBudget &budget, QChar decimalSeparator);
    // The most lumens and the totals, one line each.
    static QString Lines(const pelmora::LaserBudget &budget, QChar decimalSeparator);
};

} // namespace pelmora
