// SPDX-License-Identifier: GPL-3.0-or-later
// The map redraw from the analysis list: where the rings and labels land, and how bad lines
// and bad pictures fail.
#include "AppTestSupport.h"

#include "app/LineListView.h"
#include "app/MapCanvas.h"
#include "app/MapPictureError.h"
#include "text/ConversionError.h"

#include "map/mapmaker/MapPalette.h"

#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QImageWriter>
#include <QThread>

namespace {

const QRgb Red = qRgb(255, 0, 0);
const QRgb White = qRgb(255, 255, 255);

// A ring drawn by PlotSpot around p: a white centre inside a red ring, 4 pixels out.
::testing::AssertionResult HasRingAt(const QImage& map, QPoint p) {
    const QPoint whites[] = {p, p + QPoint(-1, -1)};
    const QPoint reds[]
        = {p + QPoint(0, -4), p + QPoint(-4, 0), p + QPoint(4, 0), p + QPoint(0, 4)};
    for (const QPoint& at : whites)
        if (map.pixel(at) != White)
            return ::testing::AssertionFailure() << "not white at " << at.x() << "," << at.y();
    for (const QPoint& at : reds)
        if (map.pixel(at) != Red)
            return ::testing::AssertionFailure() << "not red at " << at.x() << "," << at.y();
    return ::testing::AssertionSuccess();
}

int CountPixels(const QImage& map, QRgb colour) {
    int count = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            count += map.pixel(x, y) == colour ? 1 : 0;
    return count;
}

class MapCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteMapPicture();
        window.FormActivate();
    }

    LineListView* analysisList() { return window.findChild<LineListView*>("SynEdit3"); }

    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
};

struct RingCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<QPoint> rings;
};

class MapRingTest : public MapCanvasTest, public ::testing::WithParamInterface<RingCase> { };

TEST_P(MapRingTest, RingsLandWhereTheProjectionSays) {
    analysisList()->setLines(GetParam().lines);
    window.Update();
    for (const QPoint& ring : GetParam().rings) {
        SCOPED_TRACE(testing::Message() << "ring at " << ring.x() << "," << ring.y());
        EXPECT_TRUE(HasRingAt(window.mapBitmap(), ring));
    }
}

const RingCase RingCases[] = {
    {"NorthAt1000Km", {"t;QX7RPT;IO91WM;-21;37;1000;0"}, {{352, 234}}},
    {"Centre", {"t;A;B;1;2;0;90"}, {{352, 352}}},
    {"DistanceMarkMinusOne", {"t;A;B;1;2;-1;200"}, {{352, 352}}},
    {"EastAt1000Km", {"t;A;B;1;2;1000;90"}, {{470, 352}}},
    {"TwoSpots", {"t;A;B;1;2;1000;180", "t;A;B;1;2;2000;200"}, {{352, 470}, {272, 573}}},
    {"HandTypedShortFields", {";;;;;1500;135"}, {{477, 477}}},
};

INSTANTIATE_TEST_SUITE_P(Lines, MapRingTest, ::testing::ValuesIn(RingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapCanvasTest, RingBoxAndLabelOfTheFirstLine) {
    analysisList()->setLines({"2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1000;0"});
    window.Update();
    const QImage& map = window.mapBitmap();
    // The ring's box is (348, 230)-(356, 238); the 4-pixel pen reaches 2 pixels beyond it.
    EXPECT_TRUE(HasRingAt(map, {352, 234}));
    EXPECT_EQ(map.pixel(352, 229), Red);
    EXPECT_EQ(map.pixel(352, 241), PictureColour.rgb());
    // The label "1" starts at (360, 216) on a white background, with dark text in it.
    EXPECT_EQ(map.pixel(360, 216), White);
    EXPECT_EQ(map.pixel(359, 216), PictureColour.rgb());
    bool dark = false;
    for (int y = 216; y < 234; ++y)
        for (int x = 360; x < 370; ++x)
            dark = dark || qGray(map.pixel(x, y)) < 128;
    EXPECT_TRUE(dark);
}

TEST_F(MapCanvasTest, EmptyListGivesTheBarePicture) {
    window.Update();
    EXPECT_EQ(CountPixels(window.mapBitmap(), PictureColour.rgb()), 705 * 705);
}

TEST_F(MapCanvasTest, SpotBeyondTheMapIsClippedAndExtremeValuesDrawNothing) {
    analysisList()->setLines(
        {"t;A;B;1;2;4000;0", "t;A;B;1;2;2147483647;45", "t;A;B;1;2;-2147483648;300"});
    window.Update();
    EXPECT_EQ(window.mapBitmap().size(), QSize(705, 705));
    EXPECT_EQ(CountPixels(window.mapBitmap(), Red), 0);
}

TEST_F(MapCanvasTest, EachRedrawStartsFromTheBackground) {
    analysisList()->setLines({"t;A;B;1;2;1000;0"});
    window.Update();
    analysisList()->setLines({"t;A;B;1;2;1000;180"});
    window.Update();
    EXPECT_EQ(window.mapBitmap().pixel(352, 234), PictureColour.rgb());
    EXPECT_TRUE(HasRingAt(window.mapBitmap(), {352, 470}));
}

// Up to 2000 lines each gets its ring; one more and the map shows the spots' density by cell
// instead, with a note that says so: no ring, a cell at each spot, darker where more are.
TEST_F(MapCanvasTest, MoreThan2000LinesAreDrawnAsDensity) {
    // 1000 km north lands at (352, 234); 1000 km south at (352, 470).
    const auto day = [](int north, int south) {
        std::vector<std::string> lines(static_cast<std::size_t>(north), "t;A;B;1;2;1000;0");
        lines.insert(lines.end(), static_cast<std::size_t>(south), "t;A;B;1;2;1000;180");
        return lines;
    };
    const QString note = QStringLiteral("2001 spot vist som tetthet (mørkere: flere)");

    analysisList()->setLines(day(1999, 1));
    window.Update();
    EXPECT_TRUE(HasRingAt(window.mapBitmap(), {352, 470}));
    EXPECT_FALSE(window.mapNotes().contains(note));

    analysisList()->setLines(day(1991, 10));
    window.Update();
    const QImage& map = window.mapBitmap();
    EXPECT_EQ(CountPixels(map, Red), 0);
    EXPECT_EQ(window.mapNotes(), QStringList{note});
    // The cells of the two spots: each 8 x 8 pixels, filled whole; the busier the darker.
    const QRgb busy = map.pixel(352, 234);
    const QRgb quiet = map.pixel(352, 470);
    EXPECT_EQ(map.pixel(352, 232), busy); // the cell (352, 232)-(359, 239)
    EXPECT_EQ(map.pixel(359, 239), busy);
    EXPECT_EQ(map.pixel(351, 232), PictureColour.rgb());
    EXPECT_NE(busy, PictureColour.rgb());
    EXPECT_NE(quiet, PictureColour.rgb());
    EXPECT_LT(qGray(busy), qGray(quiet));
    // Nothing elsewhere.
    EXPECT_EQ(CountPixels(map, PictureColour.rgb()), 705 * 705 - 2 * 64);
}

// A day of 2001 lines: north lines 1000 km north, the rest 1000 km south.
std::vector<std::string> DensityDay(int north) {
    std::vector<std::string> lines(static_cast<std::size_t>(north), "t;A;B;1;2;1000;0");
    lines.insert(lines.end(), static_cast<std::size_t>(2001 - north), "t;A;B;1;2;1000;180");
    return lines;
}

// The shading counted for a day is drawn again by a redraw with the same lines, without
// reading them; new lines, another radius or a new line source count anew.
TEST_F(MapCanvasTest, DensityIsCountedOncePerLineList) {
    auto* canvas = window.findChild<MapCanvas*>("PaintBox1");
    std::vector<std::string> lines = DensityDay(2001);
    int reads = 0;
    canvas->setLineSource([&] {
        ++reads;
        return std::make_shared<const std::vector<std::string>>(lines);
    });
    canvas->redraw();
    const QImage first = canvas->mapBitmap().copy();
    EXPECT_NE(first.pixel(352, 234), PictureColour.rgb());
    canvas->redraw();
    canvas->repaint();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(canvas->mapBitmap(), first);
    EXPECT_EQ(window.mapNotes(),
              QStringList{QStringLiteral("2001 spot vist som tetthet (mørkere: flere)")});

    lines = DensityDay(0);
    canvas->linesChanged();
    canvas->redraw();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(canvas->mapBitmap().pixel(352, 234), PictureColour.rgb());
    EXPECT_NE(canvas->mapBitmap().pixel(352, 470), PictureColour.rgb());

    // A radius of 500 km: the spots 1000 km out lie beyond the rim.
    canvas->setRadiusKm(500.0);
    QFile::copy(TfrmMain::MapPicturePath, MapCanvas::picturePathFor(500.0));
    canvas->redraw();
    EXPECT_EQ(reads, 3);
    EXPECT_TRUE(window.mapNotes().contains(QStringLiteral("2001 spot utenfor 500 km")));
}

// The density counted in slices on threads is the one counted in one go, and a bad line fails
// it with the first bad line's message however the lines are cut.
TEST_F(MapCanvasTest, DensityInSlicesIsTheDensityInOneGo) {
    auto* canvas = window.findChild<MapCanvas*>("PaintBox1");
    std::vector<std::string> lines;
    for (int i = 0; i < 3001; ++i)
        lines.push_back("t;A;B;1;2;" + std::to_string((i * 97) % 4500) + ";"
                        + std::to_string((i * 31) % 360));
    const auto drawn = [&](const std::vector<std::string>& day, std::size_t slices) {
        canvas->drawBackground();
        const int beyond = canvas->drawDensity(day, slices);
        return std::pair{canvas->mapBitmap().copy(), beyond};
    };
    const auto [whole, beyondWhole] = drawn(lines, 1);
    EXPECT_GT(beyondWhole, 0);
    for (const std::size_t slices : {std::size_t{2}, std::size_t{3}, std::size_t{8}}) {
        SCOPED_TRACE(slices);
        const auto [sliced, beyondSliced] = drawn(lines, slices);
        EXPECT_EQ(sliced, whole);
        EXPECT_EQ(beyondSliced, beyondWhole);
    }

    lines[2000] = "t;A;B;1;2;far;10";
    lines[2900] = "t;A;B;1;2;1000;west";
    for (const std::size_t slices : {std::size_t{1}, std::size_t{2}, std::size_t{8}}) {
        SCOPED_TRACE(slices);
        try {
            canvas->drawDensity(lines, slices);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()), "\"far\" is an invalid integer");
        }
    }
    // The lines handed in are no part of the map's own: a redraw reads the list's.
    canvas->drawDensity(DensityDay(2001), 1);
    window.Update();
    EXPECT_EQ(window.mapBitmap().pixel(352, 234), PictureColour.rgb());
    EXPECT_TRUE(window.mapNotes().isEmpty());
}

// The window tells the map of every change of the list, the user's own edits too.
TEST_F(MapCanvasTest, DensityFollowsTheEditedList) {
    analysisList()->setLines(DensityDay(2001));
    window.Update();
    EXPECT_NE(window.mapBitmap().pixel(352, 234), PictureColour.rgb());
    QTextCursor cursor(analysisList()->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(QString::fromStdString(DensityDay(0).front() + "\n")
                          .repeated(2000)
                          .append(QString::fromStdString(DensityDay(0).front())));
    window.Update();
    EXPECT_EQ(window.mapBitmap().pixel(352, 234), PictureColour.rgb());
    EXPECT_NE(window.mapBitmap().pixel(352, 470), PictureColour.rgb());
}

// The picture's labels show through the shading: its text in the caption colour and its light
// halo, each with a rim of a pixel round it; the rest of the cell is shaded.
TEST_F(MapCanvasTest, DensityLeavesThePicturesLabelsClear) {
    QImage picture(TfrmMain::MapAreaSizePx, TfrmMain::MapAreaSizePx, QImage::Format_RGB32);
    picture.fill(PictureColour);
    const QColor caption(MapPalette::Caption.red, MapPalette::Caption.green,
                         MapPalette::Caption.blue);
    const QColor halo(250, 250, 245);
    picture.setPixelColor(355, 235, caption); // inside the cell (352, 232)-(359, 239)
    picture.setPixelColor(356, 467, halo); // inside the cell (352, 464)-(359, 471)
    ASSERT_TRUE(picture.save(TfrmMain::MapPicturePath, "BMP"));
    window.FormActivate();
    analysisList()->setLines(DensityDay(2000));
    window.Update();
    const QImage& map = window.mapBitmap();
    EXPECT_EQ(map.pixelColor(355, 235), caption);
    EXPECT_EQ(map.pixel(354, 234), PictureColour.rgb());
    EXPECT_EQ(map.pixel(356, 236), PictureColour.rgb());
    EXPECT_EQ(map.pixelColor(356, 467), halo);
    EXPECT_EQ(map.pixel(355, 466), PictureColour.rgb());
    EXPECT_EQ(map.pixel(357, 468), PictureColour.rgb());
    for (const QPoint shaded : {QPoint(353, 233), QPoint(357, 237), QPoint(354, 465)})
        EXPECT_NE(map.pixel(shaded), PictureColour.rgb()) << shaded.x() << ", " << shaded.y();
    EXPECT_EQ(map.pixel(352, 232), map.pixel(358, 238));
}

struct BadLineCase {
    const char* name;
    std::string line;
    std::string message;
};

class MapBadLineTest : public MapCanvasTest, public ::testing::WithParamInterface<BadLineCase> { };

TEST_P(MapBadLineTest, RedrawStopsAtTheBadLineWithTheConversionMessage) {
    analysisList()->setLines({"t;A;B;1;2;1000;0", GetParam().line, "t;A;B;1;2;1000;180"});
    try {
        window.Update();
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
    // The earlier marker is in the bitmap, the later one is not.
    EXPECT_TRUE(HasRingAt(window.mapBitmap(), {352, 234}));
    EXPECT_EQ(window.mapBitmap().pixel(352, 470), PictureColour.rgb());
}

const BadLineCase BadLineCases[] = {
    {"EmptyLine", "", "\"\" is an invalid integer"},
    {"NoFields", "QX7RPT", "\"QX7RPT\" is an invalid integer"},
    {"SixFields", "t;A;B;1;2;1000", "\"\" is an invalid integer"},
    {"EighthField", "t;A;B;1;2;1000;221;x", "\"221;x\" is an invalid integer"},
    {"BearingNamedFirst", "t;A;B;1;2;far;west", "\"west\" is an invalid integer"},
    {"BadDistance", "t;A;B;1;2;far;10", "\"far\" is an invalid integer"},
    {"TrailingBlank", "t;A;B;1;2;1000;10 ", "\"10 \" is an invalid integer"},
};

INSTANTIATE_TEST_SUITE_P(Lines, MapBadLineTest, ::testing::ValuesIn(BadLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapCanvasTest, HugeHandEditedLinesFailCleanly) {
    const std::string longDistance(100000, '7');
    std::string manyFields;
    for (int i = 0; i < 10000; ++i)
        manyFields += "f;";
    struct {
        const char* name;
        std::string line;
        std::size_t messageSize;
    } const cases[] = {
        {"LongField", "t;A;B;1;2;" + longDistance + ";0", longDistance.size() + 24},
        {"TenThousandFields", manyFields, manyFields.size() - 10 + 22},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        analysisList()->setLines({testCase.line});
        try {
            window.Update();
            FAIL() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()).size(), testCase.messageSize);
        }
    }
}

TEST_F(MapCanvasTest, PaintTimeErrorIsReportedOnceAfterThePaint) {
    window.show();
    RunPendingEvents();
    boxes.errorReports.clear();
    analysisList()->setLines({"t;A;B;1;2;1000;north"});
    for (int i = 0; i < 3; ++i) {
        window.findChild<QWidget*>("PaintBox1")->repaint();
        RunPendingEvents();
    }
    ASSERT_EQ(boxes.errorReports.size(), 1u);
    EXPECT_EQ(boxes.errorReports[0].text, ReportTextOf("\"north\" is an invalid integer."));

    // Mended, then broken in another way: the new error is reported.
    analysisList()->setLines({"t;A;B;1;2;1000;0"});
    window.findChild<QWidget*>("PaintBox1")->repaint();
    RunPendingEvents();
    analysisList()->setLines({"t;A;B;1;2;1000;north"});
    window.findChild<QWidget*>("PaintBox1")->repaint();
    RunPendingEvents();
    EXPECT_EQ(boxes.errorReports.size(), 2u);
}

TEST_F(MapCanvasTest, PaintCopiesTheRedrawnMapToTheMapArea) {
    analysisList()->setLines({"t;A;B;1;2;1000;90"});
    auto* mapArea = window.findChild<QWidget*>("PaintBox1");
    const QImage shown = mapArea->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(705, 705));
    EXPECT_TRUE(HasRingAt(shown, {470, 352}));
    EXPECT_EQ(shown.pixel(100, 100), PictureColour.rgb());
    EXPECT_TRUE(boxes.errorReports.empty());
}

TEST_F(MapCanvasTest, NoDrawingAfterTheWindowClosed) {
    window.FormClose();
    analysisList()->setLines({"t;A;B;1;2;1000;0"});
    EXPECT_NO_THROW(window.Update());
    EXPECT_TRUE(window.mapBitmap().isNull());
}

// Map picture faults: each one a clear error, none a crash or a huge allocation.

QByteArray ValidBmp() {
    QImage picture(705, 705, QImage::Format_RGB32);
    picture.fill(PictureColour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

// A BMP header (file header and BITMAPINFOHEADER) that announces width x height, 24 bits per
// pixel, followed by a few bytes of pixels.
QByteArray BmpHeaderOnly(qint32 width, qint32 height) {
    QByteArray bytes;
    auto put16 = [&bytes](quint16 v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&bytes](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((v >> (8 * i)) & 0xFF));
    };
    bytes.append("BM");
    put32(54 + 16);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<quint32>(width));
    put32(static_cast<quint32>(height));
    put16(1);
    put16(24);
    put32(0);
    put32(0);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    bytes.append(QByteArray(16, '\x7f'));
    return bytes;
}

struct PictureFaultCase {
    const char* name;
    std::optional<QByteArray> content; // no content: no file at all
    std::string message; // the whole message, or its start (ending in ": ") for a read fault
};

class MapPictureFaultTest : public ::testing::TestWithParam<PictureFaultCase> {
protected:
    // Writes the case's picture file, when it has one.
    void writeCasePicture() {
        if (!GetParam().content)
            return;
        QFile file(TfrmMain::MapPicturePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*GetParam().content);
    }

    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
};

const std::string UnreadablePrefix
    = "Unable to read file \"./AzimuthalMap3000km705x705.bmp\" as a BMP image: ";

TEST_P(MapPictureFaultTest, ActivationFailsWithAClearMessage) {
    ASSERT_NO_FATAL_FAILURE(writeCasePicture());
    TfrmMain window;
    try {
        window.FormActivate();
        FAIL() << "no error";
    } catch (const MapPictureError& error) {
        const std::string message = error.what();
        const std::string& expected = GetParam().message;
        if (expected.ends_with(": ")) {
            EXPECT_EQ(message.substr(0, expected.size()), expected);
            // The reason follows the prefix: some text, not just blanks.
            EXPECT_NE(message.find_first_not_of(' ', expected.size()), std::string::npos)
                << "no reason after the prefix: " << message;
        } else {
            EXPECT_EQ(message, expected);
        }
    }
    // The centre was computed before the failure.
    EXPECT_EQ(window.mapCentre().MapCentreX, 352);
    EXPECT_EQ(window.mapCentre().MapCentreY, 352);
}

TEST_P(MapPictureFaultTest, ReportedOncePerRun) {
    ASSERT_NO_FATAL_FAILURE(writeCasePicture());
    TfrmMain window;
    window.show();
    RunPendingEvents();
    for (int i = 0; i < 3; ++i) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window, &activate);
        window.findChild<QWidget*>("PaintBox1")->repaint();
        RunPendingEvents();
    }
    ASSERT_EQ(boxes.errorReports.size(), 1u);
    const QString text = boxes.errorReports[0].text;
    EXPECT_TRUE(text.startsWith(QString::fromStdString(GetParam().message))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(".\n\nPress OK to ignore and risk data corruption.\n"
                                             "Press Abort to kill the program.")));
    EXPECT_EQ(boxes.errorReports[0].caption, QStringLiteral("vindrosk"));
    // Later redraws draw nothing, quietly.
    EXPECT_NO_THROW(window.Update());
}

const PictureFaultCase PictureFaultCases[] = {
    {"Missing", std::nullopt, "Unable to open file \"./AzimuthalMap3000km705x705.bmp\""},
    {"Empty", QByteArray(), UnreadablePrefix},
    {"Truncated", ValidBmp().left(1000), UnreadablePrefix},
    // 705 pixels of 3 bytes make rows of 2115 bytes, padded to 2116: a check that forgets
    // the padding expects 705 bytes less and takes this file for whole.
    {"LastRowShortByThreeBytes", ValidBmp().chopped(3),
     UnreadablePrefix + "the file ends before its last pixel row"},
    {"NotABmp", QByteArray("\x89PNG\r\n\x1a\n not really a picture"), UnreadablePrefix},
    {"HugeHeader", BmpHeaderOnly(100000, 100000), UnreadablePrefix},
};

INSTANTIATE_TEST_SUITE_P(Pictures, MapPictureFaultTest, ::testing::ValuesIn(PictureFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapPictureTest, PictureOfAnotherSizeIsTakenAsItIs) {
    TemporaryWorkingDirectory workingDirectory;
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::green);
    ASSERT_TRUE(small.save(TfrmMain::MapPicturePath, "BMP"));
    TfrmMain window;
    window.FormActivate();
    EXPECT_EQ(window.mapBitmap().size(), QSize(100, 50));
    EXPECT_EQ(window.mapRect(), QRect(0, 0, 705, 705));
}

// Each redraw shows the picture the file holds at that moment, also when it is rewritten at
// once with one of the same size (and so, most likely, the same time stamps).
struct PictureChangeCase {
    const char* name;
    QSize size;
    QColor colour;
};

const PictureChangeCase PictureChangeCases[] = {
    {"SameSizeOtherColour", {705, 705}, Qt::green},
    {"OtherSize", {100, 50}, Qt::green},
    {"SameAgain", {705, 705}, PictureColour},
};

class MapPictureChangeTest : public ::testing::TestWithParam<PictureChangeCase> {
protected:
    TemporaryWorkingDirectory workingDirectory;
};

TEST_P(MapPictureChangeTest, RedrawShowsThePictureOfTheFile) {
    QFile first(TfrmMain::MapPicturePath);
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write(ValidBmp());
    first.close();
    TfrmMain window;
    window.DrawMapBackground();
    ASSERT_EQ(window.mapBitmap().pixel(0, 0), PictureColour.rgb());

    QImage second(GetParam().size, QImage::Format_RGB32);
    second.fill(GetParam().colour);
    ASSERT_TRUE(second.save(TfrmMain::MapPicturePath, "BMP"));
    window.DrawMapBackground();
    EXPECT_EQ(window.mapBitmap().size(), GetParam().size);
    EXPECT_EQ(window.mapBitmap().pixel(0, 0), GetParam().colour.rgb());
}

INSTANTIATE_TEST_SUITE_P(Pictures, MapPictureChangeTest, ::testing::ValuesIn(PictureChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapPictureChangeFault, FileSpoiltAfterAGoodReadFails) {
    TemporaryWorkingDirectory workingDirectory;
    QFile good(TfrmMain::MapPicturePath);
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(ValidBmp());
    good.close();
    TfrmMain window;
    window.DrawMapBackground();
    QFile spoilt(TfrmMain::MapPicturePath);
    ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    spoilt.write(ValidBmp().chopped(3));
    spoilt.close();
    EXPECT_THROW(window.DrawMapBackground(), MapPictureError);
    ASSERT_TRUE(QFile::remove(TfrmMain::MapPicturePath));
    EXPECT_THROW(window.DrawMapBackground(), MapPictureError);
}

// The picture read ahead at the start (TfrmMain::readMapPictureAhead, handed to the window): the
// first redraw shows what the file holds at that moment, however the file changed after the
// reading began.

struct ReadAheadCase {
    const char* name;
    std::optional<QColor> pictureRead; // the picture when the reading starts; none: no file
    double radiusReadKm; // the radius the reading is for
    std::optional<QColor> pictureLater; // written after the reading began; none: unchanged
    bool readingEndsFirst; // the file is rewritten only once the reading has surely ended
    QColor shown;
};

class MapPictureReadAheadTest : public ::testing::TestWithParam<ReadAheadCase> {
protected:
    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
};

TEST_P(MapPictureReadAheadTest, FirstRedrawShowsThePictureTheFileHolds) {
    const ReadAheadCase& testCase = GetParam();
    if (testCase.pictureRead)
        WriteMapPicture(*testCase.pictureRead);
    MapPictureCache::ReadingAhead reading = TfrmMain::readMapPictureAhead(testCase.radiusReadKm);
    TfrmMain window;
    window.takeMapPictureReadAhead(std::move(reading));
    if (testCase.readingEndsFirst)
        QThread::msleep(300);
    if (testCase.pictureLater)
        WriteMapPicture(*testCase.pictureLater);
    window.FormActivate();
    EXPECT_EQ(CountPixels(window.mapBitmap(), testCase.shown.rgb()), 705 * 705);
    window.Update();
    EXPECT_EQ(CountPixels(window.mapBitmap(), testCase.shown.rgb()), 705 * 705);
    EXPECT_TRUE(boxes.errorReports.empty());
}

const QColor LaterColour(90, 160, 60);

const ReadAheadCase ReadAheadCases[] = {
    {"Unchanged", PictureColour, 3000, std::nullopt, false, PictureColour},
    {"ChangedWhileRead", PictureColour, 3000, LaterColour, false, LaterColour},
    {"ChangedAfterTheReadingEnded", PictureColour, 3000, LaterColour, true, LaterColour},
    {"WrittenAfterAReadingOfNone", std::nullopt, 3000, PictureColour, true, PictureColour},
    {"ReadForAnotherRadius", PictureColour, 1000, std::nullopt, true, PictureColour},
};

INSTANTIATE_TEST_SUITE_P(Start, MapPictureReadAheadTest, ::testing::ValuesIn(ReadAheadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(MapPictureFaultTest, SameMessageAfterAReadingAhead) {
    ASSERT_NO_FATAL_FAILURE(writeCasePicture());
    MapPictureCache::ReadingAhead reading = TfrmMain::readMapPictureAhead(MapRadiusKm);
    TfrmMain window;
    window.takeMapPictureReadAhead(std::move(reading));
    try {
        window.FormActivate();
        FAIL() << "no error";
    } catch (const MapPictureError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.substr(0, GetParam().message.size()), GetParam().message);
    }
    // The map stays white, as after a failure without the reading ahead.
    ASSERT_EQ(window.mapBitmap().size(), QSize(705, 705));
    EXPECT_EQ(CountPixels(window.mapBitmap(), White), 705 * 705);
}

} // namespace
