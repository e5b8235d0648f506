#pragma once

#include "cli/output/CellLayout.h"
#include "cli/output/Columns.h"
#include "designer/RankedCatalogue.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace pelmora {

// The best combinations of a ranking, one row each, under the columns of pelmora-calc's ranked
// rows: their headings as its text table shows them (translated, with the unit) and each cell
// as that table writes it, with the regional decimal separator. The edit role (and the user
// role) holds a cell's number, whole or not, or its text, so that a proxy sorts numerically;
// an empty cell has none.
class RankingModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // In headerData, horizontal: the column's name (its CSV header's, --columns').
    static constexpr int ColumnNameRole = Qt::UserRole + 1;

    explicit RankingModel(QObject *parent = nullptr);

    // The rows of a finished ranking in place of the previous ones; none clears the table.
    void SetRanking(std::shared_ptr<const RankedCatalogue> ranking);
    const std::shared_ptr<const RankedCatalogue> &Ranked() const { return m_Ranked; }

    // The column of that name, -1 for none.
    int ColumnNamed(std::string_view name) const;
    // The three lasers of a row (red, green, blue: indices into the catalogue's lasers).
    std::array<std::size_t, 3> LasersOf(int row) const;
    // The three lasers' names of a row.
    QStringList NamesOf(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    Cell CellAt(int row, int column) const;

    std::shared_ptr<const RankedCatalogue> m_Ranked;
    std::vector<ColumnOf<RankRow>> m_Columns;
    CellLayout m_Layout;
};

// A ranking's rows whose lasers' names hold every word of a filter (any case; words parted by
// blanks or commas, each found in any of the three names), sorted by the edit role.
class RankingFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit RankingFilter(QObject *parent = nullptr);

    void SetFilterText(const QString &text);
    const QStringList &FilterWords() const { return m_Words; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QStringList m_Words;
};

// A cell of pelmora-calc's tables for a model: its text as the text table writes it, its
// value for the edit role (a number or the text; none for an empty cell), its alignment.
QString CellText(const CellLayout &layout, const Cell &cell);
QVariant CellValue(const CellLayout &layout, const Cell &cell);
Qt::Alignment CellAlignment(TextAlign align);
// A column's heading as the text table shows it: its words and its unit.
QString ColumnHeading(std::string_view heading, std::string_view unit);
// A model's horizontal header data of a column: its heading for display, its name (the CSV
// header's) as tool tip and in nameRole; none in any other role.
template <typename Row>
QVariant ColumnHeaderData(const ColumnOf<Row> &column, int role, int nameRole)
{
    if (role == Qt::DisplayRole)
        return ColumnHeading(HeadingOf(column), column.Unit);
    if (role == Qt::ToolTipRole || role == nameRole)
        return QString::fromStdString(column.Name);
    return {};
}
// The layout of the text's cells with the regional decimal separator.
CellLayout RegionalTextLayout();

} // namespace pelmora
