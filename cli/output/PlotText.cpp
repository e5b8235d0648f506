/*
 * Builds the translated texts that a --plot diagram shows and bundles them with the design and its
 * evaluation into a PlotRequest. Request calls WhiteLabel, ReferenceLegends (which formats each
 * share through Share), NearestLabel and ReferencesNote in turn.
 */
#include "cli/output/PlotText.h"

#include <algorithm>
#include <cmath>

namespace pelmora {

namespace {

constexpr int kFewestDecimals = 4;
constexpr int kMostDecimals = 6;

QString Coordinate(double value)
{
    QString text = QString::number(value, 'f', kMostDecimals);
    const qsizetype point = text.indexOf(u'.');
    // Trailing zeros are dropped, but at least four decimals stay: 0.312700 becomes 0.3127, while
    // 0.312745 keeps all six. The point >= 0 test stops the loop when the text has no decimal
    // point.
    while (point >= 0 && text.size() > point + 1 + kFewestDecimals && text.endsWith(u'0'))
        text.chop(1);
    return text;
}

} // namespace

QString PlotText::WhiteLabel(const QString &name, double x, double y)
{
    if (!name.isEmpty())
        return name;
    return tr("x %1, y %2").arg(Coordinate(x), Coordinate(y));
}

QString PlotText::Share(double share)
{
    // Tenths of a percent, rounded half up. For example, 0.9996 * 1000 + 0.5 floors to 1000, which
    // the cap brings down to 999, so the share shows 99.9. Only a share of 1 or more can read
    // 100.0.
    double tenths = std::floor(share * 1000.0 + 0.5);
    if (share < 1.0)
        tenths = std::min(tenths, 999.0);
    return QString::number(tenths / 10.0, 'f', 1);
}

QStringList PlotText::ReferenceLegends(const GamutCoverage &coverage)
{
    QStringList legends;
    for (std::size_t k = 0; k < ReferenceGamuts.size(); ++k) {
        legends << tr("%1, %2 % covered in xy")
                       .arg(QString::fromUtf8(ReferenceGamuts[k].Name),
                            Share(coverage.ReferenceXY[k].Share));
    }
    return legends;
}

QString PlotText::NearestLabel()
{
    return tr("nearest");
}

QString PlotText::ReferencesNote()
{
    return tr("references in CIE 1931 x, y");
}

PlotRequest PlotText::Request(const Design &design, const Evaluation &evaluation,
                              const QString &whiteName)
{
    PlotRequest request;
    request.Evaluated = &design;
    request.Figures = &evaluation;
    request.WhiteName = WhiteLabel(whiteName, design.White.X, design.White.Y);
    // A design without coverage gets a default-constructed GamutCoverage, whose shares the legends
    // then show.
    request.ReferenceLegends = ReferenceLegends(evaluation.Coverage.value_or(GamutCoverage{}));
    request.NearestLabel = NearestLabel();
    request.ReferencesNote = ReferencesNote();
    return request;
}

} // namespace pelmora
