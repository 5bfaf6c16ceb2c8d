// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the query inputs along the top, the analysis list on the left and the
// azimuthal map on the right. "Hent logg" fetches the spot page, keeps the spot rows of the
// chosen date, analyses them into the list and redraws the map. The fetch runs on a worker
// thread while the window goes on answering; the map's corner tells its progress, and Esc or
// a click on that note cancels it, leaving everything as it was. A double-click on a line of
// the list hands that spot over to the calculator window. "Statistikk" opens the statistics
// of the list, which follow the list as it changes.
#pragma once

#include "app/FetchFollower.h"
#include "app/FetchWorker.h"
#include "app/HentLoggFetch.h"
#include "app/MapCanvas.h"

#include "analysis/SpotPagePipeline.h"
#include "map/MapRadius.h"
#include "retrieval/SpotSide.h"
#include "retrieval/SpotSource.h"
#include "retrieval/http/HttpGetPage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QAction;
class QMenu;
class QShortcut;
class TfrmKalk;
class TfrmStat;
class TfrmCompare;

namespace Ui {
class frmMain;
}

class TfrmMain : public QWidget {
    Q_OBJECT

public:
    /// Width and height of the map area (device-independent pixels).
    static constexpr int MapAreaSizePx = MapPictureSizePx;
    /// The background picture of the map at the default radius, relative to the working
    /// directory.
    static inline const QString MapPicturePath = MapCanvas::picturePathFor(MapRadiusKm);

    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    /// The calculator window that "Kommunikasjon" and the hand-over show.
    void setCalculator(TfrmKalk* calculator);
    /// Scheme and host of the spot database's server, no "/" at the end.
    void setServerBaseAddress(const std::string& baseAddress);
    [[nodiscard]] const std::string& serverBaseAddress() const { return baseAddress; }
    /// Base address of wspr.live, as the query page's.
    void setWsprLiveBaseAddress(const std::string& baseAddress);
    /// The source "Kilde" shows, the one "Hent logg" asks.
    void setSource(SpotSource source);
    [[nodiscard]] SpotSource source() const;
    /// "Som mottaker": whether "Hent logg" asks for the callsign in "Sender" as the receiving
    /// station (the reporter) and lists the transmitters it heard. Off at start.
    void setAsReceiver(bool asReceiver);
    [[nodiscard]] bool asReceiver() const;
    /// The side of the lines the list holds: that of the last "Hent logg" (the transmitter's
    /// before the first).
    [[nodiscard]] SpotSide listSide() const { return shownSide; }
    /// A problem with the settings file, reported once when "Hent logg" first runs; empty
    /// text for none.
    void setSettingsProblem(const QString& message);
    /// The map radius, the distance at the map area's rim (km; MapRadiusKm unless another is
    /// set). Setting it redraws the map on the next paint.
    void setMapRadiusKm(double radiusKm) { canvas->setRadiusKm(radiusKm); }
    [[nodiscard]] double mapRadiusKm() const { return canvas->radiusKm(); }
    /// Whether the map follows the sender ("Kart følger senderen"; off unless set): a redraw
    /// whose sender has no fitting picture (MapCanvas::foundPicturePathFor) draws on one made
    /// for it in the cache folder (MapCanvas::setFollowsSender).
    void setMapFollowsSender(bool follows) { canvas->setFollowsSender(follows); }
    [[nodiscard]] bool mapFollowsSender() const { return canvas->followsSender(); }
    /// The clock that dates a fetch in the saved map's strip (UTC); the system's unless set.
    void setFetchClock(std::function<QDateTime()> clock) { fetchClock = std::move(clock); }
    /// The background picture for the map radius, relative to the working directory.
    [[nodiscard]] QString mapPicturePath() const { return canvas->picturePath(); }
    /// The background picture for a map radius (km), relative to the working directory.
    [[nodiscard]] static QString mapPicturePathFor(double radiusKm) {
        return MapCanvas::picturePathFor(radiusKm);
    }
    /// Starts reading and decoding the background picture for a map radius (km) on a helper
    /// thread; called at the start, before the window is made, and handed to it with
    /// takeMapPictureReadAhead so that the first redraw finds it decoded. A redraw uses that
    /// picture only while the file holds what it was decoded from, and reads the file itself
    /// otherwise, as without it.
    [[nodiscard]] static MapPictureCache::ReadingAhead readMapPictureAhead(double radiusKm) {
        return MapCanvas::readPictureAhead(radiusKm);
    }
    void takeMapPictureReadAhead(MapPictureCache::ReadingAhead reading) {
        canvas->takePictureReadAhead(std::move(reading));
    }

    // Event handlers.
    void FormCreate();
    /// Computes the map centre and draws the bare background into MapBitmap.
    void FormActivate();
    /// Releases the map picture; no map is drawn afterwards.
    void FormClose();
    /// "Hent logg": starts the fetch for the user (startFetch(FetchPurpose::User)); nothing
    /// while a fetch runs.
    void Button1Click();
    /// Starts the fetch of "Hent logg" for the question the controls hold now (captured
    /// here; see FetchQuestion) on a worker thread, and returns. While it runs "Hent logg" is
    /// disabled, the window shows the busy cursor and the map's corner the bytes received,
    /// and the views stay as they were. When the answer is in, the steps after the fetch run
    /// on this thread: the views are emptied, filled from the answer (extraction, analysis,
    /// Button2Click) and the map redrawn; a failure empties the views and, for the user,
    /// shows its box (a failure below the HTTP level and an error of the analysis or the
    /// redraw reach the error report, as they always have). Every way it ends is told by
    /// fetchFinished.
    /// @return false, doing nothing, while a fetch runs.
    bool startFetch(FetchPurpose purpose);
    /// Whether a fetch runs.
    [[nodiscard]] bool fetching() const { return runningFetch != nullptr; }
    /// Cancels the running fetch (Esc, a click on the progress note): the views, the map and
    /// the statistics stay as they were before it started, and no box is shown; fetchFinished
    /// tells Cancelled. Nothing when no fetch runs.
    void cancelFetch();
    /// The note in the map's corner while a fetch runs: "Henter … 12 kB (Esc avbryter)".
    [[nodiscard]] static QString fetchingNote(std::uint64_t bytesReceived);
    /// The analysis of the spot rows into the analysis list and Locator2: the one "Hent logg"
    /// has made of SynEdit2's rows, or SynEdit2's rows analysed now. A failure is raised with
    /// the lines before it in the list.
    void Button2Click();
    /// Fetches one page into pageBuffer with the window's fetch options, on the calling
    /// thread; false with the message in errorText on a failure at the HTTP level, a
    /// NetworkError thrown below it. "Hent logg" makes the same fetch on its worker thread
    /// (FetchAnswer).
    bool HttpGetPage(const std::string& address, std::string& pageBuffer, std::string& errorText);
    /// The choices of the fetches "Hent logg" makes; the program keeps the defaults, tests
    /// set shorter limits. The cancel flag and the byte count are the window's own.
    void setFetchOptions(const HttpFetchOptions& options) { fetchOptions = options; }
    /// "Kommunikasjon": shows the calculator in front.
    void Button4Click();
    /// The hand-over of the cursor line of the analysis list to the calculator.
    void SynEdit2DblClick();
    void SynEdit2Change();
    /// "Statistikk": shows the statistics of the analysis list in front.
    void Button5Click();
    /// A change of the analysis list's text: the statistics follow it while they show, redrawn
    /// when control is back in the event loop.
    void SynEdit3Change();
    /// "Sammenlign": shows the comparison of two signals in front, A filled from "Sender"; it
    /// fetches with this window's source, band, limit and date.
    void Button6Click();
    /// The comparison window, once "Sammenlign" has made it; null before.
    [[nodiscard]] TfrmCompare* comparisonWindow() const { return frmCompare; }
    /// The statistics window, once "Statistikk" has made it; null before.
    [[nodiscard]] TfrmStat* statisticsWindow() const { return frmStat; }
    /// The map redraw: background, then one marker per line of the analysis list, then the
    /// copy to the map area.
    void Update() { canvas->redraw(); }

    /// Replaces MapBitmap by the background picture. At a radius other than MapRadiusKm a missing
    /// picture leaves MapBitmap white, with a note saying so.
    /// @throws MapPictureError when the picture is missing (at MapRadiusKm) or cannot be read;
    ///   MapBitmap is white then.
    void DrawMapBackground() { canvas->drawBackground(); }
    /// Draws one numbered marker into MapBitmap.
    /// @param[in] distanceKm distance from the transmitter (km).
    /// @param[in] bearingDeg bearing from the transmitter, clockwise from north (degrees).
    /// @param[in] number the label, the line's number in the list.
    void PlotSpot(std::int32_t distanceKm, std::int32_t bearingDeg, std::int32_t number) {
        canvas->plotSpot(distanceKm, bearingDeg, number);
    }

    /// The map area's context menu: "Lag kart for <locator>" when the map maker is built in,
    /// enabled only while Locator2 holds a decodable locator; the "Kartradius" submenu, its
    /// item for the current radius checked.
    [[nodiscard]] std::unique_ptr<QMenu> createMapMenu();
    /// How the map's markers are drawn ("Farge", "Etiketter").
    void setMarkerOptions(const MapMarkerOptions& options);
    [[nodiscard]] const MapMarkerOptions& markerOptions() const { return canvas->markerOptions(); }
    /// A click on the marker of a line (from 0): the line is chosen in the list, shown, and
    /// handed over to the calculator as a double-click on it does.
    void markerClicked(int line);
    /// The map's "Følg": while on, "Hent logg" runs once per WSPR cycle (FetchFollower), the
    /// date is today's UTC date, the spots new since the previous fetch are drawn filled and
    /// the map's corner says what happened and when the next fetch is due. Not stored.
    void setFollowing(bool on);
    [[nodiscard]] bool following() const { return follower.running(); }
    /// The follower, whose clock tests replace.
    [[nodiscard]] FetchFollower& fetchFollower() { return follower; }
    /// Carries out the item chosen from the map menu (none: nothing).
    void mapMenuChosen(const QAction* chosen);
    /// Writes a new background picture for the locator in Locator2 at the map radius, then
    /// redraws.
    void MakeMapClick();
    /// "Lagre kart som PNG…": the map as shown, markers and corner notes included, with the
    /// strip of savedMapLines below it, into a file the user picks; the name offered holds the
    /// sender and the date ("vindrosk-QX9ZZQ-2022-05-10.png").
    void SaveMapClick();
    /// The map as "Lagre kart som PNG…" saves it: the map as shown with its corner notes, and
    /// below it a white strip with savedMapLines; null when no map is shown.
    [[nodiscard]] QImage savedMapImage() const;
    /// The strip's lines: sender, locator, band and date, then the source and the time of
    /// the fetch (UTC), as of the last "Hent logg" that completed; before one, the fields as
    /// they stand, not fetched.
    [[nodiscard]] QStringList savedMapLines() const;

    /// The analysis list's context menu: the text view's own items, then "Lagre liste som
    /// CSV…".
    [[nodiscard]] std::unique_ptr<QMenu> createListMenu();
    /// "Lagre liste som CSV…": the header line and the list's lines into a file the user
    /// picks. The file is written under a temporary name and renamed when complete, so a
    /// failed write leaves no part of it; the failure is reported.
    void SaveListClick();

    /// The notes in the map area's lower left corner, top line first: the page without a
    /// spot table, a picture of the wrong size or none for the radius, spots beyond the rim.
    [[nodiscard]] QStringList mapNotes() const { return canvas->notes(); }

    [[nodiscard]] const QImage& mapBitmap() const { return canvas->mapBitmap(); }
    [[nodiscard]] QRect mapRect() const { return canvas->mapRect(); }
    [[nodiscard]] MapCentre mapCentre() const { return canvas->mapCentre(); }

signals:
    /// The user chose a source in "Kilde".
    void sourceChosen(SpotSource source);
    /// The user switched "Som mottaker" on or off.
    void asReceiverChosen(bool asReceiver);
    /// The user chose a map radius from the "Kartradius" menu (km).
    void mapRadiusChosen(double radiusKm);
    /// The user turned "Kart følger senderen" on or off.
    void mapFollowsSenderChosen(bool follows);
    /// The user chose how the markers are drawn, from the "Farge" or "Etiketter" menu.
    void markerOptionsChosen(const MapMarkerOptions& options);
    /// A fetch started by startFetch has ended: its views are filled, it failed (after its
    /// box, for the user; before an error report), or it was cancelled.
    void fetchFinished(const FetchOutcome& outcome);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What a fetch was made for, as the saved map's strip names it.
    struct FetchRecord {
        QString sender;
        QString locator;
        QString band;
        QString dateText;
        QString source;
        std::optional<QDateTime> fetchedUtc; // none: not fetched
    };
    // The fields as they stand, fetched at fetchedUtc.
    [[nodiscard]] FetchRecord fetchRecord(std::optional<QDateTime> fetchedUtc) const;

    // The note of the fetched page in the map's corner (empty: none).
    void setPageNote(const QString& note) { canvas->setPageNote(note); }
    // The note a fetched page gives: a page without a table row, or an answer of askedSpots
    // spots that misses spots of the chosen date (CutDay); empty for neither.
    [[nodiscard]] QString pageNoteOf(const SpotPagePipeline& page,
                                     std::optional<std::size_t> askedSpots) const;
    // The hand-over of one analysis line to the calculator.
    void handOverLine(const std::string& line);
    // The question of "Hent logg" as the controls hold it now.
    [[nodiscard]] FetchQuestion captureQuestion() const;
    // The fetch's answer is in: the steps after the fetch.
    void fetchReturned();
    // A fetch under way: why it runs, what it asks and where its answer goes.
    struct RunningFetch {
        FetchPurpose purpose = FetchPurpose::User;
        FetchQuestion question;
        FetchRecord askedFor; // the fields as they stood at the click, for lastFetch
        std::shared_ptr<FetchedAnswer> answer;
        bool buttonHadFocus = false;
        QWidget* focusAfterStart = nullptr; // where the focus went as the button was disabled
    };
    // Shows the answer in the views; raises an error of the analysis or the redraw.
    void showAnswer(const RunningFetch& fetch, FetchedAnswer& answer);
    // Ends the busy state (the button, the cursor and the progress note as before) and
    // hands over the fetch that ran.
    std::unique_ptr<RunningFetch> endFetch();
    void showFetchProgress();
    // The items of "Log linjer" for the source: the query page's eight, and wspr.live's
    // larger numbers after them; a choice the source cannot take falls back to "500".
    void fitLimitItems();

    const std::unique_ptr<Ui::frmMain> ui;
    MapCanvas* canvas = nullptr; // the map area, PaintBox1 of the form
    TfrmKalk* frmKalk = nullptr;
    TfrmStat* frmStat = nullptr; // made by the first "Statistikk", owned by this window
    TfrmCompare* frmCompare = nullptr; // made by the first "Sammenlign", owned by this window
    bool statisticsPending = false; // a redraw of the statistics is queued
    std::string baseAddress;
    std::string wsprLiveBaseAddress{DefaultWsprLiveBaseAddress};
    QString settingsProblem;
    HttpFetchOptions fetchOptions;
    // The page "Hent logg" has fetched and analysed, until Button2Click shows its analysis.
    std::unique_ptr<SpotPagePipeline> fetchedPage;
    std::function<QDateTime()> fetchClock = &QDateTime::currentDateTimeUtc;
    std::optional<FetchRecord> lastFetch; // the last "Hent logg" that completed
    FetchWorker fetchWorker;
    FetchFollower follower;
    // The analysis lines of the last fetch while following, to tell the new ones.
    std::vector<std::string> linesBeforeFetch;
    // Counts the new lines of a fetch that has just filled the list, marks them on the map,
    // and keeps the lines for the next one; the number of new lines.
    int markNewLines();
    std::unique_ptr<RunningFetch> runningFetch;
    QTimer progressTimer; // the progress note's updates, ten a second at most
    QShortcut* cancelShortcut = nullptr; // Esc while a fetch runs; owned by the window
    // The side of the lines the list holds.
    SpotSide shownSide = SpotSide::Transmitter;
};
