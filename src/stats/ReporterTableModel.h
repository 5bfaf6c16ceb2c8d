// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the statistics window's reporter table, one per reporter, over the reporter
// summaries of the core's statistics. Sorting is done here, stable, so rows that compare
// equal keep the order of their first line in the list.
#pragma once

#include "analysis/SpotStatistics.h"

#include <vector>

#include <QAbstractTableModel>

class ReporterTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Callsign, Locator, Spots, BestSnr, WorstSnr, Distance, Bearing, ColumnCount };

    explicit ReporterTableModel(QObject* parent = nullptr);

    /// Replaces the rows, keeping the last sort.
    void setReporters(std::vector<ReporterSummary> inListOrder);
    /// The reporter shown in a row (from 0).
    [[nodiscard]] const ReporterSummary& reporterAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void sortRows();

    std::vector<ReporterSummary> reporters; // in the order of their first line
    std::vector<std::size_t> order; // row -> index into reporters
    int sortColumn = -1; // -1: the order of first appearance
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};
