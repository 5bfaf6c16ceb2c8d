// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ReporterTableModel.h"

#include <algorithm>
#include <utility>

namespace {

// The value a column sorts by; texts compare by their bytes, numbers by value.
QVariant sortKey(const ReporterSummary& r, int column) {
    // data() shows this value as the cell's content, while sortRows() compares through lessIn(); a
    // new column needs a case in both, and one in headerData().
    switch (column) {
    case ReporterTableModel::Callsign:
        return QString::fromStdString(r.callsign);
    case ReporterTableModel::Locator:
        return QString::fromStdString(r.locator);
    case ReporterTableModel::Spots:
        return r.spots;
    case ReporterTableModel::BestSnr:
        return r.bestSnrDb;
    case ReporterTableModel::WorstSnr:
        return r.worstSnrDb;
    case ReporterTableModel::Distance:
        return r.distanceKm;
    case ReporterTableModel::Bearing:
        return r.bearingDeg;
    default:
        return {};
    }
}

// A strict less-than, as std::stable_sort requires: equal values give false both ways, and an
// unknown column makes all rows equal, which leaves their order alone.
bool lessIn(int column, const ReporterSummary& a, const ReporterSummary& b) {
    switch (column) {
    case ReporterTableModel::Callsign:
        return a.callsign < b.callsign;
    case ReporterTableModel::Locator:
        return a.locator < b.locator;
    case ReporterTableModel::Spots:
        return a.spots < b.spots;
    case ReporterTableModel::BestSnr:
        return a.bestSnrDb < b.bestSnrDb;
    case ReporterTableModel::WorstSnr:
        return a.worstSnrDb < b.worstSnrDb;
    case ReporterTableModel::Distance:
        return a.distanceKm < b.distanceKm;
    case ReporterTableModel::Bearing:
        return a.bearingDeg < b.bearingDeg;
    default:
        return false;
    }
}

} // namespace

ReporterTableModel::ReporterTableModel(QObject* parent) : QAbstractTableModel(parent) { }

void ReporterTableModel::setReporters(std::vector<ReporterSummary> inListOrder) {
    beginResetModel();
    reporters = std::move(inListOrder);
    // The rows must be rebuilt before the reset ends, since order still holds indexes into the
    // replaced list and may have another length.
    sortRows();
    endResetModel();
}

const ReporterSummary& ReporterTableModel::reporterAt(int row) const {
    // The row goes through order, so it is the row as sorted, not the position in the list. A row
    // out of range, negative ones included, throws std::out_of_range; the reference holds until
    // the next setReporters().
    return reporters.at(order.at(static_cast<std::size_t>(row)));
}

int ReporterTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(order.size());
}

int ReporterTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReporterTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const ReporterSummary& reporter = reporterAt(index.row());
    if (role == Qt::DisplayRole)
        return sortKey(reporter, index.column());
    // Relies on the order of the Column enum: the texts come before Spots, the numbers from Spots
    // on.
    if (role == Qt::TextAlignmentRole && index.column() >= Spots)
        return QVariant::fromValue<int>(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ReporterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Callsign:
        return tr("Kallesignal");
    case Locator:
        return tr("Lokator");
    case Spots:
        return tr("Spot");
    case BestSnr:
        return tr("Beste SNR (dB)");
    case WorstSnr:
        return tr("Dårligste SNR (dB)");
    case Distance:
        return tr("Avstand (km)");
    case Bearing:
        return tr("Retning (°)");
    default:
        return {};
    }
}

void ReporterTableModel::sort(int column, Qt::SortOrder newOrder) {
    if (column < 0 || column >= ColumnCount)
        return;
    // Must come before the persistent indexes are read, because views and selection models may
    // create theirs in answer to this signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current cell follow their reporter to its new row.
    const QModelIndexList before = persistentIndexList();
    // Rows change in the sort but positions in reporters do not, so each index is remembered by
    // its reporter's position.
    std::vector<std::size_t> reporterOf;
    for (const QModelIndex& index : before)
        reporterOf.push_back(order[static_cast<std::size_t>(index.row())]);

    sortColumn = column;
    sortOrder = newOrder;
    sortRows();

    // The inverse of order: order {2, 0, 1} gives rowOf {1, 2, 0}, so an index that stood on
    // reporter 2 moves to row 0.
    std::vector<int> rowOf(reporters.size());
    for (std::size_t row = 0; row < order.size(); ++row)
        rowOf[order[row]] = static_cast<int>(row);
    QModelIndexList after;
    // Entry i of after replaces entry i of before, so both lists must keep the same length and
    // sequence.
    for (qsizetype i = 0; i < before.size(); ++i)
        after << index(rowOf[reporterOf[static_cast<std::size_t>(i)]], before[i].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ReporterTableModel::sortRows() {
    // From the order of first appearance, with a stable sort, so that equal rows keep it in
    // either direction.
    order.resize(reporters.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (sortColumn < 0)
        return;
    const int column = sortColumn;
    const bool ascending = sortOrder == Qt::AscendingOrder;
    // Descending swaps the arguments instead of negating the result, which would call equal rows
    // less than each other and break the sort's precondition. Spots of 5, 9, 5 give the order 1,
    // 0, 2 descending and 0, 2, 1 ascending.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? lessIn(column, reporters[a], reporters[b])
                         : lessIn(column, reporters[b], reporters[a]);
    });
}
