/*
 * Turns a calculation's failures and outcomes into what a row's status and error columns show.
 * FailureText joins the core's message to a cause sentence chosen by Failure::At, either
 * translated or in English. StatusOf picks the row's status word from its solution and power
 * budget.
 */
#include "cli/output/RowValues.h"

#include "cli/Translations.h"

#include <QCoreApplication>
#include <QString>

#include <charconv>

using namespace Qt::StringLiterals;

namespace pelmora {

// With a comma as the decimal separator, the pair is joined by a semicolon, so the separator
// cannot be read as part of a number.
QString CoordinatePairText(QChar decimalSeparator)
{
    return decimalSeparator == u',' ? u"x;y"_s : u"x,y"_s;
}

namespace {

// The context of the failures' texts in the translations.
constexpr const char *kFailureContext = "Failure";

// Six significant digits, as the watts and lumens print.
QString Significant(double value)
{
    std::array<char, 32> buffer{};
    // The general format with precision 6 keeps at most six significant digits, so 683.0021 prints
    // as 683.002. Thirty-two characters are enough for any double at that precision.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, 6);
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

} // namespace

QString FailureText(const Failure &failure, bool translated)
{
    using Cause = Failure::Cause;
    // The English source texts when not translated: tr() finds no translation for them.
    const auto text = [translated](const char *source) {
        return translated ? QCoreApplication::translate(kFailureContext, source)
                          : QString::fromUtf8(source);
    };
    // QT_TRANSLATE_NOOP only marks the colour names under the Failure context; text() translates
    // them at run time, and only when translated is true.
    static constexpr std::array<const char *, 3> primaries = {QT_TRANSLATE_NOOP("Failure", "red"),
                                                              QT_TRANSLATE_NOOP("Failure", "green"),
                                                              QT_TRANSLATE_NOOP("Failure", "blue")};
    const int index = failure.Primary;
    // A Primary outside 0..2 leaves the primary's name empty in the sentence.
    const QString primary =
        index >= 0 && index < 3 ? text(primaries[static_cast<std::size_t>(index)]) : QString();
    QString cause;
    switch (failure.At) {
    case Cause::Invert:
        cause = text(QT_TRANSLATE_NOOP(
            "Failure", "the primaries' chromaticities, which have no finite inverse"));
        break;
    case Cause::Mix:
        cause =
            text(QT_TRANSLATE_NOOP("Failure", "the white point's luminance from the primaries"));
        break;
    case Cause::Efficiency:
        // An efficiency of exactly 0 gets its own sentence. Any other value is printed with six
        // significant digits.
        cause =
            failure.Efficiency == 0.0
                ? text(QT_TRANSLATE_NOOP("Failure",
                                         "the %1 primary at %2 nm, whose luminous efficiency is 0"))
                      .arg(primary)
                      .arg(failure.Wavelength)
                : text(QT_TRANSLATE_NOOP("Failure",
                                         "the %1 primary at %2 nm, whose luminous efficiency %3 is "
                                         "too small"))
                      .arg(primary)
                      .arg(failure.Wavelength)
                      .arg(Significant(failure.Efficiency));
        break;
    case Cause::Scale:
        cause = text(QT_TRANSLATE_NOOP(
                         "Failure", "the powers over the %1 primary's, the smallest, which is 0 or "
                                    "too small (the white lies on the triangle's edge)"))
                    .arg(primary);
        break;
    case Cause::Sources:
        cause = text(QT_TRANSLATE_NOOP("Failure", "its emitters under the chosen observer"));
        break;
    case Cause::Powers:
        cause = text(QT_TRANSLATE_NOOP("Failure", "the optical powers for %1 lm"))
                    .arg(Significant(failure.Lumens));
        break;
    }
    const QString core = QString::fromStdString(failure.Message);
    // The core's message comes first, translated through Translations::CalculationError only when
    // translated is true. The cause follows after a colon, and the whole ends with a full stop.
    return text(QT_TRANSLATE_NOOP("Failure", "%1: %2."))
        .arg(translated ? Translations::CalculationError(failure.Core, core) : core, cause);
}

RowStatus StatusOf(const Solution &solution, const PowerBudget *budget)
{
    // The order decides which outcome wins. A failed solution is an error before it can be
    // outside, and a budget's failure counts only once the solution has solved inside. Failed
    // points into the solution or the budget, so both must outlive the returned status.
    if (solution.Failed)
        return {"error", &*solution.Failed};
    if (solution.Outside())
        return {"outside", nullptr};
    if (budget && budget->Failed)
        return {"error", &*budget->Failed};
    return {"ok", nullptr};
}

} // namespace pelmora
