// SPDX-License-Identifier: GPL-3.0-or-later
// The map radius: the "Kartradius" menu, the projection and picture that follow it, the notes
// in the map's corner, and the setting that keeps the choice between runs.
#include "AppTestSupport.h"

#include "app/LineListView.h"
#include "app/MapRadiusSetting.h"

#include "map/AzimuthalProjection.h"
#include "map/MapRadius.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>

namespace {

// qRgb() gives opaque colours, the form in which QImage::pixel() returns the pixels of a
// Format_RGB32 image, so both can be compared with == directly.
const QRgb Red = qRgb(255, 0, 0);
const QRgb White = qRgb(255, 255, 255);

// Writes a one-colour picture of the given size for a map radius into the working directory.
void WritePictureFor(double radiusKm, const QColor& colour = PictureColour,
                     QSize size = QSize(705, 705)) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    // A failed save returns from this helper only: the calling test carries on without the picture
    // and fails at a later expectation.
    ASSERT_TRUE(picture.save(QString::fromStdString(MapPictureFileName(radiusKm)), "BMP"));
}

// The ring PlotSpot draws around p: white inside, red 4 pixels out.
::testing::AssertionResult HasRingAt(const QImage& map, QPoint p) {
    if (map.pixel(p) != White)
        return ::testing::AssertionFailure() << "not white at " << p.x() << "," << p.y();
    // The point below p is not looked at. p must lie at least 4 pixels from the left, top and
    // right edges, or a pixel outside the image would be asked for.
    for (const QPoint& at : {p + QPoint(0, -4), p + QPoint(-4, 0), p + QPoint(4, 0)})
        if (map.pixel(at) != Red)
            return ::testing::AssertionFailure() << "not red at " << at.x() << "," << at.y();
    return ::testing::AssertionSuccess();
}

// The expected positions come from the program's own projection, so the tests using them show
// which radius the window drew with, not that the projection itself is right.
QPoint ProjectedPoint(std::int32_t distanceKm, std::int32_t bearingDeg, double radiusKm) {
    const PixelPoint p
        = PolarToPixel(distanceKm, bearingDeg, 705, ComputeMapCentre(705, 705), radiusKm);
    return {p.x, p.y};
}

// Runs a whole main window in a temporary working directory. A test puts pictures there, fills the
// analysis list, picks a radius through choose() or setMapRadiusKm(), and then reads the result
// from mapNotes(), mapBitmap() or the grabbed map area.
class MapRadiusChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before the window is activated, since drawing without a 3000 km picture throws
        // MapPictureError, while a missing picture of another radius only gives a note.
        WritePictureFor(3000.0);
        window.FormActivate();
    }

    LineListView* analysisList() { return window.findChild<LineListView*>("SynEdit3"); }
    // What the user sees: the map with the notes painted over it, whereas mapBitmap() is the map
    // without them. The conversion gives both the same format, which comparing whole images needs.
    QImage shownMapArea() {
        return window.findChild<QWidget*>("PaintBox1")
            ->grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The item of the "Kartradius" submenu with the given text.
    static QAction* radiusItem(QMenu& menu, const QString& text) {
        // Both the submenu's title and the item's text must match exactly; nullptr is returned
        // when either is missing.
        for (QAction* action : menu.actions())
            if (action->menu() && action->text() == QStringLiteral("Kartradius"))
                for (QAction* item : action->menu()->actions())
                    if (item->text() == text)
                        return item;
        return nullptr;
    }
    // Stands in for the user's click by handing the item straight to mapMenuChosen(). The item is
    // not triggered, so its own check mark says nothing; tests create a new menu to see what is
    // checked.
    void choose(const QString& text) {
        const std::unique_ptr<QMenu> menu = window.createMapMenu();
        QAction* item = radiusItem(*menu, text);
        // Returns from choose() only, so after a failure here the test goes on with the radius it
        // had.
        ASSERT_NE(item, nullptr) << text.toStdString();
        window.mapMenuChosen(item);
    }

    // Members are constructed in this order and destroyed in reverse: the window is created inside
    // the temporary directory and is gone before the directory and the box recorder are.
    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
};

TEST_F(MapRadiusChoiceTest, MenuOffersTheFourRadiiOneChecked) {
    const std::unique_ptr<QMenu> menu = window.createMapMenu();
    const QString texts[] = {"3000 km", "6000 km", "10000 km", "Hele jorden"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QAction* item = radiusItem(*menu, text);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isCheckable());
        // Compared for every text, so the other three are also shown to be unchecked.
        EXPECT_EQ(item->isChecked(), text == QStringLiteral("3000 km"));
    }
    // A checked item of an exclusive group: checking another unchecks it.
    radiusItem(*menu, "Hele jorden")->setChecked(true);
    EXPECT_FALSE(radiusItem(*menu, "3000 km")->isChecked());
}

TEST_F(MapRadiusChoiceTest, ChoiceIsTakenCheckedAndAnnounced) {
    QSignalSpy announced(&window, &TfrmMain::mapRadiusChosen);
    // The window starts at 3000 km, so the list begins with another radius and each choice differs
    // from the one before; otherwise nothing would be announced. Only the 3000 km picture exists,
    // so a radius can be chosen without its picture.
    const struct {
        const char* text;
        double radiusKm;
        const char* picture;
    } choices[] = {
        {"Hele jorden", EarthMapRadiusKm, "./AzimuthalMapEarth705x705.bmp"},
        {"10000 km", 10000.0, "./AzimuthalMap10000km705x705.bmp"},
        {"6000 km", 6000.0, "./AzimuthalMap6000km705x705.bmp"},
        {"3000 km", 3000.0, "./AzimuthalMap3000km705x705.bmp"},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.text);
        choose(QString::fromUtf8(choice.text));
        EXPECT_EQ(window.mapRadiusKm(), choice.radiusKm);
        EXPECT_EQ(window.mapPicturePath(), QString::fromUtf8(choice.picture));
        const std::unique_ptr<QMenu> menu = window.createMapMenu();
        EXPECT_TRUE(radiusItem(*menu, QString::fromUtf8(choice.text))->isChecked());
        ASSERT_FALSE(announced.isEmpty());
        // takeLast() empties the spy after a single signal. A second signal for the same choice
        // would stay behind and fail the isEmpty() check at the end.
        EXPECT_EQ(announced.takeLast().at(0).toDouble(), choice.radiusKm);
    }
    // The radius already shown: nothing to announce.
    choose("3000 km");
    EXPECT_TRUE(announced.isEmpty());
}

TEST_F(MapRadiusChoiceTest, WiderRadiusBringsTheFarSpotsOntoTheMap) {
    // With a picture for every radius, no note about a missing one can join those about spots.
    for (const double radiusKm : MapRadiusChoicesKm)
        WritePictureFor(radiusKm);
    // The last two fields are the distance in km and the bearing in degrees. 5920 and 5760 km are
    // outside 3000 km but inside 6000 km; 1000 km is inside them all.
    analysisList()->setLines({"t;QX1FAR;FN31PR;-20;37;5920;0", "t;QX2FAR;EL29AA;-22;37;5760;270",
                              "t;QX7RPT;IO91WM;-21;37;1000;90"});
    const struct {
        const char* choice;
        double radiusKm;
        QStringList notes;
        bool farSpotsShown;
    } steps[] = {
        {"3000 km", 3000.0, {"2 spot utenfor 3000 km"}, false},
        {"6000 km", 6000.0, {}, true},
        {"Hele jorden", EarthMapRadiusKm, {}, true},
        {"3000 km", 3000.0, {"2 spot utenfor 3000 km"}, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.choice);
        choose(QString::fromUtf8(step.choice));
        window.Update();
        EXPECT_EQ(window.mapNotes(), step.notes);
        const QImage shown = shownMapArea();
        const QPoint far = ProjectedPoint(5920, 0, step.radiusKm);
        const QPoint farWest = ProjectedPoint(5760, 270, step.radiusKm);
        if (step.farSpotsShown) {
            EXPECT_TRUE(HasRingAt(shown, far));
            EXPECT_TRUE(HasRingAt(shown, farWest));
        } else {
            // 5920 km is nearly twice the radius, so the point falls far outside the picture,
            // where HasRingAt() has no pixels to read.
            EXPECT_LT(far.y(), -300); // beyond the top edge
            EXPECT_LT(farWest.x(), -300);
        }
        EXPECT_TRUE(HasRingAt(shown, ProjectedPoint(1000, 90, step.radiusKm)));
    }
    EXPECT_TRUE(boxes.errorReports.empty());
}

TEST_F(MapRadiusChoiceTest, SpotsBeyondTheRimAreCountedForEachRadius) {
    // A spot counts only when its distance is greater than the radius: 3000 does not count at 3000
    // km, but 3001 does, and -1 never does. At 6000 km, the distances 6001, 9000 and 12000 count
    // and 100 does not, giving 3. For the whole earth even 30000 gives no note.
    const struct {
        const char* name;
        double radiusKm;
        std::vector<std::string> lines;
        QStringList notes;
    } cases[] = {
        {"OnTheRimIsInside", 3000.0, {"t;A;B;1;2;3000;0", "t;A;B;1;2;-1;200"}, {}},
        {"OneBeyond", 3000.0, {"t;A;B;1;2;3001;45"}, {"1 spot utenfor 3000 km"}},
        {"ThreeBeyond6000",
         6000.0,
         {"t;A;B;1;2;6001;0", "t;A;B;1;2;100;0", "t;A;B;1;2;9000;0", "t;A;B;1;2;12000;0"},
         {"3 spot utenfor 6000 km"}},
        {"TwoBeyond10000",
         10000.0,
         {"t;A;B;1;2;19000;0", "t;A;B;1;2;10500;0"},
         {"2 spot utenfor 10000 km"}},
        {"NothingBeyondTheWholeEarth",
         EarthMapRadiusKm,
         {"t;A;B;1;2;20015;0", "t;A;B;1;2;30000;0"},
         {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        WritePictureFor(testCase.radiusKm);
        window.setMapRadiusKm(testCase.radiusKm);
        analysisList()->setLines(testCase.lines);
        window.Update();
        EXPECT_EQ(window.mapNotes(), testCase.notes);
    }
}

TEST_F(MapRadiusChoiceTest, MissingPictureOfAnotherRadiusIsANoteOnWhite) {
    analysisList()->setLines({"t;A;B;1;2;1000;90"});
    choose("6000 km");
    window.Update();
    EXPECT_TRUE(boxes.errorReports.empty());
    // No locator yet: nothing to offer.
    EXPECT_EQ(window.mapNotes(),
              QStringList{QStringLiteral("Kartbildet AzimuthalMap6000km705x705.bmp finnes ikke")});
    const QImage& map = window.mapBitmap();
    ASSERT_EQ(map.size(), QSize(705, 705));
    // The only spot lies east of the centre, so this pixel in the upper left shows the bare
    // background.
    EXPECT_EQ(map.pixel(100, 100), White);
    EXPECT_TRUE(HasRingAt(map, ProjectedPoint(1000, 90, 6000.0)));

    // The picture appears: the next redraw shows it and the note is gone.
    WritePictureFor(6000.0);
    window.Update();
    EXPECT_TRUE(window.mapNotes().isEmpty());
    EXPECT_EQ(window.mapBitmap().pixel(100, 100), PictureColour.rgb());
}

TEST_F(MapRadiusChoiceTest, PictureOfTheWrongSizeIsDrawnWithANote) {
    const struct {
        const char* name;
        QSize size;
        QString note;
    } cases[] = {
        {"TenByTen", {10, 10}, "Kartbildet er 10 × 10, ikke 705 × 705"},
        {"Wide", {800, 600}, "Kartbildet er 800 × 600, ikke 705 × 705"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Overwrites the picture from SetUp(), as the name depends on the radius alone and not on
        // the size.
        WritePictureFor(3000.0, Qt::green, testCase.size);
        analysisList()->setLines({"t;A;B;1;2;4000;0"});
        window.Update();
        // The map takes the picture's own size; it is not scaled to 705 × 705.
        EXPECT_EQ(window.mapBitmap().size(), testCase.size);
        // Several notes at once, each on its line.
        EXPECT_EQ(window.mapNotes(), (QStringList{testCase.note, "1 spot utenfor 3000 km"}));
        EXPECT_TRUE(boxes.errorReports.empty());
    }
}

TEST_F(MapRadiusChoiceTest, NotesSitInTheLowerLeftCornerAndOnlyThere) {
    analysisList()->setLines({"t;A;B;1;2;1000;90"});
    window.Update();
    // No note: the map area shows the map, pixel for pixel.
    EXPECT_TRUE(window.mapNotes().isEmpty());
    EXPECT_EQ(shownMapArea(), window.mapBitmap());

    analysisList()->setLines({"t;A;B;1;2;1000;90", "t;A;B;1;2;3500;10", "t;A;B;1;2;5000;10"});
    // There is no Update() after setLines() here. The grab comes before mapBitmap() and mapNotes()
    // are read, so that all three are compared for the new list.
    const QImage shown = shownMapArea();
    const QImage& map = window.mapBitmap();
    ASSERT_EQ(window.mapNotes(), QStringList{"2 spot utenfor 3000 km"});
    // Every pixel that differs lies in a box in the lower left quarter's corner.
    QRect changed;
    // Uniting with a null QRect gives the other rectangle, so changed grows from nothing into the
    // smallest box around all differing pixels.
    for (int y = 0; y < 705; ++y)
        for (int x = 0; x < 705; ++x)
            if (shown.pixel(x, y) != map.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    // QRect's edges are inclusive: columns 0 to 5 are untouched on the left and rows 699 to 704 at
    // the bottom, a margin of 6 pixels on both sides. 352 is the middle column.
    EXPECT_EQ(changed.left(), 6);
    EXPECT_EQ(changed.bottom(), 698);
    EXPECT_LT(changed.right(), 352);
    EXPECT_GT(changed.top(), 600);
    // Dark text inside it.
    bool dark = false;
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x <= changed.right(); ++x)
            dark = dark || qGray(shown.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
}

struct StoredRadiusCase {
    const char* name;
    // With nullopt the key is not written at all.
    std::optional<QVariant> stored;
    double radiusKm;
};

class MapRadiusSettingTest : public ::testing::TestWithParam<StoredRadiusCase> { };

TEST_P(MapRadiusSettingTest, ReadsOneOfTheChoices) {
    QTemporaryDir folder;
    QSettings settings(folder.filePath("vindrosk.conf"), QSettings::IniFormat);
    if (GetParam().stored)
        settings.setValue(MapRadiusSetting::Key, *GetParam().stored);
    // Puts the value into the file before a second QSettings object opens it.
    settings.sync();
    const QSettings reread(folder.filePath("vindrosk.conf"), QSettings::IniFormat);
    EXPECT_EQ(MapRadiusSetting::read(reread), GetParam().radiusKm);
}

// A number close to a choice is read as that choice: 20015.1 must give EarthMapRadiusKm itself,
// since EXPECT_EQ allows doubles no tolerance. Other numbers, such as 4500, and text that is no
// number fall back to 3000.
const StoredRadiusCase StoredRadiusCases[] = {
    {"NothingStored", std::nullopt, 3000.0},
    {"Six", QVariant(6000.0), 6000.0},
    {"TenAsText", QVariant(QStringLiteral("10000")), 10000.0},
    {"WholeEarth", QVariant(EarthMapRadiusKm), EarthMapRadiusKm},
    {"WholeEarthRounded", QVariant(QStringLiteral("20015.1")), EarthMapRadiusKm},
    {"NotOffered", QVariant(4500.0), 3000.0},
    {"NotANumber", QVariant(QStringLiteral("far")), 3000.0},
    {"Negative", QVariant(-6000.0), 3000.0},
};

INSTANTIATE_TEST_SUITE_P(Values, MapRadiusSettingTest, ::testing::ValuesIn(StoredRadiusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapRadiusSettingWrite, EveryChoiceReadsBackExactly) {
    QTemporaryDir folder;
    for (const double radiusKm : MapRadiusChoicesKm) {
        SCOPED_TRACE(radiusKm);
        {
            // The inner block destroys the writer before the file is opened for reading. An empty
            // string from write() means that it succeeded.
            SettingsFile settings(folder.filePath("vindrosk.conf"));
            EXPECT_EQ(MapRadiusSetting::write(settings, radiusKm), QString());
        }
        const QSettings settings(folder.filePath("vindrosk.conf"), QSettings::IniFormat);
        EXPECT_EQ(MapRadiusSetting::read(settings), radiusKm);
    }
}

} // namespace
