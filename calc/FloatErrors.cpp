#include "calc/FloatErrors.h"

namespace pelmora::checked {

void RaiseFor(double result)
{
    // Operands are always finite here, so an infinite result can only be an overflow
    // and a NaN only an invalid operation such as infinity minus infinity.
    if (std::isnan(result))
        throw EInvalidOp();
    throw EOverflow();
}

} // namespace pelmora::checked
