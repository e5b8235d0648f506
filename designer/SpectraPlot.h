#pragma once

#include "calc/Evaluation.h"
#include "calc/SpectrumSamples.h"

#include <QString>
#include <QWidget>

#include <array>

namespace pelmora {

// The design's spectra: each primary's emitters as their line shapes (a measured spectrum as
// measured, a line of no width as a narrow bar), each primary at a peak of 1, over the chosen
// observer's colour-matching functions and V(lambda), across 360-830 nm. Colours follow the
// palette, light or dark; everything is drawn in logical coordinates.
class SpectraPlot : public QWidget
{
    Q_OBJECT

public:
    explicit SpectraPlot(QWidget *parent = nullptr);

    void SetDesign(const Design &design);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Describe();

    std::array<PrimarySamples, 3> m_Primaries;
    ObserverSamples m_Observer;
    QString m_ObserverTitle;
};

} // namespace pelmora
