// SPDX-License-Identifier: GPL-3.0-or-later
// Where the map finds its picture: the working folder first, then $XDG_DATA_HOME/vindrosk,
// then each of $XDG_DATA_DIRS with /vindrosk; the working folder's path when none has it.
#include "AppTestSupport.h"

#include "app/MapPictureError.h"
#include "app/MapPictureSearch.h"

#include "map/MapRadius.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QLineEdit>

namespace {

namespace fs = std::filesystem;

const std::string Name = "AzimuthalMap3000km705x705.bmp";
const std::string Working = "./" + Name;

// Sets an environment variable (unsets it for none) and puts back the value it had.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* variable, const std::optional<std::string>& value)
        : name(variable) {
        if (const char* old = std::getenv(variable))
            previous = old;
        set(value);
    }
    ~EnvironmentSetting() { set(previous); }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    void set(const std::optional<std::string>& value) const {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    const char* name;
    std::optional<std::string> previous;
};

// What lies where the search looks.
enum class Entry { Picture, Folder, DanglingLink, LinkToPicture };

struct Placed {
    const char* folder; // below the root folder; the working folder is "work"
    Entry entry = Entry::Picture;
};

// The variables, "{root}" standing for the root folder; none: unset.
struct Environment {
    std::optional<std::string> dataHome = "{root}/data-home";
    std::optional<std::string> dataDirs = "{root}/a:{root}/b";
    std::optional<std::string> home = "{root}/home";
};

struct SearchCase {
    const char* name;
    // What lies in the folders by the picture's name.
    std::vector<Placed> placed;
    // The folder of the path found ("{root}" as above), the name following it.
    std::string foundIn;
    Environment environment = {};
};

void PrintTo(const SearchCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

std::string WithRoot(std::string text, const std::string& root) {
    for (std::size_t at; (at = text.find("{root}")) != std::string::npos;)
        text.replace(at, 6, root);
    return text;
}

std::optional<std::string> WithRoot(const std::optional<std::string>& text,
                                    const std::string& root) {
    if (!text)
        return std::nullopt;
    return WithRoot(*text, root);
}

// A root folder with the working folder "work" in it, made the working directory while the
// test runs.
class PictureFolders {
public:
    PictureFolders() {
        std::string pattern = (fs::temp_directory_path() / "vindrosk-search-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "work");
        previous = fs::current_path();
        fs::current_path(root / "work");
    }
    ~PictureFolders() {
        fs::current_path(previous);
        fs::remove_all(root);
    }
    PictureFolders(const PictureFolders&) = delete;
    PictureFolders& operator=(const PictureFolders&) = delete;

    void place(const Placed& placed) const {
        const fs::path path = root / placed.folder / Name;
        fs::create_directories(path.parent_path());
        switch (placed.entry) {
        case Entry::Picture:
            std::ofstream(path) << "a picture";
            break;
        case Entry::Folder:
            fs::create_directory(path);
            break;
        case Entry::DanglingLink:
            fs::create_symlink(root / "nowhere.bmp", path);
            break;
        case Entry::LinkToPicture:
            std::ofstream(root / "elsewhere.bmp") << "a picture";
            fs::create_symlink(root / "elsewhere.bmp", path);
            break;
        }
    }

    fs::path root;

private:
    fs::path previous;
};

class MapPictureSearchTest : public ::testing::TestWithParam<SearchCase> { };

TEST_P(MapPictureSearchTest, FirstPictureInOrder) {
    const SearchCase& testCase = GetParam();
    const PictureFolders folders;
    const std::string root = folders.root.string();
    for (const Placed& placed : testCase.placed)
        folders.place(placed);
    const Environment& environment = testCase.environment;
    const EnvironmentSetting dataHome("XDG_DATA_HOME", WithRoot(environment.dataHome, root));
    const EnvironmentSetting dataDirs("XDG_DATA_DIRS", WithRoot(environment.dataDirs, root));
    const EnvironmentSetting home("HOME", WithRoot(environment.home, root));
    EXPECT_EQ(FindMapPicture(Name), WithRoot(testCase.foundIn, root) + Name);
}

const SearchCase SearchCases[] = {
    {"OnlyInTheWorkingFolder", {{"work"}}, "./"},
    {"OnlyInTheDataHome", {{"data-home/vindrosk"}}, "{root}/data-home/vindrosk/"},
    {"OnlyInTheSecondDataDir", {{"b/vindrosk"}}, "{root}/b/vindrosk/"},
    {"WorkingFolderBeforeEveryDataFolder",
     {{"work"}, {"data-home/vindrosk"}, {"a/vindrosk"}},
     "./"},
    {"DataHomeBeforeTheDataDirs",
     {{"data-home/vindrosk"}, {"a/vindrosk"}},
     "{root}/data-home/vindrosk/"},
    {"FirstDataDirWins", {{"a/vindrosk"}, {"b/vindrosk"}}, "{root}/a/vindrosk/"},
    {"NoneFoundGivesTheWorkingFolder", {{"a"}, {"home"}}, "./"},
    // The defaults of the XDG rules: ~/.local/share for an unset, empty or relative
    // XDG_DATA_HOME.
    {"UnsetDataHomeIsBelowHome",
     {{"home/.local/share/vindrosk"}},
     "{root}/home/.local/share/vindrosk/",
     {.dataHome = std::nullopt}},
    {"EmptyDataHomeIsBelowHome",
     {{"home/.local/share/vindrosk"}},
     "{root}/home/.local/share/vindrosk/",
     {.dataHome = ""}},
    {"RelativeDataHomeIsIgnored",
     {{"work/data-home/vindrosk"}, {"home/.local/share/vindrosk"}},
     "{root}/home/.local/share/vindrosk/",
     {.dataHome = "data-home"}},
    {"NoHomeNoDataHome",
     {{"b/vindrosk"}},
     "{root}/b/vindrosk/",
     {.dataHome = std::nullopt, .home = std::nullopt}},
    {"RelativeAndEmptyDataDirsAreSkipped",
     {{"work/rel/vindrosk"}, {"b/vindrosk"}},
     "{root}/b/vindrosk/",
     {.dataDirs = "::rel:{root}/b/"}},
    // Only a regular file is a picture: the search goes past anything else by its name.
    {"FolderByItsNameIsPassed", {{"work", Entry::Folder}, {"a/vindrosk"}}, "{root}/a/vindrosk/"},
    {"DanglingLinkIsPassed",
     {{"work", Entry::DanglingLink}, {"data-home/vindrosk", Entry::DanglingLink}, {"b/vindrosk"}},
     "{root}/b/vindrosk/"},
    {"LinkToAPictureCounts", {{"work", Entry::LinkToPicture}, {"a/vindrosk"}}, "./"},
};

INSTANTIATE_TEST_SUITE_P(Places, MapPictureSearchTest, ::testing::ValuesIn(SearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The window with the picture installed in a data folder only: a missing picture is reported
// by the working folder's path, the installed one is shown, and "Lag kart" writes into the
// working folder, whose picture is shown from then on.
TEST(MapPictureSearchWindowTest, ShowsTheInstalledPictureAndMakesTheMapInTheWorkingFolder) {
    const PictureFolders folders;
    const std::string installed = (folders.root / "share/vindrosk" / Name).string();
    const EnvironmentSetting dataHome("XDG_DATA_HOME", (folders.root / "data-home").string());
    const EnvironmentSetting dataDirs("XDG_DATA_DIRS", (folders.root / "share").string());
    BoxRecorder boxes;
    TfrmMain window;

    try {
        window.DrawMapBackground();
        ADD_FAILURE() << "no error";
    } catch (const MapPictureError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to open file \"./AzimuthalMap3000km705x705.bmp\"");
    }

    fs::create_directories(folders.root / "share/vindrosk");
    QImage picture(TfrmMain::MapAreaSizePx, TfrmMain::MapAreaSizePx, QImage::Format_RGB32);
    picture.fill(PictureColour);
    ASSERT_TRUE(picture.save(QString::fromStdString(installed), "BMP"));
    const QByteArray installedBytes = [&installed] {
        QFile file(QString::fromStdString(installed));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    window.Update();
    EXPECT_EQ(window.mapBitmap(), picture);
    EXPECT_TRUE(window.mapNotes().isEmpty());
    EXPECT_EQ(window.mapPicturePath(), QString::fromStdString(Working));

    window.findChild<QLineEdit*>("Locator2")->setText(QStringLiteral("JO59JW"));
    window.MakeMapClick();
    EXPECT_TRUE(boxes.errorReports.empty());
    ASSERT_TRUE(fs::is_regular_file(Working));
    QImage made(QString::fromStdString(Working), "BMP");
    EXPECT_EQ(window.mapBitmap(), made.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(window.mapBitmap(), picture);
    QFile installedFile(QString::fromStdString(installed));
    ASSERT_TRUE(installedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(installedFile.readAll(), installedBytes);
}

} // namespace
