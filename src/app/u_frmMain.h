// The main window: the query inputs along the top, the analysis list on the left and the
// azimuthal map on the right. "Hent logg" fetches the spot page, keeps the spot rows of the
// chosen date, analyses them into the list and redraws the map; a double-click on a line of
// the list hands that spot over to the calculator window. "Statistikk" opens the statistics
// of the list, which follow the list as it changes.
#pragma once

#include "ui_u_frmMain.h"

#include "MapCanvas.h"

#include "analysis/SpotPagePipeline.h"
#include "map/MapRadius.h"
#include "retrieval/SpotSide.h"
#include "retrieval/SpotSource.h"
#include "retrieval/http/HttpGetPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QAction;
class QMenu;
class TfrmKalk;
class TfrmStat;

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
    void setMapRadiusKm(double radiusKm) { ui.PaintBox1->setRadiusKm(radiusKm); }
    [[nodiscard]] double mapRadiusKm() const { return ui.PaintBox1->radiusKm(); }
    /// The background picture for the map radius, relative to the working directory.
    [[nodiscard]] QString mapPicturePath() const { return ui.PaintBox1->picturePath(); }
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
        ui.PaintBox1->takePictureReadAhead(std::move(reading));
    }

    // Event handlers.
    void FormCreate();
    /// Computes the map centre and draws the bare background into MapBitmap.
    void FormActivate();
    /// Releases the map picture; no map is drawn afterwards.
    void FormClose();
    /// "Hent logg": fetch, extract, analyse, redraw.
    void Button1Click();
    /// The analysis of the spot rows into the analysis list and Locator2: the one "Hent logg"
    /// has made of SynEdit2's rows, or SynEdit2's rows analysed now. A failure is raised with
    /// the lines before it in the list.
    void Button2Click();
    /// Fetches one page into pageBuffer; false with the message in errorText on a failure at
    /// the HTTP level, a NetworkError thrown below it.
    bool HttpGetPage(const std::string& address, std::string& pageBuffer, std::string& errorText);
    /// The choices of the fetches HttpGetPage makes; the program keeps the defaults, tests
    /// set a shorter no-data limit.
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
    /// The statistics window, once "Statistikk" has made it; null before.
    [[nodiscard]] TfrmStat* statisticsWindow() const { return frmStat; }
    /// The map redraw: background, then one marker per line of the analysis list, then the
    /// copy to the map area.
    void Update() { ui.PaintBox1->redraw(); }

    /// Replaces MapBitmap by the background picture. At a radius other than MapRadiusKm a missing
    /// picture leaves MapBitmap white, with a note saying so.
    /// @throws MapPictureError when the picture is missing (at MapRadiusKm) or cannot be read;
    ///   MapBitmap is white then.
    void DrawMapBackground() { ui.PaintBox1->drawBackground(); }
    /// Draws one numbered marker into MapBitmap.
    /// @param[in] distanceKm distance from the transmitter (km).
    /// @param[in] bearingDeg bearing from the transmitter, clockwise from north (degrees).
    /// @param[in] number the label, the line's number in the list.
    void PlotSpot(std::int32_t distanceKm, std::int32_t bearingDeg, std::int32_t number) {
        ui.PaintBox1->plotSpot(distanceKm, bearingDeg, number);
    }

    /// The map area's context menu: "Lag kart for <locator>" when the map maker is built in,
    /// enabled only while Locator2 holds a decodable locator; the "Kartradius" submenu, its
    /// item for the current radius checked.
    [[nodiscard]] std::unique_ptr<QMenu> createMapMenu();
    /// Carries out the item chosen from the map menu (none: nothing).
    void mapMenuChosen(const QAction* chosen);
    /// Writes a new background picture for the locator in Locator2 at the map radius, then
    /// redraws.
    void MakeMapClick();
    /// "Lagre kart som PNG…": the map as shown, markers included, into a file the user picks.
    void SaveMapClick();

    /// The analysis list's context menu: the text view's own items, then "Lagre liste som
    /// CSV…".
    [[nodiscard]] std::unique_ptr<QMenu> createListMenu();
    /// "Lagre liste som CSV…": the header line and the list's lines into a file the user
    /// picks. The file is written under a temporary name and renamed when complete, so a
    /// failed write leaves no part of it; the failure is reported.
    void SaveListClick();

    /// The notes in the map area's lower left corner, top line first: the page without a
    /// spot table, a picture of the wrong size or none for the radius, spots beyond the rim.
    [[nodiscard]] QStringList mapNotes() const { return ui.PaintBox1->notes(); }

    [[nodiscard]] const QImage& mapBitmap() const { return ui.PaintBox1->mapBitmap(); }
    [[nodiscard]] QRect mapRect() const { return ui.PaintBox1->mapRect(); }
    [[nodiscard]] MapCentre mapCentre() const { return ui.PaintBox1->mapCentre(); }

signals:
    /// The user chose a source in "Kilde".
    void sourceChosen(SpotSource source);
    /// The user switched "Som mottaker" on or off.
    void asReceiverChosen(bool asReceiver);
    /// The user chose a map radius from the "Kartradius" menu (km).
    void mapRadiusChosen(double radiusKm);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The note of the fetched page in the map's corner (empty: none).
    void setPageNote(const QString& note) { ui.PaintBox1->setPageNote(note); }
    // The hand-over of one analysis line to the calculator.
    void handOverLine(const std::string& line);
    // Fetches the query page, or wspr.live's answer, and hands it to the page's pipeline;
    // false with the message in errorText when the fetch failed.
    bool fetchQueryPage(const std::string& sender, const std::string& reporter, int bandPosition,
                        int limitPosition, SpotPagePipeline& page, std::string& errorText);
    bool fetchWsprLive(const std::string& sender, const std::string& reporter, int bandPosition,
                       int limitPosition, SpotPagePipeline& page, std::string& errorText);
    // The items of "Log linjer" for the source: the query page's eight, and wspr.live's
    // larger numbers after them; a choice the source cannot take falls back to "500".
    void fitLimitItems();

    Ui::frmMain ui;
    TfrmKalk* frmKalk = nullptr;
    TfrmStat* frmStat = nullptr; // made by the first "Statistikk", owned by this window
    bool statisticsPending = false; // a redraw of the statistics is queued
    std::string baseAddress;
    std::string wsprLiveBaseAddress{DefaultWsprLiveBaseAddress};
    QString settingsProblem;
    HttpFetchOptions fetchOptions;
    // The page "Hent logg" has fetched and analysed, until Button2Click shows its analysis.
    std::unique_ptr<SpotPagePipeline> fetchedPage;
    // The side of the lines the list holds.
    SpotSide shownSide = SpotSide::Transmitter;
};
