// SPDX-License-Identifier: GPL-3.0-or-later
// The map's corner note on an answer that misses spots of the chosen date: the query page of
// a stand-in server whose newest spots stop within the day or after it, and wspr.live's answer
// from a real ClickHouse server holding more spots of the day than asked for.
#include "AppTestSupport.h"

#include "app/DateField.h"
#include "app/LineListView.h"
#include "calculator/u_frmKalk.h"

#include "support/ClickHouseServer.h"
#include "support/FakeSpotServer.h"
#include "support/SpotPage.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Limit list positions.
constexpr int Limit25 = 0;
constexpr int Limit100 = 3;
constexpr int Limit500 = 7;
// Band list positions.
constexpr int Band80m = 4;
constexpr int Band40m = 6;

class CutDayNote : public ::testing::Test {
protected:
    void SetUp() override {
        WriteMapPicture();
        window.setCalculator(new TfrmKalk(&window));
        window.FormActivate();
    }

    void hentLogg(int bandPosition, int limitPosition, const QDate& date) {
        Child<QComboBox>(window, "cbBand")->setCurrentIndex(bandPosition);
        Child<QComboBox>(window, "cbLines")->setCurrentIndex(limitPosition);
        Child<DateField>(window, "DateTimePicker1")->setDate(date);
        QTest::mouseClick(Child<QPushButton>(window, "Button1"), Qt::LeftButton);
        ASSERT_TRUE(WaitForFetch(window));
        ASSERT_TRUE(boxes.fetchFailures.empty());
        ASSERT_TRUE(boxes.errorReports.empty());
    }

    std::size_t listed() { return Child<LineListView>(window, "SynEdit3")->lines().size(); }

    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
};

struct PageCase {
    const char* name;
    const char* newest; ///< the page's newest spot; the rest every two minutes before it
    int rows;
    int limitPosition;
    QDate date;
    std::size_t listed;
    const char* note; ///< empty: none
};

void PrintTo(const PageCase& pageCase, std::ostream* out) {
    *out << pageCase.name;
}

const QDate May10(2022, 5, 10);

const PageCase pageCases[] = {
    // 100 spots from 23:58 back reach 20:40.
    {"LimitReachedWithinTheDay", "2022-05-10 23:58", 100, Limit100, May10, 100,
     "100 nyeste spot: dagen før 20:40 er ikke med"},
    {"FiveHundredWithinTheDay", "2022-05-10 23:58", 500, Limit500, May10, 500,
     "500 nyeste spot: dagen før 07:20 er ikke med"},
    {"PageNotReachingBackToTheDate", "2024-03-15 14:18", 100, Limit100, May10, 0,
     "De 100 nyeste spot når bare tilbake til 2024-03-15 11:00: velg wspr.live for eldre "
     "datoer"},
    {"PageEndingTheNextMorning", "2022-05-11 03:18", 100, Limit100, May10, 0,
     "De 100 nyeste spot når bare tilbake til 2022-05-11 00:00: velg wspr.live for eldre "
     "datoer"},
    // From 01:00 back past midnight: the date's 31 spots are all there.
    {"PageReachingBeforeTheDate", "2022-05-10 01:00", 100, Limit100, May10, 31, ""},
    {"FewerSpotsThanAsked", "2022-05-10 23:58", 99, Limit100, May10, 99, ""},
    {"MoreSpotsThanAskedFor", "2022-05-10 23:58", 150, Limit100, May10, 150, ""},
    {"NoDateChosen", "2022-05-10 23:58", 100, Limit100, DateField::EmptyDate, 100, ""},
};

class CutDayNoteOfThePage : public CutDayNote, public ::testing::WithParamInterface<PageCase> { };

TEST_P(CutDayNoteOfThePage, SaysWhatTheListLacks) {
    const PageCase& page = GetParam();
    const FakeSpotServer server(
        FakeSpotServer::okResponse(SpotPage(RowsBackFrom(page.newest, page.rows))));
    window.setServerBaseAddress(server.baseAddress());
    hentLogg(Band80m, page.limitPosition, page.date);
    EXPECT_EQ(listed(), page.listed);
    const QStringList expected
        = *page.note ? QStringList{QString::fromUtf8(page.note)} : QStringList();
    EXPECT_EQ(window.mapNotes(), expected) << window.mapNotes().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, CutDayNoteOfThePage, ::testing::ValuesIn(pageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The note stands in the map's corner, and the next fetch of a whole day takes it away.
TEST_F(CutDayNote, IsDrawnAndGoesWithTheNextWholeDay) {
    const FakeSpotServer cut(
        FakeSpotServer::okResponse(SpotPage(RowsBackFrom("2022-05-10 23:58", 100))));
    window.setServerBaseAddress(cut.baseAddress());
    hentLogg(Band80m, Limit100, May10);
    ASSERT_EQ(window.mapNotes().size(), 1);
    const QImage shown = Child<QWidget>(window, "PaintBox1")->grab().toImage();
    EXPECT_NE(shown.pixel(20, 690), PictureColour.rgb()); // the note's box

    const FakeSpotServer whole(
        FakeSpotServer::okResponse(SpotPage(RowsBackFrom("2022-05-10 23:58", 20))));
    window.setServerBaseAddress(whole.baseAddress());
    hentLogg(Band80m, Limit100, May10);
    EXPECT_TRUE(window.mapNotes().isEmpty());
    EXPECT_EQ(
        Child<QWidget>(window, "PaintBox1")->grab().toImage().convertToFormat(QImage::Format_RGB32),
        window.mapBitmap());
}

struct WsprLiveCase {
    const char* name;
    int bandPosition;
    int bandCode; ///< wspr.rx's code of the band
    int limitPosition;
    std::size_t limit;
    QDate date;
    const char* note; ///< "%1" for the time of day of the oldest spot; empty: none
};

void PrintTo(const WsprLiveCase& liveCase, std::ostream* out) {
    *out << liveCase.name;
}

// The fixture holds 600 spots of QX9ZZQ on 40m on 2022-05-10 and 30 on 80m.
const WsprLiveCase wsprLiveCases[] = {
    {"FiveHundredOfSixHundred", Band40m, 7, Limit500, 500, May10,
     "500 av 600 spot: dagen før %1 er ikke med"},
    {"TwentyFiveOfThirty", Band80m, 3, Limit25, 25, May10,
     "25 av 30 spot: dagen før %1 er ikke med"},
    {"WholeDayOfThirty", Band80m, 3, Limit100, 100, May10, ""},
    {"DayWithoutSpots", Band40m, 7, Limit100, 100, QDate(2022, 6, 1), ""},
};

class CutDayNoteOfWsprLive : public CutDayNote,
                             public ::testing::WithParamInterface<WsprLiveCase> { };

TEST_P(CutDayNoteOfWsprLive, NamesTheDaysTotal) {
    const WsprLiveCase& c = GetParam();
    window.setWsprLiveBaseAddress(ClickHouseServer::shared().baseAddress());
    window.setSource(SpotSource::WsprLive);
    hentLogg(c.bandPosition, c.limitPosition, c.date);
    const std::vector<FixtureSpot> spots = FixtureSpotsAsked(
        "QX9ZZQ", c.bandCode, c.date.toString(Qt::ISODate).toStdString(), "", c.limit);
    EXPECT_EQ(listed(), spots.size());
    // The fixture's reporters lie all over the world: the notes on spots beyond the radius
    // follow the page's.
    QStringList notes = window.mapNotes();
    const std::string shown = notes.join(QStringLiteral(" | ")).toStdString();
    if (*c.note) {
        ASSERT_EQ(spots.size(), c.limit);
        const QString timeOfDay = QString::fromStdString(spots.back().time.substr(11, 5));
        ASSERT_FALSE(notes.isEmpty());
        EXPECT_EQ(notes.takeFirst(), QString::fromUtf8(c.note).arg(timeOfDay)) << shown;
    }
    for (const QString& note : notes)
        EXPECT_TRUE(note.endsWith(QStringLiteral("utenfor 3000 km"))) << shown;
}

INSTANTIATE_TEST_SUITE_P(Table, CutDayNoteOfWsprLive, ::testing::ValuesIn(wsprLiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
