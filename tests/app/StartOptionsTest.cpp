// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, the server base address settings, the source and an unreadable settings
// file.
#include "app/StartOptions.h"
#include "app/MapRadiusSetting.h"
#include "app/SettingsFile.h"

#include "retrieval/SpotQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Checks the path from an argument list to the values the program runs with. StartOptions::parse
// turns the arguments into an action, an output text and one-run overrides; accessors such as
// serverBaseAddress and source then weigh those overrides against a QSettings and fall back to a
// default. The later tests put broken files, folders, FIFOs and symlinks where the settings file
// belongs and check what SettingsFile reports and leaves untouched. Settings live in a fresh
// QTemporaryDir per test or table row, so stored values do not carry over. The default locale and
// XDG_CONFIG_HOME are process-wide, so the tests that change them keep the earlier value first.
struct CommandLineCase {
    const char* name;
    QStringList arguments;
    StartOptions::Action action;
    // std::nullopt expects no override at all, either because the option was absent or because
    // parsing failed, as for "--server" without a value.
    std::optional<QString> server;
    // Only the beginning of the output is compared, so the help text or a hint after an error may
    // grow without a change to the table.
    QString outputStart;
};

// Holds no state of its own; deriving from TestWithParam makes each table row a test that passes
// or fails separately.
class StartOptionsTest : public ::testing::TestWithParam<CommandLineCase> { };

TEST_P(StartOptionsTest, ParsesTheCommandLine) {
    const StartOptions options = StartOptions::parse(GetParam().arguments);
    EXPECT_EQ(options.action, GetParam().action);
    EXPECT_EQ(options.serverOverride, GetParam().server);
    EXPECT_TRUE(options.output.startsWith(GetParam().outputStart)) << options.output.toStdString();
}

// Stands first in every argument list, as argv[0] does, so the arguments proper begin at index 1.
const QString Program = QStringLiteral("vindrosk");
using Action = StartOptions::Action;

// Covers both spellings of an option's value, "--server X" and "--server=X", which must give the
// same override. A stray word such as "spots" is a failure and is not ignored, and the failure
// texts start with the program's name.
const CommandLineCase CommandLineCases[] = {
    {"NoArguments", {Program}, Action::Run, std::nullopt, QString()},
    {"Server",
     {Program, "--server", "http://127.0.0.1:8080"},
     Action::Run,
     QStringLiteral("http://127.0.0.1:8080"),
     QString()},
    {"ServerWithEquals",
     {Program, "--server=http://127.0.0.1:9"},
     Action::Run,
     QStringLiteral("http://127.0.0.1:9"),
     QString()},
    {"Version",
     {Program, "--version"},
     Action::ShowVersion,
     std::nullopt,
     QStringLiteral(
         "vindrosk (Vindrosk) 0.5.0\n"
         "Copyright (C) 2026 Vindrosk developers.\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n")},
    {"Help",
     {Program, "--help"},
     Action::ShowHelp,
     std::nullopt,
     QStringLiteral("Usage: vindrosk [OPTION]...\n")},
    {"ShortHelp", {Program, "-h"}, Action::ShowHelp, std::nullopt, QStringLiteral("Usage: ")},
    {"UnknownOption",
     {Program, "--bogus"},
     Action::Fail,
     std::nullopt,
     QStringLiteral("vindrosk: Unknown option 'bogus'.")},
    {"ServerWithoutValue",
     {Program, "--server"},
     Action::Fail,
     std::nullopt,
     QStringLiteral("vindrosk: ")},
    {"StrayArgument",
     {Program, "spots"},
     Action::Fail,
     std::nullopt,
     QStringLiteral("vindrosk: unexpected argument 'spots'")},
};

// The row's name becomes the end of the test's name, for instance ParsesTheCommandLine/ShortHelp.
// GoogleTest accepts only letters, digits and underscores there, and no name twice, so new rows
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Arguments, StartOptionsTest, ::testing::ValuesIn(CommandLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// asksForTextOnly works on the bare argument list, without a StartOptions object, so it can be
// asked before anything graphical is set up.
TEST(StartOptionsTextOnlyTest, RecognisesHelpAndVersionBeforeTheWindowSystem) {
    EXPECT_TRUE(StartOptions::asksForTextOnly({Program, "--version"}));
    // The value "x" of --server must not end the search: -h after it still counts.
    EXPECT_TRUE(StartOptions::asksForTextOnly({Program, "--server", "x", "-h"}));
    EXPECT_FALSE(StartOptions::asksForTextOnly({Program, "--server", "x"}));
    // After "--" the rest are plain arguments, so this --help is no request for help.
    EXPECT_FALSE(StartOptions::asksForTextOnly({Program, "--", "--help"}));
}

// mentionsToolkitOptions has to know Qt's options with one dash or two, and with the value
// attached or separate. An option that neither side knows answers false, as the program's own do,
// and so does anything after "--".
TEST(StartOptionsTextOnlyTest, RecognisesQtsOwnOptions) {
    const struct {
        const char* name;
        QStringList arguments;
        bool toolkit;
    } cases[] = {
        {"SingleDash", {Program, "-platform", "offscreen"}, true},
        {"DoubleDashWithValue", {Program, "--style=fusion"}, true},
        {"Ours", {Program, "--server", "http://127.0.0.1:9"}, false},
        {"Unknown", {Program, "--bogus"}, false},
        {"AfterDoubleDash", {Program, "--", "-style"}, false},
    };
    for (const auto& testCase : cases) {
        // All rows share one test, so the trace is what tells which row a failure belongs to.
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(StartOptions::mentionsToolkitOptions(testCase.arguments), testCase.toolkit);
    }
}

TEST(ServerBaseAddressTest, CommandLineThenSettingThenDefault) {
    QTemporaryDir directory;
    // An INI file at an explicit path keeps the test away from the settings of whoever runs it.
    QSettings settings(directory.filePath("Vindrosk.ini"), QSettings::IniFormat);
    // Parsing does not look at the settings; they are passed in when a value is asked for. The
    // same two objects can therefore be asked again after the stored value changes.
    const StartOptions plain = StartOptions::parse({Program});
    const StartOptions overridden
        = StartOptions::parse({Program, "--server", "http://127.0.0.1:5"});

    // Nothing is stored yet and no option was given, so only the default is left.
    EXPECT_EQ(plain.serverBaseAddress(settings).toStdString(), DefaultServerBaseAddress);
    settings.setValue(StartOptions::ServerBaseAddressKey, "http://127.0.0.1:7");
    EXPECT_EQ(plain.serverBaseAddress(settings), QStringLiteral("http://127.0.0.1:7"));
    // Port 5 from the command line wins although port 7 is stored by now.
    EXPECT_EQ(overridden.serverBaseAddress(settings), QStringLiteral("http://127.0.0.1:5"));
    // The one-run override is never stored.
    EXPECT_EQ(settings.value(StartOptions::ServerBaseAddressKey).toString(),
              QStringLiteral("http://127.0.0.1:7"));
}

} // namespace

namespace {

TEST(SpotSourceTest, CommandLineThenSettingThenWsprNet) {
    const struct {
        const char* name;
        QStringList arguments;
        // std::nullopt leaves the key out of the settings altogether, which is different from
        // storing a word that names no source.
        std::optional<QString> stored;
        SpotSource source;
    } cases[] = {
        {"Default", {Program}, std::nullopt, SpotSource::WsprNet},
        {"Stored", {Program}, QStringLiteral("wsprlive"), SpotSource::WsprLive},
        {"StoredWsprNet", {Program}, QStringLiteral("wsprnet"), SpotSource::WsprNet},
        {"StoredWordUnknown", {Program}, QStringLiteral("wspr.live"), SpotSource::WsprNet},
        {"CommandLine", {Program, "--source", "wsprlive"}, std::nullopt, SpotSource::WsprLive},
        {"CommandLineOverStored",
         {Program, "--source=wsprnet"},
         QStringLiteral("wsprlive"),
         SpotSource::WsprNet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row: a word stored by one row would otherwise decide the source in
        // the next.
        QTemporaryDir directory;
        QSettings settings(directory.filePath("Vindrosk.ini"), QSettings::IniFormat);
        if (c.stored)
            settings.setValue(StartOptions::SourceKey, *c.stored);
        const StartOptions options = StartOptions::parse(c.arguments);
        // A parse that failed has no source worth comparing, so the test stops here and shows the
        // parser's message.
        ASSERT_EQ(options.action, StartOptions::Action::Run) << options.output.toStdString();
        EXPECT_EQ(options.source(settings), c.source);
        // The one-run choice is never stored.
        EXPECT_EQ(settings.value(StartOptions::SourceKey).toString(), c.stored.value_or(QString()));
    }
    // An unknown word is treated by where it came from: on the command line it fails the start and
    // lists the accepted words, while in the settings, as "wspr.live" in the table, it falls back
    // to WsprNet.
    const StartOptions unknown = StartOptions::parse({Program, "--source", "pskreporter"});
    EXPECT_EQ(unknown.action, StartOptions::Action::Fail);
    EXPECT_TRUE(unknown.output.startsWith(
        QStringLiteral("vindrosk: unknown source 'pskreporter'; accepted: wsprnet, wsprlive\n")))
        << unknown.output.toStdString();
}

// The windows' language: --lang, then the setting Language, then Norwegian; neither the
// system's locale nor a word that names no language changes it.
TEST(LanguageTest, CommandLineThenSettingThenNorwegian) {
    const struct {
        const char* name;
        QStringList arguments;
        std::optional<QString> stored;
        ProgramLanguage language;
    } cases[] = {
        {"Default", {Program}, std::nullopt, ProgramLanguage::Norwegian},
        {"Stored", {Program}, QStringLiteral("en"), ProgramLanguage::English},
        {"StoredNorwegian", {Program}, QStringLiteral("nb"), ProgramLanguage::Norwegian},
        {"StoredWordUnknown", {Program}, QStringLiteral("English"), ProgramLanguage::Norwegian},
        {"CommandLine", {Program, "--lang", "en"}, std::nullopt, ProgramLanguage::English},
        {"CommandLineOverStored",
         {Program, "--lang=nb"},
         QStringLiteral("en"),
         ProgramLanguage::Norwegian},
    };
    // A default-constructed QLocale is a copy of the current default, kept here to be set again
    // after the loop.
    const QLocale systemLocale;
    // With an English default in force, the Norwegian result of the "Default" row cannot have come
    // from the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir directory;
        QSettings settings(directory.filePath("Vindrosk.ini"), QSettings::IniFormat);
        if (c.stored)
            settings.setValue(StartOptions::LanguageKey, *c.stored);
        const StartOptions options = StartOptions::parse(c.arguments);
        ASSERT_EQ(options.action, StartOptions::Action::Run) << options.output.toStdString();
        EXPECT_EQ(options.language(settings), c.language);
        // The one-run choice is never stored.
        EXPECT_EQ(settings.value(StartOptions::LanguageKey).toString(),
                  c.stored.value_or(QString()));
    }
    QLocale::setDefault(systemLocale);
    const StartOptions unknown = StartOptions::parse({Program, "--lang", "de"});
    EXPECT_EQ(unknown.action, StartOptions::Action::Fail);
    // The whole output is compared here, not just its start, so the hint line and the final line
    // break are part of what is expected.
    EXPECT_EQ(unknown.output,
              QStringLiteral("vindrosk: unknown language 'de'; accepted: nb, en\n"
                             "Try 'vindrosk --help' for more information.\n"));
    EXPECT_TRUE(StartOptions::parse({Program, "--help"})
                    .output.contains(QStringLiteral("      --lang LANGUAGE\n")));
}

TEST(WsprLiveBaseAddressTest, CommandLineThenSettingThenDefault) {
    QTemporaryDir directory;
    QSettings settings(directory.filePath("Vindrosk.ini"), QSettings::IniFormat);
    const StartOptions plain = StartOptions::parse({Program});
    const StartOptions overridden
        = StartOptions::parse({Program, "--wsprlive-server", "http://127.0.0.1:8123"});
    // Written out rather than taken from the constant, so a changed default address shows up here.
    EXPECT_EQ(plain.wsprLiveBaseAddress(settings), QStringLiteral("https://db1.wspr.live"));
    settings.setValue(StartOptions::WsprLiveBaseAddressKey, "http://127.0.0.1:7");
    EXPECT_EQ(plain.wsprLiveBaseAddress(settings), QStringLiteral("http://127.0.0.1:7"));
    EXPECT_EQ(overridden.wsprLiveBaseAddress(settings), QStringLiteral("http://127.0.0.1:8123"));
    // The query page's address is its own.
    EXPECT_EQ(overridden.serverBaseAddress(settings).toStdString(), DefaultServerBaseAddress);
}

// A settings file that cannot be read is named with the reason; nothing of it is used, and
// choosing a source does not overwrite it.
TEST(SettingsProblemTest, UnreadableFileIsToldAndLeftAlone) {
    const struct {
        const char* name;
        QByteArray content; // empty: make a folder of that name
        // The part between the path and the closing remark in the message; the text around it is
        // the same for all rows.
        QString reason;
    } cases[] = {
        {"NotIni", "{\"ServerBaseAddress\": \"http://127.0.0.1:7\"}\n",
         QStringLiteral("it is not in INI format")},
        {"SectionNotClosed", "[General\nServerBaseAddress=http://127.0.0.1:7\nSource=wsprlive\n",
         QStringLiteral("it is not in INI format")},
        {"Folder", QByteArray(), QStringLiteral("it is a folder")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir directory;
        const QString path = directory.filePath("Vindrosk.ini");
        if (c.content.isEmpty()) {
            ASSERT_TRUE(QDir().mkdir(path));
        } else {
            // The file is closed, and its bytes written out, when this block ends, before
            // SettingsFile opens the same path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        {
            // The inner block ends the life of SettingsFile before the bytes are read back below,
            // so a write as late as its destructor would be noticed.
            SettingsFile file(path);
            const QSettings& settings = file.settings();
            EXPECT_EQ(file.problem(),
                      QStringLiteral("Cannot read the settings file ") + path + QStringLiteral(": ")
                          + c.reason + QStringLiteral("; the default server is used"));
            const StartOptions plain = StartOptions::parse({Program});
            // The two broken files do contain an address, and one of them Source=wsprlive. Getting
            // the defaults shows that no readable part of a broken file is used.
            EXPECT_EQ(plain.serverBaseAddress(settings).toStdString(), DefaultServerBaseAddress);
            EXPECT_EQ(plain.wsprLiveBaseAddress(settings).toStdString(),
                      DefaultWsprLiveBaseAddress);
            EXPECT_EQ(plain.source(settings), SpotSource::WsprNet);
            // A folder is no regular file: the choice is not stored, and the user is told.
            EXPECT_EQ(StartOptions::storeSource(file, SpotSource::WsprLive).isEmpty(),
                      !c.content.isEmpty());
        }
        // For the two rows with a file, storeSource gave no message, yet the bytes must be the
        // same as before.
        if (!c.content.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.content);
        }
    }
}

// A missing file is the ordinary first start: it gives no message, and storing a choice creates
// it.
TEST(SettingsProblemTest, ReadableOrMissingFileIsNoProblem) {
    QTemporaryDir directory;
    SettingsFile missing(directory.filePath("missing.ini"));
    EXPECT_EQ(missing.problem(), QString());
    EXPECT_EQ(StartOptions::storeSource(missing, SpotSource::WsprLive), QString());
    // The first SettingsFile is still alive, so the stored word must be visible to others without
    // waiting for its destruction.
    QSettings reread(directory.filePath("missing.ini"), QSettings::IniFormat);
    EXPECT_EQ(StartOptions::settingsProblem(reread), QString());
    EXPECT_EQ(reread.value(StartOptions::SourceKey).toString(), QStringLiteral("wsprlive"));
}

} // namespace

namespace {

/// A FIFO at a path; false when it cannot be made.
bool makeFifo(const QString& path) {
    // encodeName gives the bytes the file system uses for the name; the temporary array lives
    // until mkfifo has returned. Mode 0600 gives access to the owner only.
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// What stands in the settings file's place and is not a regular file is neither opened nor
// replaced: the choice holds for the run, and the user is told once.
TEST(SettingsFileTest, WhatIsNotARegularFileIsNeverOpenedNorReplaced) {
    const struct {
        const char* name;
        bool symlink; // the settings file is a symlink to it
        bool folder; // a folder, else a FIFO
    } cases[] = {
        {"Fifo", false, false},
        {"SymlinkToAFifo", true, false},
        {"SymlinkToAFolder", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir directory;
        // Without a symlink the object itself takes the settings file's name, so target and path
        // are the same; with one it gets a name of its own and the link takes the settings file's
        // name.
        const QString target = directory.filePath(c.symlink ? "target" : "Vindrosk.conf");
        const QString path = directory.filePath("Vindrosk.conf");
        ASSERT_TRUE(c.folder ? QDir().mkdir(target) : makeFifo(target));
        if (c.symlink) {
            ASSERT_TRUE(QFile::link(target, path));
        }

        // A FIFO without a writer: opening it for reading would block here for ever.
        SettingsFile file(path);
        const StartOptions plain = StartOptions::parse({Program});
        EXPECT_EQ(plain.source(file.settings()), SpotSource::WsprNet);
        EXPECT_EQ(file.problem(),
                  QStringLiteral("Cannot read the settings file ") + path
                      + (c.folder ? QStringLiteral(": it is a folder")
                                  : QStringLiteral(": it is not a regular file"))
                      + QStringLiteral("; the default server is used"));
        // Storing gives one reason for a FIFO and a folder alike, whereas the reading message
        // above tells them apart.
        EXPECT_EQ(StartOptions::storeSource(file, SpotSource::WsprLive),
                  QStringLiteral("Cannot store the settings in ") + path
                      + QStringLiteral(": it is not a regular file"));
        EXPECT_EQ(MapRadiusSetting::write(file, 6000), QString()); // told once
        // typeOf looks through the symlink to what it leads to. A write that had put a new file in
        // place would give a regular file here.
        EXPECT_EQ(SettingsFile::typeOf(path),
                  c.folder ? SettingsFile::Type::Folder : SettingsFile::Type::Other);
        EXPECT_EQ(QFileInfo(path).isSymLink(), c.symlink);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
    }
}

// A symlink to a regular file is followed: the file it leads to is read and written, and the
// symlink stays.
TEST(SettingsFileTest, SymlinkToARegularFileIsFollowed) {
    QTemporaryDir directory;
    const QString target = directory.filePath("elsewhere.conf");
    const QString path = directory.filePath("Vindrosk.conf");
    {
        // The block closes the file, so its content is on disk before SettingsFile reads it.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nSource=wsprlive\n");
    }
    ASSERT_TRUE(QFile::link(target, path));
    {
        SettingsFile file(path);
        EXPECT_EQ(file.problem(), QString());
        EXPECT_EQ(StartOptions::parse({Program}).source(file.settings()), SpotSource::WsprLive);
        EXPECT_EQ(MapRadiusSetting::write(file, 6000), QString());
    }
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    // Read from the target and not through the link: a write that had replaced the link would
    // leave the new radius missing here. The source set beforehand must survive beside it.
    const QSettings reread(target, QSettings::IniFormat);
    EXPECT_EQ(reread.value(MapRadiusSetting::Key).toDouble(), 6000.0);
    EXPECT_EQ(reread.value(StartOptions::SourceKey).toString(), QStringLiteral("wsprlive"));
}

// The program's own settings file is where QSettings keeps those of "Vindrosk": a FIFO there
// is found before anything opens it.
TEST(SettingsFileTest, ProgramsFileIsFoundWhereQSettingsKeepsIt) {
    QTemporaryDir directory;
    // A null result means the variable was not set, an empty one that it was set to nothing; the
    // end of the test needs that difference to put back the right state.
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(directory.path()));
    // mkfifo does not create folders, so the one that holds the settings file must exist first.
    ASSERT_TRUE(QDir(directory.path()).mkdir(QStringLiteral("Vindrosk")));
    const QString path = directory.filePath("Vindrosk/Vindrosk.conf");
    {
        // Asks Qt itself for the file name, and does so before the FIFO exists, so this QSettings
        // never meets it.
        const QSettings qtsOwn(StartOptions::SettingsOrganisation,
                               StartOptions::SettingsApplication);
        EXPECT_EQ(qtsOwn.fileName(), path);
    }
    ASSERT_TRUE(makeFifo(path));
    // Without a path, SettingsFile has to work out the same file name and examine what stands
    // there before reading it.
    const SettingsFile file;
    EXPECT_EQ(file.fileName(), path);
    EXPECT_TRUE(file.problem().contains(QStringLiteral("it is not a regular file")))
        << file.problem().toStdString();
    if (before.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", before);
}

} // namespace
