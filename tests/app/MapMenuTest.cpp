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
    // The map maker's item comes first; "Lagre kart som PNG…" follows it.
    QAction* makeMapAction(QMenu& menu) {
        EXPECT_EQ(menu.actions().size(), 2);
        return menu.actions().value(0);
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

} // namespace
