// Start-up: the command line, the application object with its error report, the main window
// and the hidden calculator window. With VINDROSK_STARTUP_PROBE set in the environment the
// program writes the time of its first paint on standard error and ends (see
// VindroskApplication::reportFirstPaint).
#include "FontConfigurationLoader.h"
#include "MapRadiusSetting.h"
#include "QtTranslation.h"
#include "StartOptions.h"
#include "VindroskApplication.h"
#include "u_frmKalk.h"
#include "u_frmMain.h"

#include "VindroskVersion.h"
#include "retrieval/http/HttpGetPage.h"

#include <cstdio>
#include <utility>

#include <QSettings>

namespace {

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
    InstallQtTranslation(application);
    // Parsed after Qt has taken its own options (-platform and the like) out.
    const StartOptions options = StartOptions::parse(QCoreApplication::arguments());
    if (options.action != StartOptions::Action::Run)
        return printed(options);

    QSettings settings(StartOptions::SettingsOrganisation, StartOptions::SettingsApplication);
    const double mapRadiusKm = MapRadiusSetting::read(settings);
    // Decoded while the main window is made.
    MapPictureCache::ReadingAhead mapPicture = TfrmMain::readMapPictureAhead(mapRadiusKm);

    fontConfiguration.wait();
    TfrmMain frmMain;
    frmMain.takeMapPictureReadAhead(std::move(mapPicture));
    frmMain.setServerBaseAddress(options.serverBaseAddress(settings).toStdString());
    frmMain.setWsprLiveBaseAddress(options.wsprLiveBaseAddress(settings).toStdString());
    frmMain.setSource(options.source(settings));
    frmMain.setAsReceiver(StartOptions::asReceiver(settings));
    frmMain.setSettingsProblem(StartOptions::settingsProblem(settings));
    QObject::connect(&frmMain, &TfrmMain::asReceiverChosen, &frmMain,
                     [&settings](bool on) { StartOptions::storeAsReceiver(settings, on); });
    QObject::connect(&frmMain, &TfrmMain::sourceChosen, &frmMain, [&settings](SpotSource source) {
        StartOptions::storeSource(settings, source);
    });
    frmMain.setMapRadiusKm(mapRadiusKm);
    QObject::connect(&frmMain, &TfrmMain::mapRadiusChosen, &frmMain,
                     [&settings](double radiusKm) { MapRadiusSetting::write(settings, radiusKm); });
    auto* frmKalk = new TfrmKalk(&frmMain); // owned by the main window
    frmMain.setCalculator(frmKalk);

    // The start-up measurement of the benchmarks: the time of the first paint, then the end.
    if (qEnvironmentVariableIsSet(VindroskApplication::StartupProbeVariable))
        application.reportFirstPaint(&frmMain, [] { QCoreApplication::quit(); });

    frmMain.show();
    return QApplication::exec();
}
