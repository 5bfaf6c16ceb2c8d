// SPDX-License-Identifier: GPL-3.0-or-later
// vindrosk_app_probe [--fetch URL]: starts the program as its main() does (HTTP library, font
// configuration read ahead, application object, map picture decoded ahead, main window at the
// map radius of the settings, hidden calculator) and reports on standard error, as
//
//   vindrosk-first-paint NANOSECONDS
//
// the CLOCK_MONOTONIC time at which the first painting of the main window has been flushed
// to the screen (VindroskApplication::reportFirstPaint, which the program itself uses when
// VINDROSK_STARTUP_PROBE is set), then ends. With --fetch it then runs "Hent logg" against the
// server base address URL, lets the filled list and the redrawn map be painted, writes
//
//   vindrosk-fetched NANOSECONDS lines=N hent-logg-ms=MS peak-rss-kib=KIB rss-anon-kib=KIB
//   rss-file-kib=KIB
//
// (one line; hent-logg-ms runs from the click to the repainted window) and ends. Run it under
// /usr/bin/time or vindrosk_bench_startup for the process's figures. The working directory must
// hold the background picture.
#include "app/FontConfigurationLoader.h"
#include "app/MapRadiusSetting.h"
#include "app/StartOptions.h"
#include "app/VindroskApplication.h"
#include "app/u_frmMain.h"
#include "calculator/u_frmKalk.h"

#include "app/LineListView.h"

#include "VindroskVersion.h"
#include "retrieval/http/HttpGetPage.h"

#include "ProcessStatus.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include <QPushButton>
#include <QSettings>

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("vindrosk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VINDROSK_VERSION));

    std::optional<std::string> fetchFrom;
    if (argc == 3 && std::string(argv[1]) == "--fetch") {
        fetchFrom = argv[2];
    } else if (argc != 1) {
        std::fputs("usage: vindrosk_app_probe [--fetch URL]\n", stderr);
        return 2;
    }
    int qtArgc = 1;

    const HttpLibrary http;
    // Read while the application object connects to the display.
    FontConfigurationLoader fontConfiguration;
    VindroskApplication application(qtArgc, argv);

    const StartOptions options = StartOptions::parse(QCoreApplication::arguments().mid(0, 1));
    const QSettings settings(StartOptions::SettingsOrganisation, StartOptions::SettingsApplication);
    const double mapRadiusKm = MapRadiusSetting::read(settings);
    // Decoded while the main window is made.
    MapPictureCache::ReadingAhead mapPicture = TfrmMain::readMapPictureAhead(mapRadiusKm);

    fontConfiguration.wait();
    TfrmMain frmMain;
    frmMain.takeMapPictureReadAhead(std::move(mapPicture));
    frmMain.setServerBaseAddress(fetchFrom ? *fetchFrom
                                           : options.serverBaseAddress(settings).toStdString());
    frmMain.setMapRadiusKm(mapRadiusKm);
    auto* frmKalk = new TfrmKalk(&frmMain); // owned by the main window
    frmMain.setCalculator(frmKalk);

    application.reportFirstPaint(&frmMain, [&] {
        if (!fetchFrom) {
            QCoreApplication::quit();
            return;
        }
        auto* button = frmMain.findChild<QPushButton*>(QStringLiteral("Button1"));
        auto* list = frmMain.findChild<LineListView*>(QStringLiteral("SynEdit3"));
        if (!button || !list) {
            std::fputs("vindrosk_app_probe: the main window lacks Button1 or SynEdit3\n", stderr);
            QCoreApplication::exit(1);
            return;
        }
        const long long clickNs = monotonicNs();
        // The fetch runs on its worker; what the user sees next, once it has ended: the whole
        // window painted with the list and the map.
        QObject::connect(&frmMain, &TfrmMain::fetchFinished, &frmMain, [&frmMain, list, clickNs] {
            frmMain.repaint();
            QCoreApplication::processEvents();
            const long long doneNs = monotonicNs();
            std::fprintf(stderr,
                         "vindrosk-fetched %lld lines=%d hent-logg-ms=%.1f peak-rss-kib=%ld "
                         "rss-anon-kib=%ld rss-file-kib=%ld\n",
                         doneNs, list->lineCount(), static_cast<double>(doneNs - clickNs) / 1e6,
                         statusKib("VmHWM:"), statusKib("RssAnon:"), statusKib("RssFile:"));
            std::fflush(stderr);
            QCoreApplication::quit();
        });
        button->click();
    });

    frmMain.show();
    return QApplication::exec();
}
