// The statistics window "Statistikk": the shape of the spots in the analysis list. A wind rose
// of the directions by distance band, the spots over the UTC day, and a table of the
// reporters, under a summary line. It only draws; the figures come from the core's
// statistics of the lines it is given. It is not modal and only hides when closed.
#pragma once

#include "ui_u_frmStat.h"

#include "analysis/SpotStatistics.h"
#include "retrieval/SpotSide.h"

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class ReporterTableModel;

class TfrmStat : public QWidget {
    Q_OBJECT

public:
    /// Hands one analysis line to the calculator, as a double-click on the list does.
    using HandOver = std::function<void(const std::string& line)>;

    /// @param[in] mainWindow the window the statistics are centred over when first shown; it
    ///   also owns them.
    explicit TfrmStat(QWidget* mainWindow = nullptr);
    ~TfrmStat() override;

    void setHandOver(HandOver handOver);

    /// The side of the lines: on the receiver's side the lines name the transmitters heard,
    /// and the page "Mottakere" and the summary's count are "Sendere". Takes effect with the
    /// next setLines.
    void setSide(SpotSide side);
    [[nodiscard]] SpotSide side() const { return linesSide; }

    /// Recomputes the statistics of the analysis list's lines and redraws every page.
    void setLines(std::vector<std::string> lines);
    [[nodiscard]] const SpotStatistics& statistics() const { return stats; }

    /// Shows the window and brings it to the front; centred over the main window on the
    /// first show, where the user left it afterwards.
    void showInFront();

    /// The double-click on a row of the reporter table: hands that reporter's best spot over.
    /// @param[in] row the row as the table shows it (from 0).
    void tblReportersDblClick(int row);

    /// The data (key 0) of the rose's ring labels, items of the chart's scene.
    static inline const QString RingLabelKey = QStringLiteral("ringLabel");

    /// The summary line's text for the statistics of a side's lines.
    [[nodiscard]] static QString SummaryText(const SpotStatistics& statistics,
                                             SpotSide side = SpotSide::Transmitter);

    /// The name of a compass sector (from 0, north) and of a distance band (from 0, nearest),
    /// as the wind rose shows them.
    [[nodiscard]] static QString compassName(int sector);
    [[nodiscard]] static QString bandName(int band);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Sizes the reporter table's columns to the table's width, none narrower than its head
    /// or its widest cell.
    void fitColumns();
    void drawRose();
    void drawHours();
    void drawTimeOfDay();

    Ui::frmStat ui;
    ReporterTableModel* reporterModel = nullptr;
    HandOver handOver;
    std::vector<std::string> lines;
    SpotStatistics stats;
    bool placed = false;
    SpotSide linesSide = SpotSide::Transmitter;
};
