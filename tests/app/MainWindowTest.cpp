// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its start values and focus order, and the "Hent logg" command against a
// local fake of the spot database.
#include "AppTestSupport.h"

#include "app/DateField.h"
#include "app/LineListView.h"
#include "calculator/u_frmKalk.h"

#include "map/AzimuthalProjection.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotQuery.h"
#include "support/FakeSpotServer.h"
#include "support/HostileServers.h"
#include "support/SpotPage.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

namespace {

// pixel() on an RGB32 image gives a value with alpha 255, and so does qRgb, so the colours can be
// compared as whole numbers.
const QRgb Red = qRgb(255, 0, 0);
const QRgb White = qRgb(255, 255, 255);

TEST(MainWindowStartTest, WindowCaptionSizeAndBorder) {
    // Declared before the window, so it is destroyed after it. The other tests and the fixture
    // keep the same order.
    TemporaryWorkingDirectory workingDirectory;
    TfrmMain window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vindrosk v.0.5"));
    EXPECT_EQ(window.size(), QSize(1269, 719));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(Child<QWidget>(window, "PaintBox1")->geometry(), QRect(553, 1, 705, 705));
    EXPECT_EQ(window.mapBitmap().size(), QSize(705, 705));
    EXPECT_EQ(window.mapRect(), QRect(0, 0, 705, 705));
    // White until the first redraw.
    QImage white(705, 705, QImage::Format_RGB32);
    // A QImage made from a size has undefined pixels, so it must be filled before it is compared.
    // Its format matters too, because images of different formats never compare equal.
    white.fill(Qt::white);
    EXPECT_EQ(window.mapBitmap(), white);
}

TEST(MainWindowStartTest, ControlsShowTheirStartValues) {
    TemporaryWorkingDirectory workingDirectory;
    TfrmMain window;
    window.show();
    auto* band = Child<QComboBox>(window, "cbBand");
    auto* lines = Child<QComboBox>(window, "cbLines");
    EXPECT_EQ(band->currentIndex(), 4);
    EXPECT_EQ(band->currentText(), QStringLiteral("80m"));
    // The loop below uses the box's index on BandItems, so a count that differs must end the test
    // here rather than read past the array.
    ASSERT_EQ(band->count(), static_cast<int>(BandItems.size()));
    for (int i = 0; i < band->count(); ++i)
        EXPECT_EQ(band->itemText(i).toStdString(), BandItems[static_cast<std::size_t>(i)]);
    EXPECT_EQ(lines->currentIndex(), 3);
    EXPECT_EQ(lines->currentText(), QStringLiteral("100"));
    // Same guard as for the bands: the loop reads LimitItems at each index of the box.
    ASSERT_EQ(lines->count(), static_cast<int>(LimitItems.size()));
    for (int i = 0; i < lines->count(); ++i)
        EXPECT_EQ(lines->itemText(i).toStdString(), LimitItems[static_cast<std::size_t>(i)]);

    EXPECT_EQ(Child<QLineEdit>(window, "leSpottedCS")->text(), QStringLiteral("QX9ZZQ"));
    // A null QString equals an empty one, so this asks for no text and does not depend on how the
    // field stores it.
    EXPECT_EQ(Child<QLineEdit>(window, "Locator2")->text(), QString());
    EXPECT_EQ(Child<QLineEdit>(window, "leSpotterCS")->text(), QString());
    EXPECT_EQ(Child<LineListView>(window, "SynEdit3")->lineCount(), 0);
    auto* date = Child<DateField>(window, "DateTimePicker1");
    EXPECT_EQ(date->text(), QStringLiteral("2022-05-10"));
    EXPECT_EQ(date->dateText(), "2022-05-10");

    const struct {
        const char* name;
        const char* text;
    } buttons[] = {{"Button1", "Hent logg"}, {"Button2", "Finn SNR"}, {"Button4", "Kommunikasjon"}};
    for (const auto& button : buttons)
        EXPECT_EQ(Child<QPushButton>(window, button.name)->text(), QString::fromUtf8(button.text));
    const struct {
        const char* name;
        const char* text;
    } labels[] = {{"Label12", "Bånd"},      {"Label14", "Log linjer"},
                  {"Label3", "Dato"},       {"leSpottedCSLabel", "Sender"},
                  {"Locator2Label", "QRA"}, {"leSpotterCSLabel", "Spotter Callsign"}};
    // The captions are UTF-8 bytes in this source, "Bånd" among them, so they are decoded with
    // fromUtf8 before the comparison.
    for (const auto& label : labels)
        EXPECT_EQ(Child<QLabel>(window, label.name)->text(), QString::fromUtf8(label.text));
}

TEST(MainWindowStartTest, HiddenControlsAreNeverShown) {
    TemporaryWorkingDirectory workingDirectory;
    TfrmMain window;
    // isVisible() is true only once the window itself is shown. Without this call the first loop
    // would pass for any control and the second would fail.
    window.show();
    for (const char* name : {"SynEdit1", "SynEdit2", "Button2", "leSpotterCS"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Child<QWidget>(window, name)->isVisible());
    }
    for (const char* name : {"Button1", "cbBand", "cbLines", "Locator2", "SynEdit3", "leSpottedCS",
                             "DateTimePicker1", "Button4", "Button5", "PaintBox1"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Child<QWidget>(window, name)->isVisible());
    }
}

TEST(MainWindowStartTest, FocusOrderStartsWithHentLogg) {
    TemporaryWorkingDirectory workingDirectory;
    TfrmMain window;
    // The hidden controls SynEdit1, SynEdit2, Button2 and leSpotterCS have places in this order
    // too, because the focus chain also links widgets that are not visible.
    const QStringList expected
        = {"Button1",  "cbBand",      "cbLines",     "Locator2",        "SynEdit2",
           "SynEdit3", "SynEdit1",    "leSpottedCS", "DateTimePicker1", "Button2",
           "Button4",  "leSpotterCS", "Button5"};
    QStringList chain;
    QWidget* widget = Child<QWidget>(window, "Button1");
    // The focus chain is a ring that also passes through widgets not listed above, such as the
    // inner parts of combo boxes. Each expected name is taken at its first meeting and the rest
    // are skipped. The limit of 200 steps ends the walk if a name is missing, and the shorter list
    // then fails the comparison.
    for (int i = 0; i < 200 && chain.size() < expected.size(); ++i) {
        if (expected.contains(widget->objectName()) && !chain.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(chain, expected);

    window.show();
    window.activateWindow();
    // focusWidget() gives null until a window of the application is active, so the start focus
    // can't be read before this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(window, "Button1"));
}

TEST(MainWindowStartTest, AnalysisListNumbersItsLinesInAFixedPitchFont) {
    TemporaryWorkingDirectory workingDirectory;
    TfrmMain window;
    auto* list = Child<LineListView>(window, "SynEdit3");
    EXPECT_GT(list->lineNumberAreaWidth(), 0);
    // SynEdit2 is the same kind of view with its numbering off, which shows that the numbers are a
    // setting of each view and not of the class.
    EXPECT_EQ(Child<LineListView>(window, "SynEdit2")->lineNumberAreaWidth(), 0);
    const QString family = list->font().family();
    // Courier New is not installed on every platform, so the system's fixed-pitch font is accepted
    // in its place.
    EXPECT_TRUE(family == QStringLiteral("Courier New")
                || family == QFontDatabase::systemFont(QFontDatabase::FixedFont).family())
        << family.toStdString();
    // The style strategy is a set of flags, so the one bit is masked out and other flags may be
    // set beside it.
    EXPECT_EQ(list->font().styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
}

// "Hent logg" against the fake server.
class HentLoggTest : public ::testing::Test {
protected:
    // The fixture's members exist by now, so the picture is written into the temporary directory,
    // and it has to be there before the window is activated and fetches draw on it. The calculator
    // gets the window as its parent, which therefore deletes it. FormActivate is called directly
    // because most of these tests never show the window.
    void SetUp() override {
        WriteMapPicture();
        window.setCalculator(new TfrmKalk(&window));
        window.FormActivate();
    }

    // Runs one whole command against the given server. The tests read the views and boxes straight
    // after it with no wait of their own, so it must not return while the fetch is still running.
    // The server has to outlive the call.
    void fetchFrom(const FakeSpotServer& server) {
        window.setServerBaseAddress(server.baseAddress());
        ClickHentLogg(window);
    }

    std::vector<std::string> lines(const char* view) {
        return Child<LineListView>(window, view)->lines();
    }

    // Turns a distance and bearing, as they stand at the end of an analysis line, into the pixel
    // at the centre of that spot's ring on the 705 x 705 map.
    static QPoint markerPoint(std::int32_t distanceKm, std::int32_t bearingDeg) {
        const PixelPoint p = PolarToPixel(distanceKm, bearingDeg, 705, ComputeMapCentre(705, 705));
        return {p.x, p.y};
    }

    // Members are destroyed in reverse order: the window goes first, while the box recorder and
    // the directory it may still use are there.
    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
};

TEST_F(HentLoggTest, FillsTheThreeViewsAndDrawsTheRings) {
    // A default SpotPageRow is a complete row with reporter QX7RPT at IO91WM. A test sets just the
    // fields it is about, here the reporter and a locator far away.
    SpotPageRow far;
    far.reporter = "QX3FAR";
    far.reporterGrid = "FN31PR";
    const std::string page = SpotPage({SpotPageRow{}, far});
    const FakeSpotServer server(FakeSpotServer::okResponse(page));
    fetchFrom(server);

    EXPECT_TRUE(boxes.fetchFailures.empty());
    EXPECT_TRUE(boxes.errorReports.empty());
    EXPECT_EQ(lines("SynEdit1"), SplitPageLines(page));
    EXPECT_EQ(lines("SynEdit2").size(), 2u);
    const std::vector<std::string> analysed = lines("SynEdit3");
    ASSERT_EQ(analysed.size(), 2u);
    // The last two fields are the distance in km and the bearing in degrees, the same 1156 and 221
    // that are handed to markerPoint below.
    EXPECT_EQ(analysed[0], "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221");
    // rfind with position 0 matches at the start only, so this is a "starts with" test. The
    // distance and bearing of the far spot are left open.
    EXPECT_EQ(analysed[1].rfind("2022-05-10 12:22;QX3FAR;FN31PR;-21;37;", 0), 0u) << analysed[1];
    // The field was empty at the start, so this locator was filled in by the fetch.
    EXPECT_EQ(Child<QLineEdit>(window, "Locator2")->text(), QStringLiteral("JO59JW"));
    // The band goes into the query without its unit, "80m" as band=80, while the limit is the text
    // of the box.
    EXPECT_NE(server.lastRequest().find(
                  "GET /olddb?mode=html&band=80&limit=100&findcall=QX9ZZQ&findreporter=&sort=date"),
              std::string::npos);

    const QPoint p = markerPoint(1156, 221);
    // The marker is a ring: white at its centre and red four pixels above and four to the left.
    EXPECT_EQ(window.mapBitmap().pixel(p), White);
    EXPECT_EQ(window.mapBitmap().pixel(p + QPoint(0, -4)), Red);
    EXPECT_EQ(window.mapBitmap().pixel(p + QPoint(-4, 0)), Red);
    // The second spot lies beyond 3000 km: nothing of its ring on the map, nothing at the
    // centre.
    EXPECT_EQ(window.mapBitmap().pixel(352, 352), PictureColour.rgb());
}

TEST_F(HentLoggTest, QueryTakesTheSelectedPositionsAndTypedTexts) {
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({})));
    // Position 0 must become band=all and position 7 limit=500. The slash of "QX9ZZQ/P" is
    // expected in the request as it is, not percent-encoded.
    Child<QComboBox>(window, "cbBand")->setCurrentIndex(0);
    Child<QComboBox>(window, "cbLines")->setCurrentIndex(7);
    Child<QLineEdit>(window, "leSpottedCS")->setText(QStringLiteral("QX9ZZQ/P"));
    fetchFrom(server);
    EXPECT_NE(
        server.lastRequest().find("band=all&limit=500&findcall=QX9ZZQ/P&findreporter=&sort=date"),
        std::string::npos)
        << server.lastRequest();

    // Text typed into the band box that names no item leaves no item selected.
    Child<QComboBox>(window, "cbBand")->setEditText(QStringLiteral("70cm"));
    // The line count is sent as typed, so 150 reaches the query while the unknown band gives an
    // empty value. The "&" in the text searched for makes sure that the number ends there.
    Child<QComboBox>(window, "cbLines")->setEditText(QStringLiteral("150"));
    fetchFrom(server);
    EXPECT_NE(server.lastRequest().find("band=&limit=150&"), std::string::npos)
        << server.lastRequest();
}

// Each case has its own server, so its request count starts at zero. The date field is the
// counter-example: Return there must start nothing.
TEST_F(HentLoggTest, ReturnInSenderOrQraRunsHentLogg) {
    const struct {
        const char* name;
        const char* box;
        Qt::Key key;
        bool fetches;
    } cases[] = {
        {"ReturnInSender", "leSpottedCS", Qt::Key_Return, true},
        {"KeypadEnterInSender", "leSpottedCS", Qt::Key_Enter, true},
        {"ReturnInQra", "Locator2", Qt::Key_Return, true},
        {"ReturnInTheDateField", "DateTimePicker1", Qt::Key_Return, false},
    };
    // Key presses go to the focus widget of a shown window, so the window has to be on screen
    // before setFocus and keyClick.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
        window.setServerBaseAddress(server.baseAddress());
        // Emptied by hand so that the row count at the end belongs to this case. In the date field
        // case, the row of the case before would otherwise still be listed.
        Child<LineListView>(window, "SynEdit3")->setLines({});
        auto* box = Child<QWidget>(window, testCase.box);
        box->setFocus();
        QTest::keyClick(box, testCase.key);
        // Read before the event loop runs again: the key press itself starts the fetch, and the
        // page arrives later, during WaitForFetch.
        EXPECT_EQ(window.fetching(), testCase.fetches);
        WaitForFetch(window);
        EXPECT_EQ(server.requestCount(), testCase.fetches ? 1 : 0);
        EXPECT_EQ(lines("SynEdit3").size(), testCase.fetches ? 1u : 0u);
    }
    // What is typed into "Sender" is what is asked for.
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({})));
    window.setServerBaseAddress(server.baseAddress());
    auto* sender = Child<QLineEdit>(window, "leSpottedCS");
    // With the old text selected, typing replaces it. Otherwise the new callsign would be added to
    // QX9ZZQ.
    sender->selectAll();
    QTest::keyClicks(sender, QStringLiteral("QX1ABC"));
    QTest::keyClick(sender, Qt::Key_Return);
    WaitForFetch(window);
    EXPECT_NE(server.lastRequest().find("findcall=QX1ABC&"), std::string::npos)
        << server.lastRequest();
}

TEST_F(HentLoggTest, DateFilterAndTheEmptyDate) {
    SpotPageRow other;
    other.timeStamp = "2022-05-11 01:02";
    other.reporter = "QX2DAY";
    // The same page with one spot on 10 May and one on 11 May is served each time, so the
    // differing row counts come from the window's own date filter and not from the server.
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}, other})));
    auto* date = Child<DateField>(window, "DateTimePicker1");

    const struct {
        const char* name;
        QDate date;
        std::size_t rows;
    } cases[] = {
        {"ChosenDate", QDate(2022, 5, 10), 1},
        {"OtherDate", QDate(2022, 5, 11), 1},
        {"DateWithoutSpots", QDate(2023, 1, 1), 0},
        {"EmptyDateKeepsEveryRow", DateField::EmptyDate, 2},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        date->setDate(testCase.date);
        fetchFrom(server);
        EXPECT_EQ(lines("SynEdit2").size(), testCase.rows);
        EXPECT_EQ(lines("SynEdit3").size(), testCase.rows);
    }
    // The empty date is the last case of the table, so it is still set when the tool tip is read.
    // Keep it last if cases are added.
    EXPECT_TRUE(date->toolTip().contains(QStringLiteral("NULL")));
}

TEST_F(HentLoggTest, PageWithoutRowsOfTheDateRedrawsTheBareMap) {
    const FakeSpotServer good(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    // The first fetch leaves a ring on the map. Without it, the check for the bare map further
    // down would pass even if nothing were redrawn.
    fetchFrom(good);
    ASSERT_EQ(lines("SynEdit3").size(), 1u);
    const FakeSpotServer empty(FakeSpotServer::okResponse("<html><body>no table</body></html>"));
    fetchFrom(empty);
    EXPECT_TRUE(lines("SynEdit2").empty());
    EXPECT_TRUE(lines("SynEdit3").empty());
    // The ring's centre shows the picture's colour again, so the map was drawn anew from the
    // picture and not on top of the old one.
    EXPECT_EQ(window.mapBitmap().pixel(markerPoint(1156, 221)), PictureColour.rgb());
    // A page without spots has no sender locator to offer, and the one found earlier stays in the
    // field.
    EXPECT_EQ(Child<QLineEdit>(window, "Locator2")->text(), QStringLiteral("JO59JW"));
}

TEST_F(HentLoggTest, PageWithoutATableRowIsSaidInTheMapCorner) {
    const FakeSpotServer errorPage(
        FakeSpotServer::okResponse("<html><body><h1>Database unavailable</h1></body></html>"));
    fetchFrom(errorPage);
    EXPECT_TRUE(boxes.fetchFailures.empty());
    EXPECT_TRUE(boxes.errorReports.empty());
    EXPECT_TRUE(lines("SynEdit3").empty());
    EXPECT_EQ(window.mapNotes(), QStringList{QStringLiteral("Siden har ingen spot-tabell")});
    // grab() paints the widget as the user sees it, with the note, so the corner is read from here
    // and not from mapBitmap().
    const QImage shown = Child<QWidget>(window, "PaintBox1")->grab().toImage();
    EXPECT_NE(shown.pixel(20, 690), PictureColour.rgb()); // the note's box
    EXPECT_EQ(shown.pixel(352, 352), PictureColour.rgb());

    // A day without spots still has the header row: no note, and the next fetch clears it.
    const FakeSpotServer noSpots(FakeSpotServer::okResponse(SpotPage({})));
    fetchFrom(noSpots);
    EXPECT_TRUE(window.mapNotes().isEmpty());
    // Converted because images of different formats never compare equal. With no note left, the
    // widget must show the map bitmap pixel for pixel.
    EXPECT_EQ(
        Child<QWidget>(window, "PaintBox1")->grab().toImage().convertToFormat(QImage::Format_RGB32),
        window.mapBitmap());
}

// The saved map's strip names what the last completed fetch was made for, and when.
TEST_F(HentLoggTest, SavedMapStripNamesTheFetch) {
    // A fixed clock makes the time in the strip predictable: 14:03:07 UTC. It has to be set before
    // the fetch, whose time the strip names.
    window.setFetchClock(
        [] { return QDateTime(QDate(2022, 5, 10), QTime(14, 3, 7), QTimeZone::utc()); });
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    fetchFrom(server);
    const QStringList fetched
        = {QStringLiteral("Sender QX9ZZQ · QRA JO59JW · bånd 80m · 2022-05-10"),
           QStringLiteral("Kilde WSPRnet · hentet 2022-05-10 14:03:07 UTC")};
    EXPECT_EQ(window.savedMapLines(), fetched);
    // Typing another sender afterwards does not change what the map shows.
    Child<QLineEdit>(window, "leSpottedCS")->setText(QStringLiteral("QX1ABC"));
    EXPECT_EQ(window.savedMapLines(), fetched);
}

TEST_F(HentLoggTest, FailedFetchShowsItsBoxUnderTheBusyCursor) {
    // A good fetch first, so that the views and the map hold something. After the failures the
    // views must be empty but the map unchanged, and neither could be told from the start state
    // without it.
    const FakeSpotServer good(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    fetchFrom(good);
    const QImage mapBefore = window.mapBitmap();

    const struct {
        const char* name;
        std::string response;
        QString message;
    } cases[] = {
        {"NotFound", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n",
         QStringLiteral("Unexpected response status code: 404")},
        {"Redirect",
         "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n",
         QStringLiteral("Unexpected response status code: 302")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The recorder keeps adding to its list, so it is emptied to let each case count exactly
        // one box.
        boxes.fetchFailures.clear();
        const FakeSpotServer server(testCase.response);
        fetchFrom(server);
        ASSERT_EQ(boxes.fetchFailures.size(), 1u);
        EXPECT_EQ(boxes.fetchFailures[0].text, testCase.message);
        // The recorder notes the cursor at the moment the box is shown, so the busy cursor is
        // still on then. The next check asks for it after the command, when it must be gone.
        EXPECT_TRUE(boxes.fetchFailures[0].busyCursor);
        EXPECT_FALSE(BoxRecorder::busyCursorShowing());
        for (const char* view : {"SynEdit1", "SynEdit2", "SynEdit3"})
            EXPECT_TRUE(lines(view).empty()) << view;
        EXPECT_EQ(window.mapBitmap(), mapBefore);
        EXPECT_TRUE(boxes.errorReports.empty());
    }
}

TEST_F(HentLoggTest, HostileServerShowsItsBoxAndLeavesTheViewsEmpty) {
    const FakeSpotServer good(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    fetchFrom(good);
    const QImage mapBefore = window.mapBitmap();
    // The window waits 120 s for a silent server; the test waits 300 ms.
    HttpFetchOptions fetchOptions;
    fetchOptions.noDataLimit = std::chrono::milliseconds(300);
    // The options stay with the window, so one call covers each case below. It comes after the
    // good fetch, which runs with the normal limit.
    window.setFetchOptions(fetchOptions);

    for (const HostileServerCase& testCase : HostileServerCases()) {
        SCOPED_TRACE(testCase.name);
        boxes.fetchFailures.clear();
        const FakeSpotServer server(testCase.server);
        fetchFrom(server);
        ASSERT_EQ(boxes.fetchFailures.size(), 1u);
        // The port is different for each server and is part of some messages. "0.3" is the 300 ms
        // limit from above written in seconds, so the two must be changed together.
        EXPECT_EQ(boxes.fetchFailures[0].text.toStdString(),
                  HostileServerMessage(testCase, server.port(), "0.3"));
        for (const char* view : {"SynEdit1", "SynEdit2", "SynEdit3"})
            EXPECT_TRUE(lines(view).empty()) << view;
        EXPECT_EQ(window.mapBitmap(), mapBefore);
        EXPECT_TRUE(boxes.errorReports.empty());
    }
}

TEST_F(HentLoggTest, ConnectionResetInTheBodyLeavesTheViewsEmpty) {
    const FakeSpotServer good(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    fetchFrom(good);
    const QImage mapBefore = window.mapBitmap();

    FakeSpotServer::Options options;
    // With 200 rows the page is long enough for half of the response to end inside the table, well
    // after the headers.
    options.response = FakeSpotServer::okResponse(SpotPage(GeneratedRows(200)));
    options.behaviour = FakeSpotServer::Behaviour::ResetMidway;
    // Worked out from the finished response, so it must come after the line that sets it.
    options.resetAfterBytes = options.response.size() / 2;
    const FakeSpotServer server(options);
    boxes.fetchFailures.clear();
    fetchFrom(server);
    ASSERT_EQ(boxes.fetchFailures.size(), 1u);
    EXPECT_EQ(boxes.fetchFailures[0].text, QStringLiteral("Error reading data from socket"));
    // Half a page had arrived by then, yet none of it is shown: the views take a page whole or not
    // at all.
    for (const char* view : {"SynEdit1", "SynEdit2", "SynEdit3"})
        EXPECT_TRUE(lines(view).empty()) << view;
    EXPECT_EQ(window.mapBitmap(), mapBefore);
    EXPECT_TRUE(boxes.errorReports.empty());
}

TEST_F(HentLoggTest, AnalysisErrorKeepsEarlierLinesAndSkipsTheRedraw) {
    const FakeSpotServer good(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    fetchFrom(good);
    const QImage mapBefore = window.mapBitmap();

    // The bad row stands between two good ones. The first shows that lines made before the error
    // stay, and the last, QX5LTR, shows that the analysis stops there and does not skip on to the
    // next row.
    SpotPageRow bad;
    bad.snr = "abc";
    SpotPageRow later;
    later.reporter = "QX5LTR";
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}, bad, later})));
    fetchFrom(server);

    ASSERT_EQ(boxes.errorReports.size(), 1u);
    EXPECT_EQ(boxes.errorReports[0].caption, QStringLiteral("vindrosk"));
    EXPECT_EQ(boxes.errorReports[0].text, ReportTextOf("\"abc\" is an invalid integer."));
    // Unlike the box for a failed fetch, the error report appears after the busy cursor has been
    // taken away.
    EXPECT_FALSE(boxes.errorReports[0].busyCursor);
    EXPECT_FALSE(BoxRecorder::busyCursorShowing());
    // The spot rows are filled in before the analysis starts, so all three are there although just
    // one was analysed.
    EXPECT_EQ(lines("SynEdit2").size(), 3u);
    EXPECT_EQ(lines("SynEdit3"),
              std::vector<std::string>{"2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221"});
    EXPECT_EQ(window.mapBitmap(), mapBefore);
    // An exit status is recorded when the report is answered with Abort, which is not the answer
    // here, so the program goes on.
    EXPECT_FALSE(boxes.exitStatus.has_value());
}

// The analysis reads the rows as SynEdit2 holds them: a byte that is no UTF-8 is a U+FFFD
// there, so the reporter's locator below is eight bytes long, names no place and gives -1,
// where its byte as sent would stand for a digit and fail the analysis.
TEST_F(HentLoggTest, RowsAreAnalysedAsTheSpotRowViewHoldsThem) {
    SpotPageRow odd;
    // The hex escape ends at the W, which is no hex digit, so the string is six bytes with the
    // single byte 0x80 in fourth place.
    odd.reporterGrid = "IO9\x80WM";
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({odd, SpotPageRow{}})));
    fetchFrom(server);

    EXPECT_TRUE(boxes.errorReports.empty());
    EXPECT_EQ(lines("SynEdit3"),
              (std::vector<std::string>{"2022-05-10 12:22;QX7RPT;IO9\xEF\xBF\xBDWM;-21;37;-1;-1",
                                        "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221"}));
    EXPECT_EQ(Child<QLineEdit>(window, "Locator2")->text(), QStringLiteral("JO59JW"));
}

TEST_F(HentLoggTest, ControlBytesInTheErrorReportAreShownVisibly) {
    // The box used to show "-5 where the C string ended at the NUL.
    SpotPageRow bad;
    // The length of 4 is needed: without it the string would end at the NUL and hold just "-5".
    // The four bytes are the minus sign, the 5, the NUL and the escape character.
    bad.snr = std::string("-5\0\x1b", 4);
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({bad})));
    fetchFrom(server);

    ASSERT_EQ(boxes.errorReports.size(), 1u);
    EXPECT_EQ(boxes.errorReports[0].text, ReportTextOf("\"-5\\x00\\x1b\" is an invalid integer."));
}

TEST_F(HentLoggTest, LocatorsThatNameNoPlaceAreListedWithMarks) {
    // Three ways a locator can differ from the usual six characters in range: five characters,
    // letters beyond the end of the grid, and a bare four-character square. The first two are
    // listed with -1 for distance and bearing and do not stop the analysis. The square is valid
    // and gives 970 km at 196 degrees.
    SpotPageRow fiveCharacters;
    fiveCharacters.reporterGrid = "JO59L";
    SpotPageRow offTheEarth;
    offTheEarth.reporterGrid = "ZZ99ZZ";
    SpotPageRow square;
    square.reporterGrid = "JO31";
    const FakeSpotServer server(
        FakeSpotServer::okResponse(SpotPage({fiveCharacters, offTheEarth, square})));
    fetchFrom(server);

    EXPECT_TRUE(boxes.errorReports.empty());
    EXPECT_EQ(lines("SynEdit3"),
              (std::vector<std::string>{"2022-05-10 12:22;QX7RPT;JO59L;-21;37;-1;-1",
                                        "2022-05-10 12:22;QX7RPT;ZZ99ZZ;-21;37;-1;-1",
                                        "2022-05-10 12:22;QX7RPT;JO31;-21;37;970;196"}));
}

TEST_F(HentLoggTest, UnreachableServerReachesTheErrorReport) {
    // No fake server is started: the test counts on nothing listening on port 1 of this machine,
    // so the connection fails at once.
    window.setServerBaseAddress("http://127.0.0.1:1");
    ClickHentLogg(window);
    // A failed connection arrives as an error report, whereas a bad answer from a server that was
    // reached, such as a 404, is shown in the fetch failure box.
    ASSERT_EQ(boxes.errorReports.size(), 1u);
    EXPECT_EQ(boxes.errorReports[0].text, ReportTextOf("Connect to 127.0.0.1:1 failed."));
    EXPECT_FALSE(BoxRecorder::busyCursorShowing());
    EXPECT_TRUE(lines("SynEdit1").empty());
}

TEST_F(HentLoggTest, UnusableBaseAddressGivesAClearError) {
    // In order: nothing at all, no scheme, a scheme other than HTTP, a blank inside the address,
    // and a scheme without a host.
    const char* const addresses[]
        = {"", "127.0.0.1:1", "ftp://127.0.0.1:1", "http://127.0.0.1:1 x", "http://"};
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        boxes.fetchFailures.clear();
        boxes.errorReports.clear();
        window.setServerBaseAddress(address);
        ClickHentLogg(window);
        // Either kind of box will do, as long as there is exactly one. The ASSERT also protects
        // the next statement, which takes the first entry of whichever list is not empty.
        const std::size_t shown = boxes.fetchFailures.size() + boxes.errorReports.size();
        ASSERT_EQ(shown, 1u);
        const QString text = boxes.fetchFailures.empty() ? boxes.errorReports[0].text
                                                         : boxes.fetchFailures[0].text;
        EXPECT_FALSE(text.trimmed().isEmpty());
        EXPECT_FALSE(BoxRecorder::busyCursorShowing());
        EXPECT_TRUE(lines("SynEdit1").empty());
    }
}

TEST_F(HentLoggTest, AbortInTheErrorReportEndsWithAFailureStatus) {
    // Must be set before the fetch, because the recorder gives this answer while the command is
    // still running. It records the exit status instead of ending the test program.
    boxes.answer = UserMessages::Choice::Abort;
    SpotPageRow bad;
    bad.powerDbm = "lots";
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({bad})));
    fetchFrom(server);
    ASSERT_EQ(boxes.errorReports.size(), 1u);
    // Stops the test before the status is read below, since reading an empty optional is
    // undefined.
    ASSERT_TRUE(boxes.exitStatus.has_value());
    EXPECT_NE(*boxes.exitStatus, 0);
}

TEST_F(HentLoggTest, KommunikasjonShowsTheCalculator) {
    // Found through the parent link made in SetUp, not through any accessor of the window.
    auto* calculator = window.findChild<TfrmKalk*>();
    ASSERT_NE(calculator, nullptr);
    EXPECT_FALSE(calculator->isVisible());
    window.show();
    QTest::mouseClick(Child<QPushButton>(window, "Button4"), Qt::LeftButton);
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_EQ(Child<QLabel>(*calculator, "Label1")->text(), QStringLiteral("Kalkulert SNR:"));
    // Closing must only hide the calculator. The same pointer is used afterwards and the button
    // has to bring the same object back, so it must not delete itself on close.
    calculator->close();
    EXPECT_FALSE(calculator->isVisible());
    QTest::mouseClick(Child<QPushButton>(window, "Button4"), Qt::LeftButton);
    EXPECT_TRUE(calculator->isVisible());
}

TEST_F(HentLoggTest, MissingPictureAtTheEndOfHentLoggKeepsTheList) {
    // SetUp has already activated the window with the picture in place, so the error shows that
    // the file is opened again when the map is drawn at the end of a fetch.
    QFile::remove(TfrmMain::MapPicturePath);
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    fetchFrom(server);
    ASSERT_EQ(boxes.errorReports.size(), 1u);
    EXPECT_EQ(boxes.errorReports[0].text,
              ReportTextOf("Unable to open file \"./AzimuthalMap3000km705x705.bmp\"."));
    // The list is filled before the map is drawn, so a missing picture costs the drawing but not
    // the analysis.
    EXPECT_EQ(lines("SynEdit3").size(), 1u);
    // Reported once per run: the next command stays quiet about it.
    fetchFrom(server);
    // The recorder was not cleared in between, so a count that is still 1 means the second fetch
    // added no report.
    EXPECT_EQ(boxes.errorReports.size(), 1u);
    EXPECT_EQ(lines("SynEdit3").size(), 1u);
}

// The calendar of the date field, opened by a click on the field's arrow: an empty field
// opens it at today's month, a date at the date's month. The calendar is made only when it
// first opens.
struct CalendarCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    QDate date;
    QDate page; // the month shown
};

class DateFieldCalendar : public ::testing::TestWithParam<CalendarCase> { };

TEST_P(DateFieldCalendar, OpensAtTheMonthOfTheDate) {
    DateField field;
    field.resize(120, 24);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    // Checked before the click, as this is what shows that the calendar is not made together with
    // the field.
    EXPECT_EQ(field.findChild<QCalendarWidget*>(), nullptr);
    field.setDate(GetParam().date);
    // The click lands four pixels inside the right edge at half height, about (116, 12) in a field
    // of 120 x 24. It uses the field's real size in case the layout gave it another one.
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(field.width() - 4, field.height() / 2));
    auto* calendar = field.findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    // Year and month are compared but not the day, so the day in the table's page value has no
    // effect.
    EXPECT_EQ(calendar->yearShown(), GetParam().page.year());
    EXPECT_EQ(calendar->monthShown(), GetParam().page.month());
    // The calendar sits in a popup window of its own, so that window is hidden and not just the
    // calendar, before the field goes away.
    calendar->window()->hide();
}

// Today's date is read once, when the table is built. The 10 May case must open at May 2022
// whatever the current month is.
const CalendarCase CalendarCases[] = {
    {"EmptyFieldAtToday", DateField::EmptyDate, QDate::currentDate()},
    {"DateAtItsMonth", QDate(2022, 5, 10), QDate(2022, 5, 1)},
};

// The lambda names each test after its case, so a failure reads "EmptyFieldAtToday" and not a bare
// index.
INSTANTIATE_TEST_SUITE_P(Table, DateFieldCalendar, ::testing::ValuesIn(CalendarCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
