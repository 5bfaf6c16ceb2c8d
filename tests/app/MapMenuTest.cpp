// SPDX-License-Identifier: GPL-3.0-or-later
// The map area's context menu: a new background picture for the transmitter's locator.
#include "AppTestSupport.h"

#include "text/VindroskError.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

// Each test drives a real main window through its locator field and its map menu or click handler,
// then checks the menu, the files written, the bitmap and the notes shown.
class MapMenuTest : public ::testing::Test {
protected:
    void setLocator(const char* locator) {
        window.findChild<QLineEdit*>("Locator2")->setText(QString::fromUtf8(locator));
    }
    // The action is found by position, so "makeMap" must stay first in the menu. The menu owns it:
    // keep the menu alive while using the result. An empty menu gives null and a failed
    // expectation.
    QAction* makeMapAction(QMenu& menu) {
        QAction* first = menu.actions().value(0);
        EXPECT_TRUE(first && first->objectName() == QStringLiteral("makeMap"));
        return first;
    }

    // Declared before the window, so it is constructed first and destroyed last; the tests use
    // relative file names.
    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
};

// Enabled for exactly the locators the map maker accepts (the one rule IsLocator).
TEST_F(MapMenuTest, EnabledOnlyForADecodableLocator) {
    const struct {
        const char* name;
        const char* locator;
        bool enabled;
    } cases[] = {
        {"SixCharacters", "JO59JW", true},
        {"FourCharacters", "JO59", true},
        {"LowerCase", "jo59jw", true},
        {"Empty", "", false},
        {"FiveCharacters", "JO59J", false},
        {"BadDigit", "JOx9JW", false},
        {"OffTheEarth", "ZZ99ZZ", false},
        // On the earth, but not a locator: the map maker refuses them.
        {"SubSquareBeyondX", "JO59ZZ", false},
        {"PunctuationInSubSquare", "JO59J!", false},
        {"FieldBeyondR", "SO59JW", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        setLocator(testCase.locator);
        // The menu is built after the locator is set and anew for each case, because its text and
        // enabled state depend on that field.
        const std::unique_ptr<QMenu> menu = window.createMapMenu();
        QAction* action = makeMapAction(*menu);
        ASSERT_NE(action, nullptr);
        // The locator appears as typed: "jo59jw" stays in lower case, and an empty field leaves
        // the text ending in a space.
        EXPECT_EQ(action->text(), QStringLiteral("Lag kart for ") + testCase.locator);
        EXPECT_EQ(action->isEnabled(), testCase.enabled);
    }
}

TEST_F(MapMenuTest, WritesThePictureAndTheRedrawShowsIt) {
    // With no picture beforehand, the one found later must come from the click.
    ASSERT_FALSE(QFile::exists(TfrmMain::MapPicturePath));
    setLocator("JO59JW");
    window.MakeMapClick();
    ASSERT_TRUE(QFile::exists(TfrmMain::MapPicturePath));
    EXPECT_TRUE(boxes.errorReports.empty());

    QImage written(TfrmMain::MapPicturePath, "BMP");
    // QImage's comparison also requires equal formats, so the file's picture is converted before
    // it is held against the window's bitmap.
    written = written.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), QSize(705, 705));
    // The test calls no Update here, so the click itself must have redrawn the map.
    EXPECT_EQ(window.mapBitmap(), written);
}

TEST_F(MapMenuTest, MissingPictureOfTheRadiusIsOfferedAndMade) {
    setLocator("JO59JW");
    window.setMapRadiusKm(10000.0);
    window.Update();
    // Stops the test before the index below if there is no note.
    ASSERT_EQ(window.mapNotes().size(), 1);
    EXPECT_EQ(window.mapNotes()[0],
              QStringLiteral("Kartbildet AzimuthalMap10000km705x705.bmp finnes ikke: høyreklikk og "
                             "velg «Lag kart for JO59JW»"));

    const std::unique_ptr<QMenu> menu = window.createMapMenu();
    window.mapMenuChosen(makeMapAction(*menu));
    EXPECT_TRUE(boxes.errorReports.empty());
    ASSERT_TRUE(QFile::exists(QStringLiteral("AzimuthalMap10000km705x705.bmp")));
    // Only the picture for the chosen radius is made; the one at MapPicturePath is not written
    // along with it.
    EXPECT_FALSE(QFile::exists(TfrmMain::MapPicturePath));
    EXPECT_TRUE(window.mapNotes().isEmpty());
    QImage written(QStringLiteral("AzimuthalMap10000km705x705.bmp"), "BMP");
    EXPECT_EQ(window.mapBitmap(), written.convertToFormat(QImage::Format_RGB32));
}

// "Lag kart" writes only over a regular file: a FIFO where the picture goes, or a symlink to
// one, stays as it was (checked with lstat, never opened).
TEST_F(MapMenuTest, LeavesAFifoInThePicturesPlaceAlone) {
    namespace fs = std::filesystem;
    const fs::path picture = TfrmMain::MapPicturePath.toStdString();
    const struct {
        const char* name;
        bool throughSymlink;
    } cases[] = {{"Fifo", false}, {"SymlinkToFifo", true}};
    setLocator("JO59JW");
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Removing a symlink removes the link, not its target, and a missing name is no error, so
        // the first round passes too. Without this the second round would find the first one's
        // FIFO in the link's place.
        fs::remove(picture);
        fs::remove("pipe");
        ASSERT_EQ(mkfifo(testCase.throughSymlink ? "pipe" : picture.c_str(), 0600), 0);
        if (testCase.throughSymlink)
            fs::create_symlink("pipe", picture);
        try {
            window.MakeMapClick();
            // Reached only if the click returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const VindroskError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "will not replace " + picture.string() + ": it is not a regular file");
        }
        // symlink_status does not follow links; status would report a FIFO in both cases and hide
        // a replaced link.
        EXPECT_EQ(fs::symlink_status(picture).type(),
                  testCase.throughSymlink ? fs::file_type::symlink : fs::file_type::fifo);
        if (testCase.throughSymlink) {
            EXPECT_EQ(fs::symlink_status("pipe").type(), fs::file_type::fifo);
        }
    }
}

} // namespace
