#pragma once

#include "calc/Emitters.h"
#include "calc/Gamut.h"
#include "calc/Observers.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace pelmora {

// A design as its user edits and saves it: what the numbers are computed from, as given, with
// a measured spectrum named by its file. The JSON document of a design holds exactly this.

// One emitter of a primary: a line (Wavelength, Fwhm) or a measured spectrum (SpectrumPath,
// and Wavelength where its peak is moved to; none where it stays where it was measured).
struct DocumentEmitter
{
    std::optional<double> Wavelength; // nm; a line's always
    double Fwhm = 0.0;                // nm; 0 for a line of no width; a line's only
    double Share = 1.0;
    // A measured spectrum's file as written in the document: absolute, or relative to the
    // document's folder. Empty for a line.
    QString SpectrumPath;

    bool Measured() const { return !SpectrumPath.isEmpty(); }
    friend bool operator==(const DocumentEmitter &, const DocumentEmitter &) = default;
};

struct DocumentPrimary
{
    std::vector<DocumentEmitter> Emitters; // at least one
    // The laser's name where it was chosen from a catalogue; shown, never computed with.
    QString Name;
    // With Lumens: one unit's max optical power (W) and wall-plug efficiency, the units.
    std::optional<double> MaxPower;
    std::optional<double> WallPlugEfficiency;
    int Count = 1;

    friend bool operator==(const DocumentPrimary &, const DocumentPrimary &) = default;
};

struct DesignDocument
{
    // The document's format version that this program writes.
    static constexpr int kVersion = 1;

    std::array<DocumentPrimary, 3> Primaries; // red, green, blue
    LineShape Shape = LineShape::Gaussian;
    ObserverId Observer = ObserverId::Cie1931TwoDegree;
    // The colour-matching functions for whole-nanometre lines too.
    bool Spectral = false;
    // A preset's name (D65, ..., DCI, E), or empty for WhitePoint.
    QString WhiteName = QStringLiteral("D65");
    std::optional<ChromaticityXY> WhitePoint; // x, y where WhiteName is empty
    std::optional<double> Lumens;
    std::optional<std::array<double, 3>> Drift; // nm, each >= 0

    friend bool operator==(const DesignDocument &, const DesignDocument &) = default;
};

// The window's first design: 638, 532 and 445 nm lines, D65.
DesignDocument DefaultDesign();

} // namespace pelmora
