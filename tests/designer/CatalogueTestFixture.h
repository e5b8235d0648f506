#pragma once

#include "designer/CataloguePanel.h"
#include "designer/RankingWorker.h"
#include "document/DesignDocument.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSpinBox>
#include <QString>
#include <QTest>

#include <optional>

namespace pelmora {

inline const QString kExampleCatalogue =
    QStringLiteral(PELMORA_SOURCE_DIR "/docs/lasers-example.csv");

// The design whose settings a ranking takes: the default lines with these.
inline DesignDocument DesignWith(ObserverId observer, LineShape shape, const QString &white,
                                 std::optional<double> lumens)
{
    DesignDocument design = DefaultDesign();
    design.Observer = observer;
    design.Shape = shape;
    design.WhiteName = white;
    design.Lumens = lumens;
    return design;
}

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A catalogue of perColour lines a colour, a tenth of a nanometre apart, each with a max
// power and an efficiency: perColour cubed combinations.
inline QByteArray LargeCatalogue(int perColour)
{
    QByteArray csv = "name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency\n";
    const double first[3] = {615.0, 515.0, 440.0};
    const char *prefix[3] = {"R", "G", "B"};
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < perColour; ++i) {
            csv += QByteArray(prefix[c]) + QByteArray::number(i) + ',' +
                   QByteArray::number(first[c] + 0.1 * i, 'f', 1) + ",1.5,2,0.3\n";
        }
    }
    return csv;
}

// The panel's combo box item whose data is value made current.
inline bool ChooseData(QComboBox *box, int value)
{
    const int index = box->findData(value);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

template <typename Widget> Widget *Named(const QWidget &parent, const QString &name)
{
    for (Widget *widget : parent.findChildren<Widget *>()) {
        if (widget->accessibleName() == name)
            return widget;
    }
    return nullptr;
}

// Ranks by key with top kept and waits for the table; false where the ranking did not end
// with a table.
inline bool RankAndWait(CataloguePanel &panel, RankKey key, int top)
{
    if (!ChooseData(Named<QComboBox>(panel, QStringLiteral("Rank by")), static_cast<int>(key)))
        return false;
    Named<QSpinBox>(panel, QStringLiteral("Top"))->setValue(top);
    QSignalSpy finished(panel.Worker(), &RankingWorker::Finished);
    panel.Rank();
    if (!panel.Ranking())
        return false;
    return finished.wait(120000) && !panel.Ranking();
}

} // namespace pelmora
