#pragma once

#include "cli/commands/MixCommand.h"
#include "cli/output/CellLayout.h"
#include "cli/output/Columns.h"

#include <QAbstractTableModel>

#include <optional>
#include <string_view>
#include <vector>

namespace pelmora {

// The lasers of a catalogue lit together at the optimum of an objective, one row a laser,
// under the columns of pelmora-calc's lasers lit together (--all): their headings as its text
// table shows them and each cell as it writes it, with the regional decimal separator; the
// edit role holds a cell's number (or text). The mix as a whole: TotalsText.
class MixModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int ColumnNameRole = Qt::UserRole + 1;

    explicit MixModel(QObject *parent = nullptr);

    // The lasers lit together in place of the previous ones; none clears the table.
    void SetMix(std::optional<LasersLitTogether> mix);
    bool HasMix() const { return m_Mix.has_value(); }
    const LasersLitTogether *Mix() const { return m_Mix ? &*m_Mix : nullptr; }

    int ColumnNamed(std::string_view name) const;
    // The figures of the mix as a whole, "Heading unit: value" parted by "; ", each of
    // pelmora-calc's columns of the mix but those of the settings; empty without a mix.
    QString TotalsText() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::optional<LasersLitTogether> m_Mix;
    std::vector<ColumnOf<MixRow>> m_Columns;
    std::vector<ColumnOf<MixRow>> m_TotalColumns;
    CellLayout m_Layout;
};

} // namespace pelmora
