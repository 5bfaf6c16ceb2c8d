// The command line and the server base address setting.
#include "StartOptions.h"

#include "retrieval/SpotQuery.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CommandLineCase {
    const char* name;
    QStringList arguments;
    StartOptions::Action action;
    std::optional<QString> server;
    QString outputStart;
};

class StartOptionsTest : public ::testing::TestWithParam<CommandLineCase> { };

TEST_P(StartOptionsTest, ParsesTheCommandLine) {
    const StartOptions options = StartOptions::parse(GetParam().arguments);
    EXPECT_EQ(options.action, GetParam().action);
    EXPECT_EQ(options.serverOverride, GetParam().server);
    EXPECT_TRUE(options.output.startsWith(GetParam().outputStart)) << options.output.toStdString();
}

const QString Program = QStringLiteral("vindrosk");
using Action = StartOptions::Action;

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
     QStringLiteral("vindrosk (Vindrosk) 0.5.0\n")},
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

INSTANTIATE_TEST_SUITE_P(Arguments, StartOptionsTest, ::testing::ValuesIn(CommandLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartOptionsTextOnlyTest, RecognisesHelpAndVersionBeforeTheWindowSystem) {
    EXPECT_TRUE(StartOptions::asksForTextOnly({Program, "--version"}));
    EXPECT_TRUE(StartOptions::asksForTextOnly({Program, "--server", "x", "-h"}));
    EXPECT_FALSE(StartOptions::asksForTextOnly({Program, "--server", "x"}));
    EXPECT_FALSE(StartOptions::asksForTextOnly({Program, "--", "--help"}));
}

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
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(StartOptions::mentionsToolkitOptions(testCase.arguments), testCase.toolkit);
    }
}

TEST(ServerBaseAddressTest, CommandLineThenSettingThenDefault) {
    QTemporaryDir directory;
    QSettings settings(directory.filePath("Vindrosk.ini"), QSettings::IniFormat);
    const StartOptions plain = StartOptions::parse({Program});
    const StartOptions overridden
        = StartOptions::parse({Program, "--server", "http://127.0.0.1:5"});

    EXPECT_EQ(plain.serverBaseAddress(settings).toStdString(), DefaultServerBaseAddress);
    settings.setValue(StartOptions::ServerBaseAddressKey, "http://127.0.0.1:7");
    EXPECT_EQ(plain.serverBaseAddress(settings), QStringLiteral("http://127.0.0.1:7"));
    EXPECT_EQ(overridden.serverBaseAddress(settings), QStringLiteral("http://127.0.0.1:5"));
    // The one-run override is never stored.
    EXPECT_EQ(settings.value(StartOptions::ServerBaseAddressKey).toString(),
              QStringLiteral("http://127.0.0.1:7"));
}

} // namespace
