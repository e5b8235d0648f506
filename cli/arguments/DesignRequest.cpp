/*
 * Turns a parsed design document into the calculation request that the command line would build,
 * checking each value as the arguments' rules do. DesignChecks holds the document, its folder and
 * the observer the document names. Request fills the settings, then each primary's emitters, the
 * white, the flux, the lasers' limits and the drift, in that order, so the first fault in that
 * order is the one reported. Each check throws a DesignRefusal carrying a JSON pointer, and
 * RequestOfDesign catches it and returns it as the variant's other alternative.
 */
#include "cli/arguments/DesignRequest.h"

#include "calc/Gamut.h"
#include "calc/SpectralTables.h"
#include "cli/SpectrumText.h"
#include "cli/arguments/RankArguments.h"
#include "cli/arguments/UsageError.h"
#include "text/NumberStyle.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// The checks, each refusal thrown and caught once at the top.
class DesignChecks
{
    // The translation context is DesignRequest rather than the class's name, so these texts are
    // grouped under the public function.
    Q_DECLARE_TR_FUNCTIONS(DesignRequest)

public:
    // The observer is looked up once here. The document is held by reference, so it must outlive
    // the checks, as it does within RequestOfDesign.
    DesignChecks(const DesignDocument &design, const QString &folder)
        : m_Design(design), m_Folder(folder), m_Observer(ObserverOf(design.Observer))
    {
    }

    CalculationRequest Request(OutputFormat format) const
    {
        CalculationRequest request;
        CommonRequest &common = request.Common;
        common.Settings.Shape = m_Design.Shape;
        common.Settings.Observer = m_Design.Observer;
        common.Settings.ForceSpectral = m_Design.Spectral;
        common.Format = format;
        // Each range collapses to its first emitter's wavelength truncated to whole nm, so 638.7
        // gives {638, 638}: one point, no sweep. Sources refuses an empty emitter list before
        // front() is reached.
        for (std::size_t i = 0; i < 3; ++i) {
            request.Sources[i] = Sources(i);
            const auto first = static_cast<std::int32_t>(request.Sources[i].front().Wavelength);
            request.Ranges[i] = {first, first};
        }
        // A design has exactly one white, never the sweep's "all".
        common.Whites = {WhiteOfDesign()};
        if (m_Design.Lumens) {
            const double lumens = *m_Design.Lumens;
            // +infinity would pass the test below, so finiteness is checked first; the negated
            // test then refuses 0 and negatives.
            if (!std::isfinite(lumens))
                Refuse(u"/lumens"_s, ArgumentRules::tr("not a number"), LumensAccepted());
            if (!(lumens > 0.0))
                Refuse(u"/lumens"_s, ArgumentRules::tr("not above 0"), LumensAccepted());
            common.Lumens = lumens;
            // The flux's text is its shortest form with '.' as the decimal mark, whatever the
            // locale.
            common.LumensArgument = FormatNumber(lumens, NumberStyle::Shortest, u'.');
        }
        // The lasers' limits where a primary has one, as --max-power or --efficiency gives
        // them: the units count only with a max power.
        const std::array<LaserLimits, 3> limits = Limits();
        const bool limited = std::ranges::any_of(limits, [](const LaserLimits &laser) {
            return laser.MaxPower || laser.WallPlugEfficiency;
        });
        // Limits() runs on every design, so counts, powers and efficiencies are checked even
        // without a flux. They are attached only with a flux and at least one max power or
        // efficiency; a count alone does not attach them.
        if (common.Lumens && limited)
            request.Limits = limits;
        if (m_Design.Drift) {
            request.Drift = *m_Design.Drift;
            // The drift is checked against the emitters already built, so the sources must be made
            // first.
            CheckDrift(*request.Drift, request.Sources);
        }
        return request;
    }

    // The refusal's reason is one line, "problem; accepted: accepted", without the place, which
    // travels apart.
    [[noreturn]] static void Refuse(const QString &place, const QString &problem,
                                    const QString &accepted)
    {
        throw DesignRefusal{place,
                            UsageError::OneLine(tr("%1; accepted: %2").arg(problem, accepted))};
    }

private:
    // Gives a primary's pointer: i = 1 gives "/primaries/1".
    static QString PrimaryPlace(std::size_t i) { return u"/primaries/"_s + QString::number(i); }

    static QString LumensAccepted()
    {
        return ArgumentRules::tr("a luminous flux in lumens, above 0");
    }

    QString Resolved(const QString &path) const
    {
        // An absolute path, or a document in the current folder (an empty folder or "."), keeps
        // the path as given; otherwise folder "designs" and "red.csv" give "designs/red.csv".
        if (QDir::isAbsolutePath(path) || m_Folder.isEmpty() || m_Folder == u"."_s)
            return path;
        return QDir(m_Folder).filePath(path);
    }

    Primary Sources(std::size_t i) const
    {
        const DocumentPrimary &primary = m_Design.Primaries[i];
        // kPrimaries[i] gives primary i its accepted wavelengths; the index order is the one
        // CheckDrift names red, green and blue.
        const PrimaryArgument &range = kPrimaries[i];
        const QString emittersPlace = PrimaryPlace(i) + u"/emitters"_s;
        if (primary.Emitters.empty())
            Refuse(emittersPlace, tr("no emitter"), tr("one or more emitters"));
        const QString wavelengths =
            tr("a number from %1 to %2 nm").arg(range.Accepted.First).arg(range.Accepted.Last);
        Primary sources;
        for (std::size_t j = 0; j < primary.Emitters.size(); ++j) {
            const DocumentEmitter &given = primary.Emitters[j];
            const QString place = emittersPlace + u'/' + QString::number(j);
            // Each share must be finite and above 0; the negated test below refuses 0 and
            // negatives.
            if (!std::isfinite(given.Share))
                Refuse(place + u"/share"_s, ArgumentRules::tr("not a number"),
                       tr("a number above 0"));
            if (!(given.Share > 0.0))
                Refuse(place + u"/share"_s, ArgumentRules::tr("the share is not above 0"),
                       tr("a number above 0"));
            Emitter emitter;
            // An emitter either comes from a measured spectrum file or is described by a
            // wavelength and a width.
            if (given.Measured()) {
                emitter = MeasuredSource(given, place, range);
            } else {
                if (!given.Wavelength)
                    Refuse(place + u"/wavelength_nm"_s, tr("missing"), wavelengths);
                const double wavelength = *given.Wavelength;
                // The test is negated so that a NaN wavelength fails too and is reported as out of
                // range.
                if (!(wavelength >= range.Accepted.First && wavelength <= range.Accepted.Last))
                    Refuse(place + u"/wavelength_nm"_s, ArgumentRules::tr("out of range"),
                           wavelengths);
                // A NaN width also fails this negated test; 0 is accepted.
                if (!(given.Fwhm >= 0.0 && given.Fwhm <= kMaxFwhm))
                    Refuse(place + u"/fwhm_nm"_s, ArgumentRules::tr("width out of range"),
                           tr("from 0 to %1 nm").arg(kMaxFwhm));
                // The observer's functions may cover less than the primary's range, so the
                // accepted text gives their overlap: the larger first and the smaller last.
                if (!m_Observer.Holds(wavelength)) {
                    Refuse(place + u"/wavelength_nm"_s,
                           ArgumentRules::tr("outside the %1 observer's functions")
                               .arg(QString::fromUtf8(m_Observer.Title)),
                           tr("with observer %1, a number from %2 to %3 nm")
                               .arg(QString::fromLatin1(m_Observer.Name))
                               .arg(std::max(m_Observer.First, range.Accepted.First))
                               .arg(std::min(m_Observer.Last, range.Accepted.Last)));
                }
                emitter.Wavelength = wavelength;
                emitter.Fwhm = given.Fwhm;
                emitter.Share = given.Share;
            }
            sources.push_back(emitter);
        }
        // The shares are normalised by their sum, added up in this order.
        double shares = 0.0;
        for (const Emitter &emitter : sources)
            shares += emitter.Share;
        if (!std::isfinite(shares))
            Refuse(emittersPlace, tr("the shares overflow when added up"),
                   tr("shares whose sum is a finite number"));
        return sources;
    }

    Emitter MeasuredSource(const DocumentEmitter &given, const QString &place,
                           const PrimaryArgument &range) const
    {
        SharedSpectrum spectrum;
        // A UsageError from reading the spectrum becomes a refusal at ".../spectrum", keeping its
        // message text.
        try {
            spectrum = SpectrumOfFile(Resolved(given.SpectrumPath));
        } catch (const UsageError &error) {
            throw DesignRefusal{place + u"/spectrum"_s, error.Message()};
        }
        // Without wavelength_nm the emitter keeps the wavelength MeasuredEmitter gave it, which
        // the range test below reports as the spectrum's peak.
        Emitter emitter = MeasuredEmitter(spectrum, given.Share);
        // Moved to where the document puts its peak.
        QString peakPlace = place + u"/spectrum"_s;
        // With wavelength_nm, faults of the moved peak are reported at that key instead of at
        // /spectrum.
        if (given.Wavelength) {
            peakPlace = place + u"/wavelength_nm"_s;
            // Only finiteness is checked here; the range test below covers both the given and the
            // measured peak.
            if (!std::isfinite(*given.Wavelength))
                Refuse(peakPlace, ArgumentRules::tr("not a number"),
                       ArgumentRules::tr("a spectrum peaking from %1 to %2 nm")
                           .arg(range.Accepted.First)
                           .arg(range.Accepted.Last));
            emitter.Wavelength = *given.Wavelength;
        }
        if (!(emitter.Wavelength >= range.Accepted.First &&
              emitter.Wavelength <= range.Accepted.Last)) {
            Refuse(peakPlace,
                   ArgumentRules::tr("the spectrum's peak at %1 nm is out of range")
                       .arg(FormatNumber(emitter.Wavelength, NumberStyle::Shortest, u'.')),
                   ArgumentRules::tr("a spectrum peaking from %1 to %2 nm")
                       .arg(range.Accepted.First)
                       .arg(range.Accepted.Last));
        }
        // A spectrum the observer does not see is reported at /spectrum with its own text; any
        // other problem of the moved emitter goes to the peak's place.
        if (const auto problem = ProblemOf(emitter, m_Observer)) {
            if (*problem == SourceProblem::SpectrumUnseen)
                throw DesignRefusal{place + u"/spectrum"_s,
                                    SpectrumUnseenText(*spectrum, m_Observer)};
            Refuse(peakPlace,
                   ArgumentRules::tr("outside the %1 observer's functions")
                       .arg(QString::fromUtf8(m_Observer.Title)),
                   tr("a spectrum that the observer's functions hold where it is moved to"));
        }
        return emitter;
    }

    std::array<LaserLimits, 3> Limits() const
    {
        // Value-initialised, so a primary without limits keeps empty optionals.
        std::array<LaserLimits, 3> limits{};
        for (std::size_t i = 0; i < 3; ++i) {
            const DocumentPrimary &primary = m_Design.Primaries[i];
            if (primary.MaxPower) {
                const QString place = PrimaryPlace(i) + u"/max_power_w"_s;
                const QString accepted = tr("one unit's maximum in optical watts, above 0");
                if (!std::isfinite(*primary.MaxPower))
                    Refuse(place, ArgumentRules::tr("not a number"), accepted);
                if (!(*primary.MaxPower > 0.0))
                    Refuse(place, RankOptions::tr("not above 0"), accepted);
            }
            if (primary.WallPlugEfficiency) {
                const QString place = PrimaryPlace(i) + u"/efficiency"_s;
                const QString accepted = tr("optical over electrical watts, above 0 and at most 1");
                const double efficiency = *primary.WallPlugEfficiency;
                if (!std::isfinite(efficiency))
                    Refuse(place, ArgumentRules::tr("not a number"), accepted);
                if (!(efficiency > 0.0))
                    Refuse(place, RankOptions::tr("not above 0"), accepted);
                if (efficiency > 1.0)
                    Refuse(place, RankOptions::tr("above 1"), accepted);
            }
            // The count is checked for every primary, with or without a max power or efficiency,
            // from 1 to kMostCount.
            if (primary.Count < 1 || primary.Count > kMostCount) {
                Refuse(PrimaryPlace(i) + u"/count"_s, ArgumentRules::tr("out of range"),
                       tr("a whole number of units from 1 to %1").arg(kMostCount));
            }
            limits[i] = {primary.MaxPower, primary.WallPlugEfficiency, primary.Count};
        }
        return limits;
    }

    White WhiteOfDesign() const
    {
        const QString accepted = tr("%1, or {\"x\": X, \"y\": Y} inside the spectral locus "
                                    "(x > 0, y > 0, x + y < 1)")
                                     .arg(PresetNames().join(u", "_s));
        // A named white wins over a point; the name is matched against the presets without regard
        // to case, and an unknown name is refused, never treated as a point.
        if (!m_Design.WhiteName.isEmpty()) {
            for (const White &preset : ArgumentRules::Presets()) {
                if (m_Design.WhiteName.compare(preset.Name, Qt::CaseInsensitive) == 0)
                    return preset;
            }
            Refuse(u"/white"_s, tr("unknown white '%1'").arg(m_Design.WhiteName), accepted);
        }
        // A design with neither a name nor a point is refused as missing.
        if (!m_Design.WhitePoint)
            Refuse(u"/white"_s, tr("missing"), accepted);
        const double x = m_Design.WhitePoint->X;
        const double y = m_Design.WhitePoint->Y;
        // Negated so that NaN coordinates fail too; x + y < 1 keeps z above 0.
        if (!(x > 0.0 && y > 0.0 && x + y < 1.0))
            Refuse(u"/white"_s, ArgumentRules::tr("not a chromaticity"), accepted);
        // Static, built once and reused by every later design; the locus test uses the CIE 1931
        // tables whatever observer the design names.
        static const GamutCalculator gamut(Cie1931Tables());
        if (!gamut.InsideLocus({x, y}))
            Refuse(u"/white"_s, ArgumentRules::tr("outside the spectral locus, not a real colour"),
                   accepted);
        // z is 1 - y - x, so x 0.3127 and y 0.3290 give z 0.3583; the white has no name.
        return {QString(), {x, y, (1.0 - y) - x}};
    }

    static QStringList PresetNames()
    {
        QStringList names;
        for (const White &white : ArgumentRules::Presets())
            names << white.Name;
        return names;
    }

    // Two passes: every drift value is checked first, then each emitter moved down and up by its
    // primary's drift must stay within the observer's functions; 450 nm with a drift of 5 tests
    // 445 and 455.
    void CheckDrift(const std::array<double, 3> &drift,
                    const std::array<pelmora::Primary, 3> &sources) const
    {
        const QString accepted = tr("each primary's drift in nm, 0 or more");
        for (std::size_t i = 0; i < 3; ++i) {
            const QString place = u"/drift_nm/"_s + QString::number(i);
            if (!std::isfinite(drift[i]))
                Refuse(place, ArgumentRules::tr("not a number"), accepted);
            // Zero is allowed, a fixed wavelength; NaN was refused just above.
            if (!(drift[i] >= 0.0))
                Refuse(place, ArgumentRules::tr("negative"), accepted);
        }
        for (std::size_t i = 0; i < 3; ++i) {
            for (const Emitter &emitter : sources[i]) {
                for (const double moved :
                     {emitter.Wavelength - drift[i], emitter.Wavelength + drift[i]}) {
                    if (m_Observer.Holds(moved))
                        continue;
                    // The primary is named by index: 0 red, 1 green, 2 blue, matching the order of
                    // Sources.
                    Refuse(u"/drift_nm/"_s + QString::number(i),
                           ArgumentRules::tr(
                               "moves a %1 emitter to %2 nm, outside the %3 observer's functions")
                               .arg(std::array{ArgumentRules::tr("red"), ArgumentRules::tr("green"),
                                               ArgumentRules::tr("blue")}[i])
                               .arg(moved)
                               .arg(QString::fromUtf8(m_Observer.Title)),
                           ArgumentRules::tr("drifts that keep every emitter from %1 to %2 nm")
                               .arg(m_Observer.First)
                               .arg(m_Observer.Last));
                }
            }
        }
    }

    static constexpr int kMostCount = 1000000;

    const DesignDocument &m_Design;
    QString m_Folder;
    const Observer &m_Observer;
};

} // namespace

// Only a DesignRefusal is turned into a value; any other exception passes through to the caller.
std::variant<CalculationRequest, DesignRefusal>
RequestOfDesign(const DesignDocument &design, const QString &documentFolder, OutputFormat format)
{
    try {
        // The temporary checks live until Request returns its request by value, so no reference to
        // them survives.
        return DesignChecks(design, documentFolder).Request(format);
    } catch (const DesignRefusal &refusal) {
        return refusal;
    }
}

} // namespace pelmora
