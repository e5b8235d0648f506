#pragma once

#include "cli/output/RowValues.h"

#include <QCoreApplication>
#include <QString>

namespace pelmora {

// One calculation for people: the chromaticity grid and the power ratios as the window
// shows them, what the white point is, a power budget when asked for, and the coverage.
// Every column is as wide as its widest cell, at least two blanks from the next.
class TextReport
{
    Q_DECLARE_TR_FUNCTIONS(TextReport)

public:
    static QString Text(const RowValues &values, QChar decimalSeparator);

    // The primaries that would need negative power for a white outside the triangle, as
    // "the green primary (579 nm)" or "the red (581 nm) and green (579 nm) primaries".
    static QString NegativePrimaries(const RowValues &values);

    // Which numbers these are: the window's table (with a warning for each primary whose
    // ybar has few digits there) or the functions of an observer.
    static QString PathLines(const pelmora::PreparedSources &sources,
                             const pelmora::SourceSettings &settings);

    // The correlated colour temperature and the Duv of a white, a line each, or the one line
    // that says why there is none; otherObserver: the powers were balanced under an observer
    // other than the CIE 1931 2° one, whose white the figures are of.
    static QString TemperatureLines(const pelmora::ColourTemperature &temperature,
                                    bool otherObserver, QChar decimalSeparator);

    // The line that names the functions of the settings' observer and, where some emitter
    // has a width, the line shape; wrapped, ending in a line end.
    static QString FunctionsLine(const pelmora::SourceSettings &settings, bool widths,
                                 bool measured = false);
    // Under another observer than CIE 1931 2°, the paragraph that says which white the powers
    // are balanced to, in which diagram: a daylight's or E's spectrum as that observer sees
    // it, or the x, y taken in its diagram.
    static QString AimedWhiteLine(const White &white, pelmora::ChromaticityXY aimed,
                                  pelmora::ObserverId observer, QChar decimalSeparator);

    // The terminal columns that prose is wrapped to, as the help and the tables are.
    static constexpr int kLineWidth = 80;
    // A paragraph of prose wrapped to kLineWidth display columns at word boundaries (between
    // wide characters too), each line ending in a line end.
    static QString Paragraph(const QString &text);
    // label, then text from column indent on, wrapped to kLineWidth with the later lines
    // indented as far, each line ending in a line end.
    static QString Labelled(const QString &label, const QString &text, int indent);
};

} // namespace pelmora
