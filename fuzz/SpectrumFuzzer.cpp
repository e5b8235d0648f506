// Any bytes read as a measured spectrum: either samples that make a spectrum (increasing
// wavelengths at least the least step apart, finite powers not negative, some power), whose
// figures lie within its samples and whose light every observer sees as finite, non-negative
// values; or one error alone that names the file and a line of the input, and that
// pelmora-calc words on one line beginning with the file's name. Accepted samples written
// again (quoted, the columns swapped, CRLF) read back the same.
#include "readers/Spectrum.h"

#include "calc/MeasuredSpectrum.h"
#include "cli/SpectrumText.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntry.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

std::string Number(double value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return '"' + std::string(digits, end) + '"';
}

bool OneLine(std::string_view text)
{
    return text.find_first_of("\r\n") == std::string_view::npos;
}

QString Shown(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(),
                             static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), 200)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const QString shown = Shown(bytes);
    const std::string_view fileName = "in.csv";
    const pelmora::SpectrumReading reading = pelmora::ParseSpectrum(bytes, fileName);

    if (!reading.Ok()) {
        const pelmora::SpectrumError &error = *reading.Error;
        FUZZ_CHECK(reading.Samples.empty(), shown);
        FUZZ_CHECK(error.File == fileName, shown);
        const auto lines = std::count(bytes.begin(), bytes.end(), '\n') + 1;
        FUZZ_CHECK(error.Line >= 0 && error.Line <= lines, shown);
        FUZZ_CHECK(OneLine(error.Text) && OneLine(error.Previous) && OneLine(error.Column), shown);
        const QString message = pelmora::SpectrumErrorText(error);
        FUZZ_CHECK(!message.contains(u'\n') && !message.contains(u'\r'), message);
        static const QRegularExpression where(u"^in\\.csv(:([1-9][0-9]*))?: \\S"_s);
        const QRegularExpressionMatch match = where.match(message);
        FUZZ_CHECK(match.hasMatch(), message);
        FUZZ_CHECK(match.captured(2).isEmpty() ? error.Line == 0
                                               : match.captured(2).toInt() == error.Line,
                   message);
        return 0;
    }

    const std::vector<pelmora::SpectrumSample> &samples = reading.Samples;
    FUZZ_CHECK(!pelmora::FaultOf(samples), shown);
    for (std::size_t i = 1; i < samples.size(); ++i) {
        FUZZ_CHECK(samples[i].Wavelength - samples[i - 1].Wavelength >=
                       pelmora::kLeastSpectrumStep - pelmora::kSpectrumStepSlack,
                   shown);
    }
    const pelmora::MeasuredSpectrum spectrum(samples, std::string(fileName));
    const double first = samples.front().Wavelength;
    const double last = samples.back().Wavelength;
    // Powers kept relative to the highest and wavelengths bounded: every figure is finite.
    FUZZ_CHECK(std::isfinite(spectrum.Power()) && spectrum.Power() > 0.0, shown);
    FUZZ_CHECK(spectrum.Peak() >= first && spectrum.Peak() <= last, shown);
    FUZZ_CHECK(spectrum.Fwhm() >= 0.0 && spectrum.Fwhm() <= (last - first) * (1 + 1e-12), shown);
    const double slack = 1e-9 * std::max(std::fabs(first), std::fabs(last));
    FUZZ_CHECK(spectrum.Centroid() >= first - slack && spectrum.Centroid() <= last + slack, shown);
    for (const pelmora::ObserverId id : pelmora::kObservers) {
        const pelmora::Tristimulus seen =
            pelmora::MeasuredTristimulus(pelmora::ObserverOf(id), spectrum, 0.0);
        for (const double value : {seen.X, seen.Y, seen.Z})
            FUZZ_CHECK(std::isfinite(value) && value >= 0.0, shown);
    }

    std::string again = "\"POWER\",\"Wavelength_nm\"\r\n";
    for (const pelmora::SpectrumSample &sample : samples)
        again += Number(sample.Power) + ',' + Number(sample.Wavelength) + "\r\n";
    const pelmora::SpectrumReading back = pelmora::ParseSpectrum(again, fileName);
    FUZZ_CHECK(back.Ok(), QString::fromStdString(again.substr(0, 200)));
    FUZZ_CHECK(back.Samples == samples, shown);
    return 0;
}
