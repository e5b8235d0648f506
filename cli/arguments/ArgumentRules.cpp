/*
 * Turns command-line argument texts into checked values: wavelengths and ranges, emitter lists,
 * white points, drifts, observer, line shape, output format, lumens, step and plot size. Each
 * reader either returns a value or calls Refuse, which throws UsageError with "argument 'text':
 * problem; accepted: ...". Callers therefore get a value or an exception, never an error code.
 * Numbers take the full stop or the regional decimal separator from RegionalSettings. Whole
 * numbers and ranges are checked by small hand-written scanners before conversion.
 * CheckObserverHolds, CheckDriftHolds and CheckSweptDriftHolds need values already read: sources
 * from Sources, and the observer from ObserverOption.
 */
#include "cli/arguments/ArgumentRules.h"

#include "calc/CommandLineWhitePoints.h"
#include "calc/Gamut.h"
#include "cli/SpectrumText.h"
#include "cli/arguments/UsageError.h"
#include "cli/output/CellLayout.h"
#include "text/RegionalSettings.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace pelmora {

QString ArgumentRules::AcceptedWavelengths(const PrimaryArgument &primary)
{
    // For a primary accepting 400 to 500, this reads "a whole number from 400 to 500".
    return tr("a whole number from %1 to %2")
        .arg(primary.Accepted.First)
        .arg(primary.Accepted.Last);
}

QChar ArgumentRules::DecimalSeparator()
{
    // Read anew on each call, so ReadNumber, the coordinate help text and the white-point messages
    // always follow the same setting.
    return pelmora::RegionalSettings::Current().Decimal;
}

QString ArgumentRules::CoordinatePair()
{
    return CoordinatePairText(DecimalSeparator());
}

QString ArgumentRules::Coordinate(double value)
{
    return FormatNumber(value, NumberStyle::NeverZero, DecimalSeparator());
}

QList<White> ArgumentRules::Presets()
{
    // Regular presets come first, then the command-line-only ones. This order decides which preset
    // a name matches first in Whites, and the order of names in AcceptedWhites and of --white all.
    QList<White> whites;
    for (const pelmora::WhitePointPreset &preset : pelmora::WhitePointPresets)
        whites.append({QString::fromLatin1(preset.Name), pelmora::WhitePointOf(preset),
                       preset.Daylight, pelmora::WhiteSpectrumOf(preset)});
    for (const pelmora::WhitePointPreset &preset : pelmora::CommandLineWhitePointPresets)
        whites.append({QString::fromLatin1(preset.Name), pelmora::WhitePointOf(preset),
                       preset.Daylight, pelmora::WhiteSpectrumOf(preset)});
    return whites;
}

QString ArgumentRules::AcceptedWhites(bool sweep)
{
    QStringList names;
    for (const White &white : Presets())
        names << white.Name;
    // "all" is listed only for a sweep, because Whites refuses it otherwise.
    if (sweep)
        names << u"all"_s;
    return tr("%1, or %2 inside the spectral locus (x > 0, y > 0, x + y < 1)")
        .arg(names.join(u", "_s), CoordinatePair());
}

void ArgumentRules::Refuse(const QString &argument, const QString &text, const QString &problem,
                           const QString &accepted)
{
    // Always throws. Callers rely on this to dereference optionals right after a refusal, and
    // Shape, ObserverOption and Format end with Refuse and no return.
    throw UsageError(tr("%1 '%2': %3; accepted: %4").arg(argument, text, problem, accepted));
}

namespace {

// A sign or none, then ASCII digits, and at most a line end after them (as a pattern's end
// of subject allows); checked by hand, for the regular expression engine's set-up costs more
// than a whole calculation.
bool WholeNumber(const QString &text)
{
    // For example, "+520" and "520\n" pass, while "", "-" and "52a" fail.
    qsizetype end = text.size();
    if (end > 0 && text[end - 1] == u'\n')
        --end;
    // A sign is allowed only in the first position. A lone sign leaves i at end, so it fails as
    // having no digits.
    qsizetype i = end > 0 && (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    if (i == end)
        return false;
    for (; i < end; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

// FIRST-LAST as a sweep takes it: two whole numbers, each with a sign or none, parted by '-',
// ASCII blanks (space, tab, line ends, vertical tab, form feed) allowed around each part.
bool LooksLikeRange(const QString &text)
{
    // For example, " 450 - 470 " and "-450--470" are ranges; "450" and "450-" are not.
    const qsizetype end = text.size();
    qsizetype i = 0;
    const auto blanks = [&] {
        // '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
        while (i < end && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
            ++i;
    };
    const auto number = [&] {
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        const qsizetype digits = i;
        while (i < end && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        // True only if at least one digit follows the optional sign.
        return i > digits;
    };
    blanks();
    if (!number())
        return false;
    blanks();
    if (i == end || text[i] != u'-')
        return false;
    ++i;
    blanks();
    if (!number())
        return false;
    blanks();
    return i == end;
}

} // namespace

// A whole number in the primary's range, or why it is not one.
ArgumentRules::WavelengthReading ArgumentRules::ReadWavelength(const QString &text,
                                                               const PrimaryArgument &primary)
{
    // Whole (the third field) tells Range whether the text was a whole number at all, so a
    // malformed end and an out-of-range end get different messages.
    const QString trimmed = text.trimmed();
    if (!WholeNumber(trimmed))
        return {std::nullopt, tr("not a whole number"), false};
    bool ok = false;
    // A digit string too long for qlonglong fails to convert. It is reported as out of range, with
    // Whole still true.
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || !primary.Accepted.Contains(value))
        return {std::nullopt, tr("out of range"), true};
    return {static_cast<std::int32_t>(value), QString(), true};
}

// A finite number with the full stop or the regional decimal separator, no group separators.
std::optional<double> ArgumentRules::ReadNumber(const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const QChar decimal = DecimalSeparator(); decimal != u'.')
        trimmed.replace(decimal, u'.');
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::int32_t ArgumentRules::Wavelength(const QString &text, const PrimaryArgument &primary)
{
    const WavelengthReading reading = ReadWavelength(text, primary);
    // A single wavelength that fails but looks like FIRST-LAST is told that ranges need --sweep,
    // instead of getting the generic problem.
    if (!reading.Value) {
        Refuse(QString::fromLatin1(primary.Name), text,
               LooksLikeRange(text) ? tr("a range, only with --sweep") : reading.Problem,
               AcceptedWavelengths(primary));
    }
    return *reading.Value;
}

QString ArgumentRules::AcceptedSources(const PrimaryArgument &primary)
{
    return tr("WAVELENGTH[/FWHM][:SHARE], or several joined by +: each wavelength a number "
              "from %1 to %2 nm, FWHM from 0 to %3 nm, SHARE above 0")
        .arg(primary.Accepted.First)
        .arg(primary.Accepted.Last)
        .arg(pelmora::kMaxFwhm);
}

pelmora::Primary ArgumentRules::Sources(const QString &text, const PrimaryArgument &primary)
{
    const QString argument = QString::fromLatin1(primary.Name);
    const QString accepted = AcceptedSources(primary);
    const QString trimmed = text.trimmed();
    // The range check runs on the whole text before splitting, so "450-470" is refused as a range
    // and never read as an emitter.
    if (LooksLikeRange(text))
        Refuse(argument, text, tr("a range, only with --sweep"), accepted);
    // '+' joins emitters: one before the first, after the last or beside another leaves an
    // emitter empty, never a sign.
    const QStringList parts = trimmed.split(u'+');
    pelmora::Primary emitters;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        // With one part, an empty text passes here and is refused below as not a number.
        if (parts.size() > 1 && part.trimmed().isEmpty())
            Refuse(argument, text, tr("emitter %1 is empty").arg(i + 1), accepted);
        // "emitter 2: " where there are several.
        const QString where =
            parts.size() > 1 ? tr("emitter %1 '%2': ").arg(i + 1).arg(part.trimmed()) : QString();
        // '@' marks a measured spectrum file. The rest of the part, with any :SHARE, goes to
        // MeasuredSource.
        if (part.trimmed().startsWith(u'@')) {
            emitters.push_back(MeasuredSource(text, part.trimmed().mid(1), where, primary));
            continue;
        }
        const qsizetype colon = part.indexOf(u':');
        const qsizetype slash = part.indexOf(u'/');
        // At most one ':' and one '/', and the width must come before the share. For example,
        // "520/30:2" is accepted and "520:2/30" is refused.
        if (part.count(u':') > 1 || part.count(u'/') > 1 || (colon >= 0 && slash > colon))
            Refuse(argument, text, where + tr("not WAVELENGTH[/FWHM][:SHARE]"), accepted);
        // The wavelength ends at the slash, else at the colon. With neither, -1 makes left() take
        // the whole part.
        const qsizetype wavelengthEnd = slash >= 0 ? slash : colon;
        const std::optional<double> wavelength = ReadNumber(part.left(wavelengthEnd));
        if (!wavelength) {
            // The message says "the wavelength" when the part has other fields or there are other
            // emitters.
            Refuse(argument, text,
                   where + (parts.size() > 1 || slash >= 0 || colon >= 0
                                ? tr("the wavelength is not a number")
                                : tr("not a number")),
                   accepted);
        }
        pelmora::Emitter emitter;
        emitter.Wavelength = *wavelength;
        if (slash >= 0) {
            // Takes the width between slash and colon, or up to the end. For "520/30:2", slash is
            // 3 and colon is 6, so mid(4, 2) gives "30".
            const std::optional<double> fwhm =
                ReadNumber(part.mid(slash + 1, colon >= 0 ? colon - slash - 1 : -1));
            if (!fwhm)
                Refuse(argument, text, where + tr("the width is not a number"), accepted);
            // A width of 0 is accepted.
            if (*fwhm < 0.0 || *fwhm > pelmora::kMaxFwhm)
                Refuse(argument, text, where + tr("width out of range"), accepted);
            emitter.Fwhm = *fwhm;
        }
        if (colon >= 0) {
            const std::optional<double> share = ReadNumber(part.mid(colon + 1));
            if (!share)
                Refuse(argument, text, where + tr("the share is not a number"), accepted);
            if (!(*share > 0.0))
                Refuse(argument, text, where + tr("the share is not above 0"), accepted);
            emitter.Share = *share;
        }
        // The range is checked after all fields parse, so a bad width or share is reported before
        // an out-of-range wavelength. Unlike ReadWavelength, fractional wavelengths are allowed
        // here.
        if (!(*wavelength >= primary.Accepted.First && *wavelength <= primary.Accepted.Last))
            Refuse(argument, text, where + tr("out of range"), accepted);
        emitters.push_back(emitter);
    }
    // The shares are normalised by their sum, added up in this order.
    double shares = 0.0;
    for (const pelmora::Emitter &emitter : emitters)
        shares += emitter.Share;
    // Each share is finite, but their sum can still overflow. For example, two shares of 1e308 add
    // up to infinity.
    if (!std::isfinite(shares))
        Refuse(argument, text, tr("SHARE too large: the shares overflow when added up"), accepted);
    return emitters;
}

pelmora::Emitter ArgumentRules::MeasuredSource(const QString &text, const QString &file,
                                               const QString &where, const PrimaryArgument &primary)
{
    const QString argument = QString::fromLatin1(primary.Name);
    // FILE[:SHARE]: a share where what follows the last colon reads as a number.
    QString path = file;
    double share = 1.0;
    // The last colon is used, so a path with colons such as "C:\data\led.csv" stays whole, because
    // "\data\led.csv" is not a number. Only a trailing number is split off as the share.
    if (const qsizetype colon = file.lastIndexOf(u':'); colon >= 0) {
        if (const std::optional<double> value = ReadNumber(file.mid(colon + 1))) {
            // A number of 0 or less after the last colon is refused, not kept as part of the path.
            if (!(*value > 0.0))
                Refuse(argument, text, where + tr("the share is not above 0"),
                       AcceptedSources(primary));
            path = file.left(colon);
            share = *value;
        }
    }
    if (path.isEmpty())
        Refuse(argument, text, where + tr("no file after @"),
               tr("@FILE[:SHARE]: a measured spectrum's CSV file"));
    // The measured emitter's Wavelength is checked against the primary's range like a typed one.
    // The message names it as the peak, formatted with '.' whatever the locale.
    const pelmora::Emitter emitter = pelmora::MeasuredEmitter(SpectrumOfFile(path), share);
    if (!(emitter.Wavelength >= primary.Accepted.First &&
          emitter.Wavelength <= primary.Accepted.Last)) {
        Refuse(argument, text,
               where + tr("the spectrum's peak at %1 nm is out of range")
                           .arg(FormatNumber(emitter.Wavelength, NumberStyle::Shortest, u'.')),
               tr("a spectrum peaking from %1 to %2 nm")
                   .arg(primary.Accepted.First)
                   .arg(primary.Accepted.Last));
    }
    return emitter;
}

void ArgumentRules::CheckObserverHolds(const QString &text, const PrimaryArgument &primary,
                                       const pelmora::Primary &sources,
                                       const pelmora::Observer &observer)
{
    // Measured sources are checked only for SpectrumUnseen, and their message comes whole from
    // SpectrumUnseenText. Typed wavelengths are checked with observer.Holds. Only the first
    // failing emitter is reported, since Refuse throws.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].Measured()) {
            if (pelmora::ProblemOf(sources[i], observer) == pelmora::SourceProblem::SpectrumUnseen)
                throw UsageError(SpectrumUnseenText(*sources[i].Spectrum, observer));
            continue;
        }
        if (observer.Holds(sources[i].Wavelength))
            continue;
        const QString where = sources.size() > 1 ? tr("emitter %1: ").arg(i + 1) : QString();
        // The accepted span is where the observer and the primary overlap. For example, an
        // observer from 360 to 830 and a primary from 400 to 500 give 400 to 500.
        Refuse(QString::fromLatin1(primary.Name), text,
               where +
                   tr("outside the %1 observer's functions").arg(QString::fromUtf8(observer.Title)),
               tr("with --observer %1, each wavelength from %2 to %3 nm")
                   .arg(QString::fromLatin1(observer.Name))
                   .arg(std::max(observer.First, primary.Accepted.First))
                   .arg(std::min(observer.Last, primary.Accepted.Last)));
    }
}

std::array<double, 3> ArgumentRules::NumberTriple(const QString &argument, const QString &text,
                                                  const QString &accepted, const QString &notThree,
                                                  const std::function<void(double)> &check)
{
    const QString trimmed = text.trimmed();
    // ';' parts the values when present, else ','. So with decimal commas "0,5;1;2" reads as 0.5,
    // 1 and 2.
    const QStringList parts = trimmed.split(trimmed.contains(u';') ? u';' : u',');
    if (parts.size() != 3)
        Refuse(argument, text, notThree, accepted);
    std::array<double, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<double> value = ReadNumber(parts[static_cast<qsizetype>(i)]);
        if (!value)
            Refuse(argument, text, tr("not a number"), accepted);
        // check may throw; a value is stored only after it passes.
        check(*value);
        values[i] = *value;
    }
    return values;
}

std::array<double, 3> ArgumentRules::Drift(const QString &text)
{
    const QString accepted = tr("DR,DG,DB: each primary's drift in nm, 0 or more");
    return NumberTriple(u"--drift"_s, text, accepted, tr("not three drifts"), [&](double value) {
        // Zero is accepted; negatives are refused.
        if (!(value >= 0.0))
            Refuse(u"--drift"_s, text, tr("negative"), accepted);
    });
}

void ArgumentRules::CheckDriftHolds(const QString &text, const std::array<double, 3> &drift,
                                    const std::array<pelmora::Primary, 3> &sources,
                                    const pelmora::Observer &observer)
{
    // Every emitter of primary i, measured ones included by their Wavelength, is tested at both
    // Wavelength - drift[i] and Wavelength + drift[i]. For example, 450 with drift 5 tests 445 and
    // 455.
    for (std::size_t i = 0; i < 3; ++i) {
        for (const pelmora::Emitter &emitter : sources[i]) {
            for (const double moved :
                 {emitter.Wavelength - drift[i], emitter.Wavelength + drift[i]}) {
                if (observer.Holds(moved))
                    continue;
                Refuse(u"--drift"_s, text,
                       tr("moves a %1 emitter to %2 nm, outside the %3 observer's functions")
                           .arg(std::array{tr("red"), tr("green"), tr("blue")}[i])
                           .arg(moved)
                           .arg(QString::fromUtf8(observer.Title)),
                       tr("drifts that keep every emitter from %1 to %2 nm")
                           .arg(observer.First)
                           .arg(observer.Last));
            }
        }
    }
}

void ArgumentRules::CheckSweptDriftHolds(const QString &text, double drift, std::size_t primary,
                                         double first, double last,
                                         const pelmora::Observer &observer)
{
    // Only the sweep's ends need testing: FIRST - drift and LAST + drift. For example, sweep
    // 440-460 with drift 3 tests 437 and 463.
    const std::array<std::pair<double, double>, 2> ends = {
        {{first, first - drift}, {last, last + drift}}};
    for (const auto &[swept, moved] : ends) {
        if (observer.Holds(moved))
            continue;
        Refuse(u"--drift"_s, text,
               tr("moves the %1 wavelength %2 nm of --sweep to %3 nm, outside the %4 "
                  "observer's functions")
                   .arg(std::array{tr("red"), tr("green"), tr("blue")}[primary])
                   .arg(swept)
                   .arg(moved)
                   .arg(QString::fromUtf8(observer.Title)),
               tr("drifts that keep every emitter from %1 to %2 nm")
                   .arg(observer.First)
                   .arg(observer.Last));
    }
}

pelmora::LineShape ArgumentRules::Shape(const QString &text)
{
    // Matched after trimming and lower-casing, so "Gaussian" works.
    if (const auto shape = pelmora::LineShapeNamed(text.trimmed().toLower().toStdString()))
        return *shape;
    Refuse(u"--shape"_s, text, tr("unknown line shape"), tr("gaussian or lorentzian"));
}

const pelmora::Observer &ArgumentRules::ObserverOption(const QString &text)
{
    // Matched after trimming but with case unchanged.
    if (const pelmora::Observer *observer = pelmora::ObserverNamed(text.trimmed().toStdString()))
        return *observer;
    Refuse(u"--observer"_s, text, tr("unknown observer"), tr("1931-2, 1964-10, 2015-2 or 2015-10"));
}

// Writes emitters back in the syntax Sources reads. For example, width 30 and share 2 give
// "520/30:2". A width of 0 and a share of 1 are left out, and measured emitters appear as '@' and
// the spectrum's name.
QString ArgumentRules::SourceText(const pelmora::Primary &sources, QChar decimalSeparator)
{
    const auto number = [decimalSeparator](double value) {
        return FormatNumber(value, NumberStyle::Shortest, decimalSeparator);
    };
    QStringList parts;
    for (const pelmora::Emitter &emitter : sources) {
        QString part = emitter.Measured() ? u'@' + QString::fromStdString(emitter.Spectrum->Name())
                                          : number(emitter.Wavelength);
        if (!emitter.Measured() && emitter.Fwhm != 0.0)
            part += u'/' + number(emitter.Fwhm);
        if (emitter.Share != 1.0)
            part += u':' + number(emitter.Share);
        parts << part;
    }
    return parts.join(u'+');
}

std::pair<WavelengthRange, double> ArgumentRules::SweptRange(const QString &text,
                                                             const PrimaryArgument &primary)
{
    // One width after the slash applies to the whole sweep; with no slash the width is 0. For
    // example, "440-460/25" gives range 440-460 and width 25.
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return {Range(text, primary), 0.0};
    const std::optional<double> fwhm = ReadNumber(text.mid(slash + 1));
    const QString accepted =
        tr("FIRST-LAST[/FWHM] or one wavelength, each %1, FIRST not above LAST, FWHM from 0 "
           "to %2 nm")
            .arg(AcceptedWavelengths(primary))
            .arg(pelmora::kMaxFwhm);
    // The width is checked before the range is read, so a bad width is reported first.
    if (!fwhm)
        Refuse(QString::fromLatin1(primary.Name), text, tr("the width is not a number"), accepted);
    if (*fwhm < 0.0 || *fwhm > pelmora::kMaxFwhm)
        Refuse(QString::fromLatin1(primary.Name), text, tr("width out of range"), accepted);
    return {Range(text.left(slash), primary), *fwhm};
}

double ArgumentRules::PositiveNumber(const QString &option, const QString &text,
                                     const QString &accepted)
{
    const std::optional<double> value = ReadNumber(text);
    if (!value)
        Refuse(option, text, tr("not a number"), accepted);
    // Zero and negatives are refused.
    if (!(*value > 0.0))
        Refuse(option, text, tr("not above 0"), accepted);
    return *value;
}

double ArgumentRules::Step(const QString &text)
{
    const QString accepted = tr("a step in nm, at least %1").arg(kLeastStep);
    const double step = PositiveNumber(u"--step"_s, text, accepted);
    // The step must be above 0 and also at least kLeastStep.
    if (step < kLeastStep)
        Refuse(u"--step"_s, text, tr("below %1 nm").arg(kLeastStep), accepted);
    return step;
}

WavelengthRange ArgumentRules::Range(const QString &text, const PrimaryArgument &primary)
{
    const QString argument = QString::fromLatin1(primary.Name);
    const QString accepted = tr("FIRST-LAST or one wavelength, each %1, FIRST not above LAST")
                                 .arg(AcceptedWavelengths(primary));
    const QString trimmed = text.trimmed();
    // The separator is the first '-' after the first character, which may be a sign.
    const qsizetype dash = trimmed.indexOf(u'-', 1);
    if (dash < 0) {
        const WavelengthReading one = ReadWavelength(trimmed, primary);
        if (!one.Value)
            Refuse(argument, text, one.Problem, accepted);
        return {*one.Value, *one.Value};
    }
    const QString lastText = trimmed.mid(dash + 1);
    // "450-" is refused as LAST missing before FIRST is read.
    if (lastText.trimmed().isEmpty())
        Refuse(argument, text, tr("malformed range: LAST missing"), accepted);
    const WavelengthReading first = ReadWavelength(trimmed.left(dash), primary);
    if (!first.Whole)
        Refuse(argument, text, tr("malformed range: FIRST not a whole number"), accepted);
    const WavelengthReading last = ReadWavelength(lastText, primary);
    if (!last.Whole)
        Refuse(argument, text, tr("malformed range: LAST not a whole number"), accepted);
    // Only when both ends are whole numbers does an end outside the primary's range give "out of
    // range".
    if (!first.Value || !last.Value)
        Refuse(argument, text, tr("out of range"), accepted);
    // Equal ends are allowed: "450-450" is one wavelength.
    if (*first.Value > *last.Value)
        Refuse(argument, text, tr("malformed range: FIRST is above LAST"), accepted);
    return {*first.Value, *last.Value};
}

QList<White> ArgumentRules::Whites(const QString &text, bool sweep)
{
    const QString argument = u"--white"_s;
    const QString trimmed = text.trimmed();
    // "all", in any case, gives every preset, but only with --sweep.
    if (trimmed.compare(u"all"_s, Qt::CaseInsensitive) == 0) {
        if (!sweep)
            Refuse(argument, text, tr("needs --sweep"), AcceptedWhites(false));
        return Presets();
    }
    // Presets are matched case-insensitively, and before any coordinates are tried.
    for (const White &preset : Presets()) {
        if (trimmed.compare(preset.Name, Qt::CaseInsensitive) == 0)
            return {preset};
    }

    const QString accepted = AcceptedWhites(sweep);
    // x;y always; x,y where the comma cannot be a decimal separator of its own.
    const QStringList parts = trimmed.split(trimmed.contains(u';') ? u';' : u',');
    if (parts.size() != 2) {
        // With decimal commas, "0,31,0,33" splits into four parts, so the message points to ';'.
        // "0,31;0,33" gives x 0.31 and y 0.33.
        const bool commas = DecimalSeparator() == u',' && trimmed.count(u',') > 1;
        Refuse(argument, text,
               commas ? tr("more than one comma: with decimal commas x and y are parted by ';'")
                      : tr("not a preset nor %1").arg(CoordinatePair()),
               accepted);
    }
    const std::optional<double> x = ReadNumber(parts[0]);
    const std::optional<double> y = ReadNumber(parts[1]);
    if (!x || !y)
        Refuse(argument, text, tr("x and y must be numbers"), accepted);
    // The white point's z is 1 - y - x, as for the presets; it must stay above zero.
    if (!(*x > 0.0 && *y > 0.0 && *x + *y < 1.0))
        Refuse(argument, text, tr("not a chromaticity"), accepted);
    // A real colour lies inside the spectral locus, which x + y < 1 does not ensure.
    static const pelmora::GamutCalculator gamut(pelmora::Cie1931Tables());
    // static, so the locus calculator is built once per process.
    if (!gamut.InsideLocus({*x, *y}))
        Refuse(argument, text, tr("outside the spectral locus, not a real colour"), accepted);
    // An unnamed White. For example, x 0.3127 and y 0.329 give z 0.3583. The empty name shows as
    // "x,y" in the text report.
    return {{QString(), {*x, *y, (1.0 - *y) - *x}}};
}

OutputFormat ArgumentRules::Format(const QString &text)
{
    const QString trimmed = text.trimmed();
    const std::array<std::pair<QString, OutputFormat>, 3> formats = {{
        {u"text"_s, OutputFormat::Text},
        {u"csv"_s, OutputFormat::Csv},
        {u"json"_s, OutputFormat::Json},
    }};
    // Names are matched case-insensitively after trimming.
    for (const auto &[name, format] : formats) {
        if (trimmed.compare(name, Qt::CaseInsensitive) == 0)
            return format;
    }
    Refuse(u"--format"_s, text, tr("unknown format"), tr("text, csv or json"));
}

double ArgumentRules::Lumens(const QString &text)
{
    return PositiveNumber(u"--lumens"_s, text, tr("a luminous flux in lumens, above 0"));
}

QString ArgumentRules::LumensTooLarge(const QString &text)
{
    // Builds the same message shape as Refuse but returns it instead of throwing.
    return tr("%1 '%2': %3; accepted: %4")
        .arg(u"--lumens"_s, text, tr("too large: the watts overflow"),
             tr("a luminous flux in lumens, above 0, small enough for finite watts"));
}

QSize ArgumentRules::PlotSize(const QString &text)
{
    // Allows 1 to 9 digits per side, so toInt cannot overflow; blanks and 'x' or 'X' are accepted,
    // as in "800 x 600".
    static const QRegularExpression pattern(u"^\\s*([0-9]{1,9})\\s*[xX]\\s*([0-9]{1,9})\\s*$"_s);
    const QString accepted =
        tr("WIDTHxHEIGHT in pixels, each from %1 to %2").arg(kSmallestPlot).arg(kLargestPlot);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        Refuse(u"--size"_s, text, tr("not WIDTHxHEIGHT"), accepted);
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    // Each side is checked on its own against the same limits.
    if (width < kSmallestPlot || width > kLargestPlot || height < kSmallestPlot ||
        height > kLargestPlot)
        Refuse(u"--size"_s, text, tr("out of range"), accepted);
    return {width, height};
}

} // namespace pelmora
