/*
 * Turns command-line text into checked values: a primary's wavelength or wavelength range, white
 * points, a luminous flux and a plot size. Each reader either returns the value or calls Refuse,
 * which throws a UsageError naming the argument, quoting the text and giving the problem and what
 * is accepted. Wavelengths pass WholeNumber's syntax check first, then Qt's integer parse and the
 * primary's accepted range.
 */
#include "cli/ArgumentRules.h"

#include "cli/UsageError.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace pelmora {

// The accepted wavelengths of a primary, as the messages say them.
QString ArgumentRules::AcceptedWavelengths(const Primary &primary)
{
    return tr("a whole number from %1 to %2")
        .arg(primary.Accepted.First)
        .arg(primary.Accepted.Last);
}

void ArgumentRules::Refuse(const QString &argument, const QString &text, const QString &problem,
                           const QString &accepted)
{
    // Refuse always throws, so code after a Refuse call runs only for accepted input, as
    // Wavelength's *value does.
    throw UsageError(tr("%1 '%2': %3; accepted: %4").arg(argument, text, problem, accepted));
}

namespace {

// A sign or none, then ASCII digits, and at most a line end after them (as a pattern's end
// of subject allows); checked by hand, for the regular expression engine's set-up costs more
// than a whole calculation.
bool WholeNumber(const QString &text)
{
    // One trailing newline is ignored: "532\n" passes, while "532\n\n" and " 532" fail on a
    // non-digit.
    qsizetype end = text.size();
    if (end > 0 && text[end - 1] == u'\n')
        --end;
    // Empty text or a lone sign leaves no digits and fails.
    qsizetype i = end > 0 && (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    if (i == end)
        return false;
    for (; i < end; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

} // namespace

// A whole number in the primary's range, or the reason it is not one.
std::optional<std::int32_t> ArgumentRules::ReadWavelength(const QString &text,
                                                          const Primary &primary, QString &problem)
{
    if (!WholeNumber(text)) {
        problem = tr("not a whole number");
        return std::nullopt;
    }
    bool ok = false;
    // WholeNumber admits digits of any length; a value too large for qlonglong fails the parse and
    // is reported as out of range.
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || !primary.Accepted.Contains(value)) {
        problem = tr("out of range");
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t ArgumentRules::Wavelength(const QString &text, const Primary &primary)
{
    QString problem;
    const std::optional<std::int32_t> value = ReadWavelength(text, primary, problem);
    if (!value)
        Refuse(QString::fromLatin1(primary.Name), text, problem, AcceptedWavelengths(primary));
    return *value;
}

WavelengthRange ArgumentRules::Range(const QString &text, const Primary &primary)
{
    const QString argument = QString::fromLatin1(primary.Name);
    const QString accepted = tr("FIRST-LAST or one wavelength, each %1, FIRST not above LAST")
                                 .arg(AcceptedWavelengths(primary));
    // The separator is the first '-' after the first character, which may be a sign.
    const qsizetype dash = text.indexOf(u'-', 1);
    const QString firstText = dash < 0 ? text : text.left(dash);
    const QString lastText = dash < 0 ? text : text.mid(dash + 1);
    QString problem;
    const std::optional<std::int32_t> first = ReadWavelength(firstText, primary, problem);
    // last is read only after first succeeds, so problem holds the first failure.
    const std::optional<std::int32_t> last =
        first ? ReadWavelength(lastText, primary, problem) : std::nullopt;
    if (!first || !last)
        Refuse(argument, text, problem, accepted);
    // A single wavelength gives equal ends and passes; only a reversed range is refused.
    if (*first > *last)
        Refuse(argument, text, tr("FIRST is above LAST"), accepted);
    return {*first, *last};
}

QList<White> ArgumentRules::Whites(const QString &text, bool allowAll)
{
    QList<White> whites;
    // "all", in any case, only where allowed, and it yields every preset in the presets' order.
    if (allowAll && text.compare(u"all"_s, Qt::CaseInsensitive) == 0) {
        for (const pelmora::WhitePointPreset &preset : pelmora::WhitePointPresets)
            whites.append({QString::fromLatin1(preset.Name), pelmora::WhitePointOf(preset)});
        return whites;
    }
    // A preset name matches in any case and yields that one white under its own name.
    for (const pelmora::WhitePointPreset &preset : pelmora::WhitePointPresets) {
        if (text.compare(QLatin1StringView(preset.Name), Qt::CaseInsensitive) == 0)
            return {{QString::fromLatin1(preset.Name), pelmora::WhitePointOf(preset)}};
    }

    const QString accepted = allowAll ? tr("D65, D93, D55, D73, D85, all, or x,y with x > 0, y > 0 "
                                           "and x + y < 1")
                                      : tr("D65, D93, D55, D73, D85, or x,y with x > 0, y > 0 and "
                                           "x + y < 1");
    // Anything else must be exactly two comma-separated parts, each trimmed, so "0.31, 0.33"
    // passes.
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        Refuse(u"--white"_s, text, tr("not a preset nor x,y"), accepted);
    bool okX = false;
    bool okY = false;
    const double x = parts[0].trimmed().toDouble(&okX);
    const double y = parts[1].trimmed().toDouble(&okY);
    // Non-finite values are refused as well as ones that fail to parse.
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
        Refuse(u"--white"_s, text, tr("x and y must be numbers"), accepted);
    // The white point's z is 1 - y - x, as for the presets; it must stay above zero.
    if (!(x > 0.0 && y > 0.0 && x + y < 1.0))
        Refuse(u"--white"_s, text, tr("not a chromaticity"), accepted);
    // A white given as x, y carries an empty name.
    return {{QString(), {x, y, (1.0 - y) - x}}};
}

double ArgumentRules::Lumens(const QString &text)
{
    bool ok = false;
    const double lumens = text.toDouble(&ok);
    // The negated comparison refuses zero and negative flux alike.
    if (!ok || !std::isfinite(lumens) || !(lumens > 0.0))
        Refuse(u"--lumens"_s, text, tr("not a number above 0"),
               tr("a luminous flux in lumens, above 0"));
    return lumens;
}

QSize ArgumentRules::PlotSize(const QString &text)
{
    constexpr int kSmallest = 100;
    constexpr int kLargest = 10000;
    // Compiled once and shared across calls; at most six digits a side keeps toInt from
    // overflowing. A failed match gives 0 × 0, which the range check refuses: "800x600" passes,
    // "50x600" and "800X600" do not.
    static const QRegularExpression pattern(u"^([0-9]{1,6})x([0-9]{1,6})$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (width < kSmallest || width > kLargest || height < kSmallest || height > kLargest)
        Refuse(u"--size"_s, text, tr("not a size"),
               tr("WIDTHxHEIGHT in pixels, each from %1 to %2").arg(kSmallest).arg(kLargest));
    return {width, height};
}

} // namespace pelmora
