/*
 * Checks the names given to --columns against a mode's accepted names and, on the first fault,
 * builds a one-line translated refusal.
 */
#include "cli/output/ColumnChoice.h"

#include <QStringList>

#include <algorithm>

namespace pelmora {

QString ColumnChoice::Refusal(const QString &argument, const std::vector<std::string> &accepted,
                              const std::vector<std::string> &asked)
{
    QStringList names;
    for (const std::string &name : accepted)
        names << QString::fromStdString(name);
    const QString list = names.join(u',');
    // Names are checked in the order given, and the first fault decides: for red,foo,red the
    // refusal names foo, not the repeated red.
    for (auto name = asked.begin(); name != asked.end(); ++name) {
        if (std::find(accepted.begin(), accepted.end(), *name) == accepted.end()) {
            return tr("--columns '%1': no column %2 here; accepted: names parted by commas, "
                      "each once, of %3")
                .arg(argument, QString::fromStdString(*name), list);
        }
        // Searching only the names before this one finds a repeat at its second occurrence, so
        // red,red is refused there.
        if (std::find(asked.begin(), name, *name) != name) {
            return tr("--columns '%1': %2 given twice; accepted: names parted by commas, each "
                      "once, of %3")
                .arg(argument, QString::fromStdString(*name), list);
        }
    }
    return {};
}

} // namespace pelmora
