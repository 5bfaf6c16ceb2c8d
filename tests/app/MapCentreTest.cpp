// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's own centre: markers on white with a note on a picture made for another place
// or radius, the right or an unknown picture drawn as it is, the tag kept through copies, and
// the pictures made for the sender while the map follows it.
#include "AppTestSupport.h"

#include "app/SettingsFile.h"

#include "app/LineListView.h"
#include "app/MapCanvas.h"
#include "app/MapFollowsSenderSetting.h"

#include "map/MapPictureTag.h"
#include "map/MapRadius.h"
#include "map/mapmaker/Bmp24.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

const QRgb White = qRgb(255, 255, 255);
// A spot 1000 km north of the transmitter, inside the 3000 km map.
const std::vector<std::string> NorthSpot = {"2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1000;0"};

// A one-colour picture with a tag, written as the map maker writes its pictures.
void WriteTaggedPicture(const QString& path, const std::optional<MapPictureTag>& tag,
                        const QColor& colour = PictureColour) {
    // EncodeBmp24 is handed three bytes per pixel, red first, so one colour repeated for each
    // pixel makes a whole picture.
    std::vector<unsigned char> rgb;
    for (int i = 0; i < MapPictureSizePx * MapPictureSizePx; ++i)
        rgb.insert(rgb.end(),
                   {static_cast<unsigned char>(colour.red()),
                    static_cast<unsigned char>(colour.green()),
                    static_cast<unsigned char>(colour.blue())});
    // Stays empty without a tag, which gives the picture from elsewhere that the map can't compare
    // with a locator.
    std::vector<unsigned char> block;
    if (tag) {
        const auto encoded = EncodeMapPictureTag(*tag);
        block.assign(encoded.begin(), encoded.end());
    }
    const std::vector<unsigned char> file
        = EncodeBmp24(MapPictureSizePx, MapPictureSizePx, rgb, block);
    // The stream is a temporary: it is flushed and closed at the end of this statement, so a
    // redraw right after it reads the complete file. An existing file is replaced.
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// Counts exact matches only; a pixel blended from two colours, as at the edge of a smoothed line,
// is not counted.
int CountPixels(const QImage& map, QRgb colour) {
    int count = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            count += map.pixel(x, y) == colour ? 1 : 0;
    return count;
}

class MapCentreTest : public ::testing::Test {
protected:
    // The picture must be on disk before FormActivate, which reads it and throws when it is
    // missing.
    void SetUp() override {
        WriteMapPicture();
        window.findChild<LineListView*>("SynEdit3")->setLines(NorthSpot);
        window.FormActivate();
    }
    void setLocator(const QString& locator) {
        window.findChild<QLineEdit*>("Locator2")->setText(locator);
    }
    MapCanvas* canvas() { return window.findChild<MapCanvas*>("PaintBox1"); }
    // The map drawn for a locator in the QRA box.
    QImage mapFor(const QString& locator) {
        // The copy is deep, so a map kept for comparison stays as it was when later redraws paint
        // the window's bitmap again.
        setLocator(locator);
        window.Update();
        return window.mapBitmap().copy();
    }

    // Members are built in this order and destroyed in reverse: the working directory and the box
    // recorder are there before the window and outlast it.
    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
};

struct CentreCase {
    const char* name;
    std::optional<MapPictureTag> tag; // none: a picture from elsewhere
    const char* qra;
    // Also picks the file the case's picture is written to, since the picture path depends on the
    // radius.
    double radiusKm;
    bool onWhite;
    const char* note; // empty: none
};

class MapPictureCentreTest : public MapCentreTest,
                             public ::testing::WithParamInterface<CentreCase> { };

TEST_P(MapPictureCentreTest, MarkersOnTheRightPictureOrOnWhite) {
    const CentreCase& c = GetParam();
    // The radius comes first because mapPicturePath() follows it; the other way round, the 6000 km
    // and 10000 km cases would write the 3000 km file and then draw from another one.
    window.setMapRadiusKm(c.radiusKm);
    WriteTaggedPicture(window.mapPicturePath(), c.tag);
    const QImage map = mapFor(QString::fromUtf8(c.qra));
    // A corner pixel far from the marker, which lands at (352, 234) at 3000 km and nearer the
    // centre at larger radii, so it shows the bare background.
    EXPECT_EQ(map.pixel(20, 20), c.onWhite ? White : PictureColour.rgb());
    // Checked in both directions: on white not one pixel of the picture may remain, otherwise at
    // least one must.
    EXPECT_EQ(CountPixels(map, PictureColour.rgb()) == 0, c.onWhite);
    EXPECT_GT(CountPixels(map, qRgb(255, 0, 0)), 0) << "the marker is drawn";
    // An empty note expects an empty list, not a list holding one empty string.
    EXPECT_EQ(window.mapNotes(), *c.note ? QStringList{QString::fromUtf8(c.note)} : QStringList());
}

// A wrong centre is noted by locators, a wrong radius by distances. Letter case doesn't count:
// "fn42hn" fits the tag FN42HN and is shown in capitals. A four-character tag fits the middle of
// its square, JO59 with JO59LL. With no tag, an empty box or the five-character FN42H there is
// nothing to compare, so the picture is drawn without a note.
const CentreCase CentreCases[] = {
    {"WrongCentre", MapPictureTag{"JO59JW", 3000.0}, "FN42hn", 3000.0, true,
     "Kartbildet er laget for JO59JW, ikke FN42HN: høyreklikk og velg «Lag kart for FN42HN»"},
    {"WrongRadius", MapPictureTag{"JO59JW", 6000.0}, "JO59JW", 3000.0, true,
     "Kartbildet er laget for 6000 km, ikke 3000 km: høyreklikk og velg «Lag kart for JO59JW»"},
    {"WholeEarthPictureAt10000Km", MapPictureTag{"FN42HN", EarthMapRadiusKm}, "fn42hn", 10000.0,
     true,
     "Kartbildet er laget for Hele jorden, ikke 10000 km: høyreklikk og velg «Lag kart for "
     "FN42HN»"},
    {"RightPicture", MapPictureTag{"JO59JW", 3000.0}, "jo59jw", 3000.0, false, ""},
    {"RightPictureFourCharacters", MapPictureTag{"JO59", 6000.0}, "JO59LL", 6000.0, false, ""},
    {"UnknownPicture", std::nullopt, "FN42HN", 3000.0, false, ""},
    {"NoLocatorYet", MapPictureTag{"JO59JW", 3000.0}, "", 3000.0, false, ""},
    {"NotALocator", MapPictureTag{"JO59JW", 3000.0}, "FN42H", 3000.0, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, MapPictureCentreTest, ::testing::ValuesIn(CentreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped picture with its own sender: pixel for pixel the map drawn before the QRA box
// held a locator, when nothing is compared.
TEST_F(MapCentreTest, ShippedPictureWithItsSenderIsDrawnAsItIs) {
    // QFile::copy refuses to overwrite, and SetUp has already written a picture under this name.
    QFile::remove(TfrmMain::MapPicturePath);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VINDROSK_SHIPPED_MAP_PICTURE), TfrmMain::MapPicturePath));
    // Without this check the test would also pass for an untagged picture, which is drawn as it is
    // for any locator.
    ASSERT_TRUE(MapPictureCache::readTag(TfrmMain::MapPicturePath).has_value());
    const QImage before = mapFor(QString());
    EXPECT_EQ(mapFor(QStringLiteral("JO59JW")), before);
    EXPECT_TRUE(window.mapNotes().isEmpty());
    // The same pixels as the picture without its tag.
    const QImage untagged(QStringLiteral(VINDROSK_SHIPPED_MAP_PICTURE), "BMP");
    QFile::remove(TfrmMain::MapPicturePath);
    // Saving through QImage keeps the pixels but not the tag; the next assertion makes sure of
    // that.
    ASSERT_TRUE(untagged.save(TfrmMain::MapPicturePath, "BMP"));
    ASSERT_FALSE(MapPictureCache::readTag(TfrmMain::MapPicturePath).has_value());
    EXPECT_EQ(mapFor(QStringLiteral("JO59JW")), before);
}

// "Lag kart" tags the picture; the tag goes with the file to another name and back.
TEST_F(MapCentreTest, PictureMadeByLagKartKeepsItsCentreThroughCopies) {
    setLocator(QStringLiteral("fn42hn"));
    window.MakeMapClick();
    const QString path = TfrmMain::MapPicturePath;
    EXPECT_EQ(MapPictureCache::readTag(path), (MapPictureTag{"FN42HN", 3000.0}));
    // The tag has to travel in the file's own bytes: neither the name nor the place of the copy
    // says which centre it was made for.
    ASSERT_TRUE(QFile::copy(path, QStringLiteral("elsewhere.bmp")));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(QStringLiteral("elsewhere.bmp"), path));
    EXPECT_EQ(MapPictureCache::readTag(path), (MapPictureTag{"FN42HN", 3000.0}));

    EXPECT_NE(mapFor(QStringLiteral("FN42HN")).pixel(20, 20), White);
    EXPECT_TRUE(window.mapNotes().isEmpty());
    // The same file is now compared with another locator, so its map gives way to white.
    EXPECT_EQ(mapFor(QStringLiteral("JO59JW")).pixel(20, 20), White);
    EXPECT_EQ(window.mapNotes(),
              QStringList{QStringLiteral("Kartbildet er laget for FN42HN, ikke JO59JW: høyreklikk "
                                         "og velg «Lag kart for JO59JW»")});
}

class MapFollowsSenderTest : public MapCentreTest {
protected:
    void SetUp() override {
        MapCentreTest::SetUp();
        // Replaces the untagged picture of the base SetUp, so that the working picture fits JO59JW
        // and none of the other senders used below.
        WriteTaggedPicture(TfrmMain::MapPicturePath, MapPictureTag{"JO59JW", 3000.0});
        // The folder and limit are set before following is turned on, so pictures made from then
        // on land in the temporary directory and not in the user's cache.
        canvas()->senderMaps().setFolder(cacheFolder());
        canvas()->senderMaps().setLimit(2);
        window.setMapFollowsSender(true);
    }
    QString cacheFolder() const { return workingDirectory.path() + QStringLiteral("/cache"); }
    // Sorted by name, so the expected lists don't depend on the order of making. A folder that
    // doesn't exist yet gives an empty list.
    QStringList cached() const {
        return QDir(cacheFolder()).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    }
    static QString cachedName(const char* locator) {
        return QString::fromLatin1(locator) + QStringLiteral("-AzimuthalMap3000km705x705.bmp");
    }
    // A file that can't be opened gives empty bytes, so a picture that vanished differs from one
    // that had content.
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(MapFollowsSenderTest, MakesReusesAndEvictsThePicturesOfTheSender) {
    const QByteArray working = contents(TfrmMain::MapPicturePath);

    // The working folder's picture fits: nothing is made.
    EXPECT_EQ(mapFor(QStringLiteral("JO59JW")).pixel(20, 20), PictureColour.rgb());
    EXPECT_TRUE(cached().isEmpty());

    // Another sender: its own picture, a real map, with no note.
    const QImage fn42 = mapFor(QStringLiteral("fn42hn"));
    EXPECT_EQ(cached(), QStringList{cachedName("FN42HN")});
    EXPECT_TRUE(window.mapNotes().isEmpty());
    // Not one pixel of the working picture's colour, so the map shown is the one made for the
    // sender.
    EXPECT_EQ(CountPixels(fn42, PictureColour.rgb()), 0);
    EXPECT_NE(fn42.pixel(20, 20), White);
    EXPECT_EQ(MapPictureCache::readTag(cacheFolder() + '/' + cachedName("FN42HN")),
              (MapPictureTag{"FN42HN", 3000.0}));

    // Drawn again: the same file, not made anew.
    const QString fn42Path = cacheFolder() + '/' + cachedName("FN42HN");
    const std::filesystem::file_time_type made
        = std::filesystem::last_write_time(fn42Path.toStdString());
    // Typed in capitals this time, in small letters before: both spellings lead to the same cached
    // file.
    EXPECT_EQ(mapFor(QStringLiteral("FN42HN")), fn42);
    EXPECT_EQ(std::filesystem::last_write_time(fn42Path.toStdString()), made);

    // A second sender, then the first again: the second is now the least recently used and
    // goes when a third one is made (two kept).
    mapFor(QStringLiteral("IO91WM"));
    EXPECT_EQ(cached(), (QStringList{cachedName("FN42HN"), cachedName("IO91WM")}));
    // This use is what saves FN42HN. Dropping the oldest made would remove it when PM95VQ arrives;
    // dropping the least recently used removes IO91WM.
    mapFor(QStringLiteral("FN42HN"));
    mapFor(QStringLiteral("PM95VQ"));
    EXPECT_EQ(cached(), (QStringList{cachedName("FN42HN"), cachedName("PM95VQ")}));
    // The unchanged time rules out that FN42HN was dropped and made again. It also means that
    // reuse may not touch the write time to record the last use.
    EXPECT_EQ(std::filesystem::last_write_time(fn42Path.toStdString()), made);

    // The working folder's picture was never replaced.
    EXPECT_EQ(contents(TfrmMain::MapPicturePath), working);
    EXPECT_TRUE(boxes.errorReports.empty());
}

TEST_F(MapFollowsSenderTest, APictureThatNoLongerFitsIsMadeAgain) {
    mapFor(QStringLiteral("FN42HN"));
    // Someone else's picture under the sender's name.
    const QString path = cacheFolder() + '/' + cachedName("FN42HN");
    // Painted in PictureColour, so the next check can tell this planted picture from a newly made
    // one. The file name alone must not decide; the tag inside must fit too.
    WriteTaggedPicture(path, MapPictureTag{"JO59JW", 3000.0});
    EXPECT_NE(mapFor(QStringLiteral("FN42HN")).pixel(20, 20), PictureColour.rgb());
    EXPECT_EQ(MapPictureCache::readTag(path), (MapPictureTag{"FN42HN", 3000.0}));
}

TEST_F(MapFollowsSenderTest, OffDrawsTheNoteAndMakesNothing) {
    window.setMapFollowsSender(false);
    EXPECT_EQ(mapFor(QStringLiteral("FN42HN")).pixel(20, 20), White);
    EXPECT_EQ(window.mapNotes().size(), 1);
    // Not even the folder is created while following is off.
    EXPECT_FALSE(QFileInfo::exists(cacheFolder()));
}

TEST_F(MapFollowsSenderTest, MenuItemTurnsItOnAndOff) {
    QSignalSpy chosen(&window, &TfrmMain::mapFollowsSenderChosen);
    // SetUp left following on, so the first pass turns it off and the second on again; each pass
    // starts from the opposite of what it expects.
    for (const bool expected : {false, true}) {
        // A new menu each pass, so its check mark shows the window's current state. The menu owns
        // the action, which is gone when the pass ends.
        const std::unique_ptr<QMenu> menu = window.createMapMenu();
        QAction* follow = menu->findChild<QAction*>(QStringLiteral("followSender"));
        ASSERT_NE(follow, nullptr);
        EXPECT_EQ(follow->text(), QStringLiteral("Kart følger senderen"));
        EXPECT_TRUE(follow->isCheckable());
        EXPECT_EQ(follow->isChecked(), !expected);
        follow->setChecked(expected); // as a click toggles it before the menu returns it
        window.mapMenuChosen(follow);
        EXPECT_EQ(window.mapFollowsSender(), expected);
    }
    // One signal per choice; the spy was attached after SetUp had turned following on, so that
    // call is not counted.
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[0][0].toBool(), false);
    EXPECT_EQ(chosen[1][0].toBool(), true);
}

TEST(MapFollowsSenderSettingTest, OffUnlessTrueIsStored) {
    const QTemporaryDir folder;
    SettingsFile file(folder.filePath(QStringLiteral("settings.ini")));
    QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // No value stored yet counts as off.
    EXPECT_FALSE(MapFollowsSenderSetting::read(settings));
    const struct {
        const char* stored;
        bool follows;
    } cases[] = {{"true", true}, {"1", true}, {"false", false}, {"yes", false}, {"", false}};
    // "yes" is the telling case: QVariant's own conversion takes any text but "", "0" and "false"
    // as true, so reading with a plain toBool() would fail here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.setValue(MapFollowsSenderSetting::Key, QString::fromLatin1(c.stored));
        EXPECT_EQ(MapFollowsSenderSetting::read(settings), c.follows);
    }
    // Puts the pending value in the file now, so that it can't be written later over what
    // SettingsFile stores. The last case left following off, so reading true afterwards shows that
    // the write took effect.
    settings.sync();
    EXPECT_EQ(MapFollowsSenderSetting::write(file, true), QString());
    EXPECT_TRUE(MapFollowsSenderSetting::read(file.settings()));
    EXPECT_EQ(MapFollowsSenderSetting::write(file, false), QString());
    EXPECT_FALSE(MapFollowsSenderSetting::read(file.settings()));
}

TEST(SenderMapCacheTest, FolderIsBelowTheCacheHome) {
    const QByteArray previous = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/tmp/vindrosk-cache-home");
    EXPECT_EQ(SenderMapCache::defaultFolder(),
              QStringLiteral("/tmp/vindrosk-cache-home/vindrosk/maps"));
    // With the variable gone, the folder falls back to .cache below the home directory.
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(SenderMapCache::defaultFolder(),
              QDir::homePath() + QStringLiteral("/.cache/vindrosk/maps"));
    // A null value means the variable was not set at the start, and it is unset already; one set
    // to an empty text is not null and is put back. The checks above don't end the test when they
    // fail, so this line is still reached.
    if (!previous.isNull())
        qputenv("XDG_CACHE_HOME", previous);
}

} // namespace
