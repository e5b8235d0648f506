#pragma once

#include "calc/MeasuredSpectrum.h"
#include "readers/Spectrum.h"

#include <QString>

namespace pelmora {

struct Observer;

// The one-line message of a refused spectrum's file, in the program's language: "FILE:LINE:
// what is wrong", or "FILE: what is wrong" for the file as a whole.
QString SpectrumErrorText(const SpectrumError &error);

// "FILE: the CIE 1931 2° observer sees none of the spectrum (power from 900 to 950 nm);
// accepted: power within 360 to 830 nm".
QString SpectrumUnseenText(const MeasuredSpectrum &spectrum, const Observer &observer);

// The spectrum of the file at path (UTF-8 as given, relative to the working folder), read once
// a run: a second request for the same path gives the same spectrum, neither read nor
// integrated again. Raises UsageError with SpectrumErrorText for a refused file.
SharedSpectrum SpectrumOfFile(const QString &path);

// The spectrum of a catalogue's laser: its spectrum column's file, relative to the folder of the
// catalogue at cataloguePath unless absolute, read once a run as SpectrumOfFile reads it.
SharedSpectrum CatalogueSpectrum(const QString &cataloguePath, const std::string &spectrum);

} // namespace pelmora
