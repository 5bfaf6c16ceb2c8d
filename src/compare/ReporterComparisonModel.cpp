// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/ReporterComparisonModel.h"

#include "compare/DifferenceColours.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include <QLocale>

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// -1 marks no place or no direction.
QVariant wholeOrNone(std::int32_t value) {
    // The dash is text while a real value stays an integer. Sorting reads the raw field, so a row
    // showing the dash for -1 km comes before 0 km in ascending order.
    return value < 0 ? QVariant(QStringLiteral("\u2013")) : QVariant(value);
}

} // namespace

ReporterComparisonModel::ReporterComparisonModel(QObject* parent) : QAbstractTableModel(parent) { }

// The rows are sorted inside the reset, so an attached view never reads them half ordered. The
// reset invalidates every index, and references from reporterAt() must not be kept across it.
void ReporterComparisonModel::setReporters(std::vector<ReporterComparison> reporters) {
    beginResetModel();
    rows = std::move(reporters);
    sortRows();
    endResetModel();
}

// The row counts in the sorted order, so the same number can mean another reporter after sort(). A
// row out of range, negative included, makes at() throw std::out_of_range.
const ReporterComparison& ReporterComparisonModel::reporterAt(int row) const {
    return rows.at(static_cast<std::size_t>(row));
}

int ReporterComparisonModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would be a cell of the table, and cells have no children; the same test
    // stands in columnCount().
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int ReporterComparisonModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReporterComparisonModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ReporterComparison& r = reporterAt(index.row());
    // The text columns come first in the enum, so every column after Locator is aligned as a
    // number. A text column added behind Locator would need its own case here.
    if (role == Qt::TextAlignmentRole)
        return index.column() <= Locator ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                         : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // A view paints a colour given in this role as a swatch beside the text. -3.2 dB is -1.6
    // steps, rounded to -2, hence class 3. Without a median the cell has no swatch.
    if (role == Qt::DecorationRole && index.column() == Median && r.medianDb)
        return DifferenceColour(*r.medianDb);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Reporter:
        return fromUtf8(r.reporter);
    case Locator:
        return fromUtf8(r.locator);
    case Distance:
        return wholeOrNone(r.distanceKm);
    case Bearing:
        return wholeOrNone(r.bearingDeg);
    case Pairs:
        return r.pairs;
    case Median:
        return r.medianDb
            ? QLocale(QLocale::NorwegianBokmal, QLocale::Norway).toString(*r.medianDb, 'f', 1)
            : QStringLiteral("\u2013");
    case OnlyA:
        return r.onlyA;
    case OnlyB:
        return r.onlyB;
    default:
        return {};
    }
}

QVariant ReporterComparisonModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Reporter:
        return tr("Mottaker");
    case Locator:
        return tr("Lokator");
    case Distance:
        return tr("km");
    case Bearing:
        return tr("Retning (°)");
    case Pairs:
        return tr("Par");
    case Median:
        return tr("Median d (dB)");
    case OnlyA:
        return tr("Bare A");
    case OnlyB:
        return tr("Bare B");
    default:
        return {};
    }
}

// Column and order are stored before sorting because sortRows() takes no arguments and
// setReporters() calls it again for new rows.
void ReporterComparisonModel::sort(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged();
    sortColumn = column;
    sortOrder = order;
    sortRows();
    emit layoutChanged();
}

void ReporterComparisonModel::sortRows() {
    // The comparison lists its reporters by callsign: that order stands among equals.
    std::stable_sort(rows.begin(), rows.end(), [this](const auto& x, const auto& y) {
        // The key is (group, number, text), the parts a column does not use held constant. Every
        // case must return the same tuple type, or the lambda's return type cannot be deduced.
        const auto key = [this](const ReporterComparison& r) {
            switch (sortColumn) {
            case Locator:
                return std::tuple(0, 0.0, r.locator);
            case Distance:
                return std::tuple(0, static_cast<double>(r.distanceKm), std::string());
            case Bearing:
                return std::tuple(0, static_cast<double>(r.bearingDeg), std::string());
            case Pairs:
                return std::tuple(0, static_cast<double>(r.pairs), std::string());
            case Median:
                // Without a median: after every median, whichever the order.
                return std::tuple(r.medianDb ? 0 : 1, r.medianDb.value_or(0.0), std::string());
            case OnlyA:
                return std::tuple(0, static_cast<double>(r.onlyA), std::string());
            case OnlyB:
                return std::tuple(0, static_cast<double>(r.onlyB), std::string());
            // Covers the callsign column and any number outside the enum, such as -1.
            default:
                return std::tuple(0, 0.0, r.reporter);
            }
        };
        const auto kx = key(x);
        const auto ky = key(y);
        // The group is compared before the sort order is considered. Medians +2, none and -3 thus
        // become +2, -3, none when descending and -3, +2, none when ascending.
        if (std::get<0>(kx) != std::get<0>(ky))
            return std::get<0>(kx) < std::get<0>(ky);
        const auto rest = [](const auto& k) { return std::pair(std::get<1>(k), std::get<2>(k)); };
        // Descending swaps the operands instead of negating the result: a negated "less" would be
        // true both ways for equal rows, which std::stable_sort does not allow.
        return sortOrder == Qt::AscendingOrder ? rest(kx) < rest(ky) : rest(ky) < rest(kx);
    });
}
