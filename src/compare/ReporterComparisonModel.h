// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the comparison window's reporter table, one per reporter of the comparison.
// Sorting is done here, stable, so rows that compare equal keep the comparison's order (by
// callsign); a reporter without a pair sorts after every median.
#pragma once

#include "analysis/SignalComparison.h"

#include <vector>

#include <QAbstractTableModel>

class ReporterComparisonModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Reporter, Locator, Distance, Bearing, Pairs, Median, OnlyA, OnlyB, ColumnCount };

    explicit ReporterComparisonModel(QObject* parent = nullptr);

    /// Replaces the rows, keeping the last sort.
    void setReporters(std::vector<ReporterComparison> reporters);
    /// The reporter shown in a row (from 0).
    [[nodiscard]] const ReporterComparison& reporterAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void sortRows();

    std::vector<ReporterComparison> rows;
    int sortColumn = Median;
    Qt::SortOrder sortOrder = Qt::DescendingOrder;
};
