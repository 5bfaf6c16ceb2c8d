// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the command line, the application object with its error report, the main window
// and the hidden calculator window; at the end, a fetch left running is not waited for. With
// VINDROSK_STARTUP_PROBE set in the environment the program writes the time of its first paint on
// standard error and ends (see VindroskApplication::reportFirstPaint).
#include "app/FetchWorker.h"
#include "app/FontConfigurationLoader.h"
#include "app/MapFollowsSenderSetting.h"
#include "app/MapRadiusSetting.h"
#include "app/MarkerSettings.h"
#include "app/QtTranslation.h"
#include "app/SettingsFile.h"
#include "app/StartOptions.h"
#include "app/UserMessages.h"
#include "app/VindroskApplication.h"
#include "app/u_frmMain.h"
#include "calculator/u_frmKalk.h"

#include "VindroskVersion.h"
#include "retrieval/http/HttpGetPage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <QSettings>
#include <QTranslator>

namespace {

// How long the program's end waits for a cancelled fetch to end by itself: long enough for one
// that waits for its server (it looks at its cancel flag every 100 ms), short enough to go
// unnoticed.
constexpr std::chrono::milliseconds FetchEndAtExit{250};

int printed(const StartOptions& options) {
    const QByteArray text = options.output.toLocal8Bit();
    const bool failed = options.action == StartOptions::Action::Fail;
    std::fputs(text.constData(), failed ? stderr : stdout);
    return failed ? StartOptions::UsageExitStatus : 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("vindrosk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VINDROSK_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(VINDROSK_APP_ID));

    // --help and --version answer without a window system.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    if (StartOptions::asksForTextOnly(rawArguments))
        return printed(StartOptions::parse(rawArguments));
    // A bad command line is told before the window system starts, unless it holds options
    // of Qt's own, which only the application object takes out.
    if (!StartOptions::mentionsToolkitOptions(rawArguments)) {
        const StartOptions early = StartOptions::parse(rawArguments);
        if (early.action == StartOptions::Action::Fail)
            return printed(early);
    }

    const HttpLibrary http;
    // Read while the application object connects to the display.
    FontConfigurationLoader fontConfiguration;
    VindroskApplication application(argc, argv);
    // Norwegian until the language is known: the command line's errors come in Qt's words.
    QTranslator* qtTranslation = InstallQtTranslation(application);
    // Parsed after Qt has taken its own options (-platform and the like) out.
    const StartOptions options = StartOptions::parse(QCoreApplication::arguments());
    if (options.action != StartOptions::Action::Run)
        return printed(options);

    SettingsFile settingsFile;
    const QSettings& settings = settingsFile.settings();
    // Before the first window is made, which takes its texts as it is built. In English, Qt's
    // own texts are its built-in ones.
    const ProgramLanguage language = options.language(settings);
    if (language == ProgramLanguage::English && qtTranslation) {
        QCoreApplication::removeTranslator(qtTranslation);
        delete qtTranslation;
    }
    InstallProgramTranslation(application, language);
    const double mapRadiusKm = MapRadiusSetting::read(settings);
    // Decoded while the main window is made.
    MapPictureCache::ReadingAhead mapPicture = TfrmMain::readMapPictureAhead(mapRadiusKm);

    fontConfiguration.wait();
    TfrmMain frmMain;
    frmMain.takeMapPictureReadAhead(std::move(mapPicture));
    frmMain.setServerBaseAddress(options.serverBaseAddress(settings).toStdString());
    frmMain.setWsprLiveBaseAddress(options.wsprLiveBaseAddress(settings).toStdString());
    frmMain.setSource(options.source(settings));
    frmMain.setSettingsProblem(settingsFile.problem());
    // A choice that cannot be stored holds for this run; the user is told once.
    const auto tellUnstored = [&frmMain](const QString& message) {
        if (!message.isEmpty())
            UserMessages::showSaveFailure(&frmMain, message);
    };
    QObject::connect(&frmMain, &TfrmMain::sourceChosen, &frmMain,
                     [&settingsFile, tellUnstored](SpotSource source) {
                         tellUnstored(StartOptions::storeSource(settingsFile, source));
                     });
    frmMain.setAsReceiver(StartOptions::asReceiver(settings));
    QObject::connect(&frmMain, &TfrmMain::asReceiverChosen, &frmMain,
                     [&settingsFile, tellUnstored](bool on) {
                         tellUnstored(StartOptions::storeAsReceiver(settingsFile, on));
                     });
    frmMain.setMapRadiusKm(mapRadiusKm);
    QObject::connect(&frmMain, &TfrmMain::mapRadiusChosen, &frmMain,
                     [&settingsFile, tellUnstored](double radiusKm) {
                         tellUnstored(MapRadiusSetting::write(settingsFile, radiusKm));
                     });
    frmMain.setMapFollowsSender(MapFollowsSenderSetting::read(settings));
    QObject::connect(&frmMain, &TfrmMain::mapFollowsSenderChosen, &frmMain,
                     [&settingsFile, tellUnstored](bool follows) {
                         tellUnstored(MapFollowsSenderSetting::write(settingsFile, follows));
                     });
    frmMain.setMarkerOptions(MarkerSettings::read(settings));
    QObject::connect(&frmMain, &TfrmMain::markerOptionsChosen, &frmMain,
                     [&settingsFile, tellUnstored](const MapMarkerOptions& chosen) {
                         tellUnstored(MarkerSettings::write(settingsFile, chosen));
                     });
    auto* frmKalk = new TfrmKalk(&frmMain); // owned by the main window
    frmMain.setCalculator(frmKalk);

    // The start-up measurement of the benchmarks: the time of the first paint, then the end.
    if (qEnvironmentVariableIsSet(VindroskApplication::StartupProbeVariable))
        application.reportFirstPaint(&frmMain, [] { QCoreApplication::quit(); });

    frmMain.show();
    if (options.follow)
        frmMain.setFollowing(true);
    const int status = QApplication::exec();
    // Closing the window has cancelled a fetch under way. One that cannot end at once (its
    // host name's resolution does not return) must neither hold the program's end nor run
    // beside it, where libcurl and the libraries under it are torn down: the program then
    // ends without running its teardown (every setting is written when it is chosen).
    if (!FetchWorker::waitForAllToEnd(FetchEndAtExit)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
