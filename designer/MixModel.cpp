/*
 * Shows a LasersLitTogether as a Qt table, one row per laser under the laser columns, with
 * TotalsText giving the mix-wide figures. SetMix swaps the mix inside a model reset and rebuilds
 * both column lists and the regional layout, so a changed decimal separator is picked up at the
 * next mix. data and headerData read m_Columns, while TotalsText reads m_TotalColumns over the
 * first row only. Cells come from each column's Make and go through the CellText, CellValue and
 * CellAlignment helpers defined with RankingModel.
 */
#include "designer/MixModel.h"

#include "designer/RankingModel.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace pelmora {

namespace {

// The columns of the mix as a whole that repeat the settings rather than figures of the mix.
constexpr std::array<std::string_view, 8> kSettingsColumns = {
    "white", "white_x", "white_y", "path", "observer", "shape", "objective", "target_lumens"};

} // namespace

// Columns are built even without a mix, so columnCount and the headers are already there while
// rowCount is still 0.
MixModel::MixModel(QObject *parent)
    : QAbstractTableModel(parent), m_Columns(MixLaserColumns()), m_TotalColumns(MixTotalColumns()),
      m_Layout(RegionalTextLayout())
{
}

void MixModel::SetMix(std::optional<LasersLitTogether> mix)
{
    // The reset brackets the swap so that views drop their indices into the old rows before m_Mix
    // changes.
    beginResetModel();
    m_Mix = std::move(mix);
    m_Columns = MixLaserColumns();
    m_TotalColumns = MixTotalColumns();
    m_Layout = RegionalTextLayout();
    endResetModel();
}

int MixModel::ColumnNamed(std::string_view name) const
{
    // A linear search where the first column of that name wins, giving -1 when no column has it.
    for (std::size_t k = 0; k < m_Columns.size(); ++k) {
        if (m_Columns[k].Name == name)
            return static_cast<int>(k);
    }
    return -1;
}

QString MixModel::TotalsText() const
{
    if (!m_Mix || m_Mix->Rows.empty())
        return {};
    QStringList parts;
    // Only the front row is read for the totals; with no mix or no rows the text is empty.
    const MixRow &row = m_Mix->Rows.front();
    for (const ColumnOf<MixRow> &column : m_TotalColumns) {
        // Columns that repeat the settings, such as "observer" or "target_lumens", are left out of
        // the totals.
        if (std::ranges::find(kSettingsColumns, std::string_view(column.Name)) !=
            kSettingsColumns.end())
            continue;
        const Cell cell = column.Make(row, column.Index);
        // Empty cells are skipped, so no heading appears without a value.
        if (cell.Type == Cell::Kind::Empty)
            continue;
        parts << ColumnHeading(HeadingOf(column), column.Unit) + QStringLiteral(": ") +
                     CellText(m_Layout, cell);
    }
    return parts.join(QStringLiteral("; "));
}

int MixModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_Mix)
        return 0;
    return static_cast<int>(m_Mix->Rows.size());
}

int MixModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_Columns.size());
}

QVariant MixModel::data(const QModelIndex &index, int role) const
{
    // rowCount is 0 without a mix, so this check also keeps the m_Mix dereference below from
    // running when there is none.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ColumnOf<MixRow> &column = m_Columns[static_cast<std::size_t>(index.column())];
    const MixRow &row = m_Mix->Rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return CellText(m_Layout, column.Make(row, column.Index));
    case Qt::EditRole:
    // The edit and user roles give the same value, a number where the cell has one, for sorting
    // proxies.
    case Qt::UserRole:
        return CellValue(m_Layout, column.Make(row, column.Index));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(CellAlignment(column.Align));
    default:
        return {};
    }
}

QVariant MixModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range fall back to the base class, which gives row
    // numbers.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QVariant data =
        ColumnHeaderData(m_Columns[static_cast<std::size_t>(section)], role, ColumnNameRole);
    return data.isValid() ? data : QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace pelmora
