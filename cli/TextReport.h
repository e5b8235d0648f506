#pragma once

#include "cli/ArgumentRules.h"
#include "cli/Calculation.h"
#include "cli/RowWriter.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <cstdint>

namespace pelmora {

// One calculation for people: the chromaticity grid and the power ratios as the window
// shows them, what the white point is, a power budget when asked for, and the coverage.
class TextReport
{
    Q_DECLARE_TR_FUNCTIONS(TextReport)

public:
    static QString Text(const Calculation &calculation,
                        const std::array<std::int32_t, 3> &wavelengths, const White &white,
                        const Solution &solution, const PowerBudget *budget,
                        QChar decimalSeparator);
};

} // namespace pelmora
