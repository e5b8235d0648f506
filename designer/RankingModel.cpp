/*
 * Holds the helpers that turn a Cell, through a CellLayout, into a Qt model's text, value and
 * alignment, and the models built on them. RankingModel keeps a shared RankedCatalogue and
 * rebuilds a RankRow from it for each cell it is asked for. RankingFilter sits in front of a
 * RankingModel: it keeps rows by the lasers' names from NamesOf and sorts by the edit role's
 * values. SetRanking must be called before rows exist; until then every query sees zero rows.
 */
#include "designer/RankingModel.h"

#include "cli/output/TextTable.h"
#include "text/RegionalSettings.h"

#include <QRegularExpression>

namespace pelmora {

QString CellText(const CellLayout &layout, const Cell &cell)
{
    // The layout writes the cell's text into the string, in the text table's form with its decimal
    // separator.
    std::string text;
    layout.Value(text, cell);
    return QString::fromStdString(text);
}

QVariant CellValue(const CellLayout &layout, const Cell &cell)
{
    // Whole numbers come out as qlonglong and real numbers as double, so a proxy compares them as
    // numbers. Empty cells give an invalid QVariant, and text cells break out to the text form
    // below.
    switch (cell.Type) {
    case Cell::Kind::Empty:
        return {};
    case Cell::Kind::Integer:
        return QVariant::fromValue<qlonglong>(cell.Integer);
    case Cell::Kind::Number:
        return cell.Number;
    case Cell::Kind::Text:
        break;
    }
    return CellText(layout, cell);
}

Qt::Alignment CellAlignment(TextAlign align)
{
    // Every alignment other than Left is shown right-aligned, always centred vertically.
    return (align == TextAlign::Left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

QString ColumnHeading(std::string_view heading, std::string_view unit)
{
    return QString::fromStdString(TextTable::HeadingWithUnit(heading, unit));
}

CellLayout RegionalTextLayout()
{
    // The separator is read from the current regional settings on each call, so a model's layout
    // keeps the value it had when it was built or last reset.
    return CellLayout(OutputFormat::Text,
                      QString(RegionalSettings::Current().Decimal).toStdString());
}

RankingModel::RankingModel(QObject *parent)
    : QAbstractTableModel(parent), m_Columns(RankColumns(false)), m_Layout(RegionalTextLayout())
{
}

void RankingModel::SetRanking(std::shared_ptr<const RankedCatalogue> ranking)
{
    beginResetModel();
    m_Ranked = std::move(ranking);
    // The columns of the ranking's rows: with a target flux, its budget's too.
    m_Columns = RankColumns(m_Ranked && m_Ranked->Lumens.has_value());
    // The layout is rebuilt at every reset, like the columns.
    m_Layout = RegionalTextLayout();
    endResetModel();
}

int RankingModel::ColumnNamed(std::string_view name) const
{
    for (std::size_t k = 0; k < m_Columns.size(); ++k) {
        if (m_Columns[k].Name == name)
            return static_cast<int>(k);
    }
    return -1;
}

std::array<std::size_t, 3> RankingModel::LasersOf(int row) const
{
    // There is no bounds check: a ranking must be set and row must be a valid source row.
    return m_Ranked->Result.Best[static_cast<std::size_t>(row)].Lasers;
}

QStringList RankingModel::NamesOf(int row) const
{
    QStringList names;
    // The names come in the order of LasersOf, that is red, green and blue.
    for (const std::size_t laser : LasersOf(row))
        names << QString::fromStdString(m_Ranked->Lasers.Names[laser]);
    return names;
}

int RankingModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_Ranked)
        return 0;
    return static_cast<int>(m_Ranked->Result.Best.size());
}

int RankingModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_Columns.size());
}

Cell RankingModel::CellAt(int row, int column) const
{
    // Every cell query rebuilds the whole row through RankCommand::RowOf with the ranking's
    // observer and line shape, so a row's cells are recomputed once per column asked for.
    const RankRow rankRow =
        RankCommand::RowOf(m_Ranked->Result, static_cast<std::size_t>(row), m_Ranked->Lasers,
                           ObserverOf(m_Ranked->Observer), m_Ranked->Shape);
    const ColumnOf<RankRow> &of = m_Columns[static_cast<std::size_t>(column)];
    return of.Make(rankRow, of.Index);
}

QVariant RankingModel::data(const QModelIndex &index, int role) const
{
    // rowCount is 0 without a ranking, so this guard also covers m_Ranked being null.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(m_Layout, CellAt(index.row(), index.column()));
    case Qt::EditRole:
    case Qt::UserRole:
        return CellValue(m_Layout, CellAt(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            CellAlignment(m_Columns[static_cast<std::size_t>(index.column())].Align));
    default:
        return {};
    }
}

QVariant RankingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QVariant data =
        ColumnHeaderData(m_Columns[static_cast<std::size_t>(section)], role, ColumnNameRole);
    return data.isValid() ? data : QAbstractTableModel::headerData(section, orientation, role);
}

RankingFilter::RankingFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Sorting by the edit role orders numbers by value, putting 9 before 10 rather than after it
    // as text would.
    setSortRole(Qt::EditRole);
}

void RankingFilter::SetFilterText(const QString &text)
{
    // Runs of blanks and commas part the words, so "red, 638 " gives the two words "red" and
    // "638".
    static const QRegularExpression parting(QStringLiteral("[\\s,]+"));
    QStringList words = text.split(parting, Qt::SkipEmptyParts);
    // When the word list is unchanged, such as after typing an extra space, the filter is not
    // invalidated and the proxy is not rebuilt.
    if (words == m_Words)
        return;
    m_Words = std::move(words);
    invalidateFilter();
}

bool RankingFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_Words.isEmpty() || sourceParent.isValid())
        return true;
    // A source model that is not a RankingModel has no names to match, so every row passes.
    const auto *ranking = qobject_cast<const RankingModel *>(sourceModel());
    if (!ranking)
        return true;
    const QStringList names = ranking->NamesOf(sourceRow);
    // Every word must be found in at least one of the three names. For example, "red 520" keeps a
    // row where one name holds "Red" and another holds "520".
    for (const QString &word : m_Words) {
        const bool found = std::any_of(names.begin(), names.end(), [&](const QString &name) {
            return name.contains(word, Qt::CaseInsensitive);
        });
        if (!found)
            return false;
    }
    return true;
}

} // namespace pelmora
