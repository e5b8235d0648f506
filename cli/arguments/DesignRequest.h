#pragma once

#include "cli/arguments/Requests.h"
#include "cli/output/OutputFormat.h"
#include "document/DesignDocument.h"

#include <QString>

#include <variant>

namespace pelmora {

// Why a design cannot be computed: where (a JSON pointer into its document, such as
// "/primaries/0/emitters/1/wavelength_nm", "/lumens" or "/white") and what is wrong, one
// translated line without the place.
struct DesignRefusal
{
    QString Place;
    QString Reason;

    friend bool operator==(const DesignRefusal &, const DesignRefusal &) = default;
};

// The calculation of a design, checked as the command line's arguments are (each wavelength
// in its primary's range and within the observer's functions, widths up to kMaxFwhm, shares
// above 0 that add up to a finite sum, limits, whites, flux, drift), or the first refusal.
// A measured spectrum is read through SpectrumOfFile, a relative path against documentFolder;
// the refusal of its file keeps the file's "FILE:LINE: ..." text. The lasers' limits count
// only with a flux: without Lumens they are checked but give no figures.
std::variant<CalculationRequest, DesignRefusal>
RequestOfDesign(const DesignDocument &design, const QString &documentFolder, OutputFormat format);

} // namespace pelmora
