// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window "Sammenlign": two signals compared spot by spot, the antenna test.
// It fetches the spots of A and of B (or of one callsign switched between two antennas on
// alternate slots) with the main window's source, band, limit and date on a worker thread,
// pairs them in the core (SignalFetch.h, SignalComparison.h) and shows the summary line, the
// median difference by direction, against distance and against the UTC hour, a table of the
// reporters and a map of them. It is not modal and only hides when closed.
#pragma once

#include "ui_u_frmCompare.h"

#include "analysis/SignalFetch.h"
#include "retrieval/SpotSource.h"
#include "retrieval/http/HttpGetPage.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QString>
#include <QWidget>

class QThread;
class ReporterComparisonModel;

/// What the main window's fields ask at the moment of a fetch.
struct CompareQuestion {
    SpotSource source = SpotSource::WsprNet;
    std::string baseAddress; ///< the source's server, as set (not yet prepared)
    int bandPosition = -1;
    int limitPosition = -1;
    std::string dateText; ///< "YYYY-MM-DD"
    HttpFetchOptions fetchOptions;
    double mapRadiusKm = 0.0;
};

/// What the window needs of the application, handed in by the window that makes it.
struct CompareWindowServices {
    /// Shows a failed fetch, as the main window's are shown.
    std::function<void(QWidget* parent, const QString& text)> showFetchFailure;
    /// Shows a file that could not be written.
    std::function<void(QWidget* parent, const QString& text)> showSaveFailure;
    /// Asks where to save a file: caption, suggested name, filter, suffix; empty: cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggested,
                          const QString& filter, const QString& suffix)>
        saveFileName;
    /// The map's background for a locator and a map radius (km), by the main map's picture
    /// rules; null for a white map, with the reason in note.
    std::function<QImage(const QString& locator, double radiusKm, QString& note)> mapPicture;
};

class TfrmCompare : public QWidget {
    Q_OBJECT

public:
    using QuestionSource = std::function<CompareQuestion()>;

    /// @param[in] services what the window needs of the application.
    /// @param[in] mainWindow the window it is centred over when first shown; it also owns it.
    explicit TfrmCompare(CompareWindowServices services, QWidget* mainWindow = nullptr);
    ~TfrmCompare() override;

    /// The main window's question, read at each fetch.
    void setQuestionSource(QuestionSource source) { questionSource = std::move(source); }

    /// Shows the window in front with A filled from the main window's "Sender"; centred over
    /// the main window on the first show.
    void showWithSender(const QString& sender);

    /// "Hent begge": fetches A and B (one callsign when alternate) on the worker thread; the
    /// button stays disabled until the result is shown.
    void btnFetchClick();
    /// Whether a fetch is running.
    [[nodiscard]] bool fetching() const { return worker != nullptr; }

    /// The last comparison shown; none before the first, or after a failed fetch.
    [[nodiscard]] const std::optional<FetchedComparison>& comparison() const { return shown; }

    /// The summary line for a comparison: the difference of all pairs with its interval, the
    /// pairs and reporters, the unpaired spots; the no-pair text when there is no pair.
    [[nodiscard]] static QString SummaryText(const ComparisonResult& result);
    /// A figure in dB with one decimal and a decimal comma ("2,4", "-0,5").
    [[nodiscard]] static QString decibelText(double valueDb);

    /// "Lagre par som CSV…", "Lagre sammendrag som CSV…", "Lagre som PNG…" (the chart, table
    /// or map of the tab shown).
    void btnSavePairsClick();
    void btnSaveSummaryClick();
    void btnSaveChartClick();
    /// The picture "Lagre som PNG…" saves of the tab shown.
    [[nodiscard]] QImage currentTabImage() const;

private:
    struct Outcome;
    void showOutcome(const Outcome& outcome);
    void showComparison(const FetchedComparison& compared, const std::string& locatorA,
                        double mapRadiusKm);
    void pairingChanged();
    void drawSectors(const ComparisonResult& result);
    void drawDistance(const ComparisonResult& result);
    void drawHours(const ComparisonResult& result);
    void saveText(const QString& caption, const QString& suggested, const std::string& text);
    QString fileStem() const;

    Ui::frmCompare ui;
    CompareWindowServices services;
    QuestionSource questionSource;
    ReporterComparisonModel* reporterModel = nullptr;
    QThread* worker = nullptr;
    std::optional<FetchedComparison> shown;
    // What the comparison shown was fetched for, as the saved files are named.
    QString shownA;
    QString shownB;
    std::string shownDate;
    bool placed = false;
};
