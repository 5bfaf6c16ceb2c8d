// The map area's context menu: a new background picture for the transmitter's locator.
#include "AppTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {

class MapMenuTest : public ::testing::Test {
protected:
    void setLocator(const char* locator) {
        window.findChild<QLineEdit*>("Locator2")->setText(QString::fromUtf8(locator));
    }
    QAction* makeMapAction(QMenu& menu) {
        QAction* first = menu.actions().value(0);
        EXPECT_TRUE(first && first->objectName() == QStringLiteral("makeMap"));
        return first;
    }

    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
};

TEST_F(MapMenuTest, EnabledOnlyForADecodableLocator) {
    const struct {
        const char* name;
        const char* locator;
        bool enabled;
    } cases[] = {
        {"SixCharacters", "JO59JW", true},  {"FourCharacters", "JO59", true},
        {"LowerCase", "jo59jw", true},      {"Empty", "", false},
        {"FiveCharacters", "JO59J", false}, {"BadDigit", "JOx9JW", false},
        {"OffTheEarth", "ZZ99ZZ", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        setLocator(testCase.locator);
        const std::unique_ptr<QMenu> menu = window.createMapMenu();
        QAction* action = makeMapAction(*menu);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QStringLiteral("Lag kart for ") + testCase.locator);
        EXPECT_EQ(action->isEnabled(), testCase.enabled);
    }
}

TEST_F(MapMenuTest, WritesThePictureAndTheRedrawShowsIt) {
    ASSERT_FALSE(QFile::exists(TfrmMain::MapPicturePath));
    setLocator("JO59JW");
    window.MakeMapClick();
    ASSERT_TRUE(QFile::exists(TfrmMain::MapPicturePath));
    EXPECT_TRUE(boxes.errorReports.empty());

    QImage written(TfrmMain::MapPicturePath, "BMP");
    written = written.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), QSize(705, 705));
    EXPECT_EQ(window.mapBitmap(), written);
}

TEST_F(MapMenuTest, MissingPictureOfTheRadiusIsOfferedAndMade) {
    setLocator("JO59JW");
    window.setMapRadiusKm(10000.0);
    window.Update();
    ASSERT_EQ(window.mapNotes().size(), 1);
    EXPECT_EQ(window.mapNotes()[0],
              QStringLiteral("Kartbildet AzimuthalMap10000km705x705.bmp finnes ikke: høyreklikk og "
                             "velg «Lag kart for JO59JW»"));

    const std::unique_ptr<QMenu> menu = window.createMapMenu();
    window.mapMenuChosen(makeMapAction(*menu));
    EXPECT_TRUE(boxes.errorReports.empty());
    ASSERT_TRUE(QFile::exists(QStringLiteral("AzimuthalMap10000km705x705.bmp")));
    EXPECT_FALSE(QFile::exists(TfrmMain::MapPicturePath));
    EXPECT_TRUE(window.mapNotes().isEmpty());
    QImage written(QStringLiteral("AzimuthalMap10000km705x705.bmp"), "BMP");
    EXPECT_EQ(window.mapBitmap(), written.convertToFormat(QImage::Format_RGB32));
}

} // namespace
