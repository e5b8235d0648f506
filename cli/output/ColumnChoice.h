#pragma once

#include <QCoreApplication>
#include <QString>

#include <string>
#include <vector>

namespace pelmora {

// What --columns may pick: the names of a mode's column table, each at most once.
class ColumnChoice
{
    Q_DECLARE_TR_FUNCTIONS(ColumnChoice)

public:
    // Empty where every name asked is one of accepted and none is asked twice; else the
    // one-line refusal naming the first name at fault and listing the accepted ones.
    // argument: --columns as given.
    static QString Refusal(const QString &argument, const std::vector<std::string> &accepted,
                           const std::vector<std::string> &asked);
};

} // namespace pelmora
