/*
 * Insets each end by kInset; a 100 by 20 box gives (10,10)-(90,10).
 */
#include "ui/rules/LineRuleGeometry.h"

namespace pelmora {

namespace {
constexpr int kInset = 10;
} // namespace

QLine LineRuleSegment(QSize box)
{
    return {kInset, kInset, box.width() - kInset, box.height() - kInset};
}

} // namespace pelmora
