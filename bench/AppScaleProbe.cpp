// SPDX-License-Identifier: GPL-3.0-or-later
// vindrosk_app_scale_probe BASE CALLSIGN DATE [--receiver]: the main window at full scale.
// It makes the window (source wspr.live at BASE, the callsign in "Sender", every band,
// "Hele dagen", the date, "Som mottaker" with --receiver), shows it with Statistikk open,
// fetches the question's answer alone (the server's time and the transfer, to the answer's
// last byte: the median of five fetches), then clicks "Hent logg" and processes events until
// the list, the map and Statistikk are painted. It then scrolls the list a page at a time and
// resizes Statistikk, timing each repaint, and writes one line on standard output:
//
//   lines=N fetch-ms=MS click-to-painted-ms=MS after-last-byte-ms=MS click-ms=MS
//   list-scroll-max-ms=MS list-scroll-median-ms=MS stats-resize-max-ms=MS
//   stats-resize-median-ms=MS peak-rss-kib=KIB
//
// (click-ms: "Hent logg" itself, fetch included, up to the map's redraw; after-last-byte-ms:
// click-to-painted less fetch-ms). The working directory must hold the background picture.
#include "app/LineListView.h"
#include "app/u_frmMain.h"
#include "stats/u_frmStat.h"

#include "retrieval/WsprLiveQuery.h"
#include "retrieval/http/HttpGetPage.h"

#include "ProcessStatus.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename T> T* child(QWidget& window, const char* name) {
    auto* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "vindrosk_app_scale_probe: no %s\n", name);
        std::exit(1);
    }
    return found;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4 || argc > 5 || (argc == 5 && std::string(argv[4]) != "--receiver")) {
        std::fputs("usage: vindrosk_app_scale_probe BASE CALLSIGN DATE [--receiver]\n", stderr);
        return 2;
    }
    const std::string base = argv[1];
    const bool receiver = argc == 5;
    int qtArgc = 1;
    const HttpLibrary http;
    QApplication application(qtArgc, argv);

    TfrmMain window;
    window.setWsprLiveBaseAddress(base);
    window.setSource(SpotSource::WsprLive);
    window.setAsReceiver(receiver);
    child<QLineEdit>(window, "leSpottedCS")->setText(QString::fromLocal8Bit(argv[2]));
    child<QComboBox>(window, "cbBand")->setCurrentIndex(0);
    child<QComboBox>(window, "cbLines")->setCurrentIndex(WsprLiveWholeDayPosition);
    child<QDateEdit>(window, "DateTimePicker1")
        ->setDate(QDate::fromString(QString::fromLatin1(argv[3]), Qt::ISODate));
    window.show();
    window.FormActivate();
    child<QPushButton>(window, "Button5")->click(); // Statistikk, open before the fetch
    QApplication::processEvents();
    TfrmStat* stats = window.statisticsWindow();

    // The server's time and the transfer, alone: the same question, fetched six times; the
    // median of the last five (as warm as the click's) counts, so that one slow fetch does not
    // move the time after the last byte.
    WsprLiveQuestion question;
    (receiver ? question.reporter : question.sender) = argv[2];
    question.bandPosition = 0;
    question.limitPosition = WsprLiveWholeDayPosition;
    question.dateText = argv[3];
    const std::string address = BuildWsprLiveQueryAddress(base, question);
    std::vector<double> fetches;
    for (int round = 0; round < 6; ++round) {
        std::string body;
        std::string errorText;
        const double start = monotonicMs();
        if (!HttpGetPage(address, body, errorText)) {
            std::fprintf(stderr, "vindrosk_app_scale_probe: %s\n", errorText.c_str());
            return 1;
        }
        if (round > 0)
            fetches.push_back(monotonicMs() - start);
    }
    const double fetchMs = median(fetches);

    auto* list = child<LineListView>(window, "SynEdit3");
    // The fetch runs on its worker: the click returns at once, and the steps after the fetch
    // run when it has ended.
    QEventLoop fetching;
    QObject::connect(&window, &TfrmMain::fetchFinished, &fetching, &QEventLoop::quit);
    const double clickStart = monotonicMs();
    child<QPushButton>(window, "Button1")->click();
    const double clickEnd = monotonicMs();
    fetching.exec();
    // What the user sees next: the window and Statistikk painted with the new lines.
    QApplication::processEvents();
    window.repaint();
    stats->repaint();
    QApplication::processEvents();
    const double painted = monotonicMs();

    std::vector<double> scrolls;
    QScrollBar* bar = list->verticalScrollBar();
    for (int step = 0; step < 40; ++step) {
        bar->setValue(bar->value() + bar->pageStep() * (step % 10 == 9 ? 400 : 1));
        const double start = monotonicMs();
        list->repaint();
        QApplication::processEvents();
        scrolls.push_back(monotonicMs() - start);
    }
    std::vector<double> resizes;
    for (int step = 0; step < 12; ++step) {
        const double start = monotonicMs();
        stats->resize(900 + (step % 4) * 60, 680 + (step % 3) * 40);
        QApplication::processEvents();
        stats->repaint();
        QApplication::processEvents();
        resizes.push_back(monotonicMs() - start);
    }

    std::printf("lines=%d fetch-ms=%.1f click-to-painted-ms=%.1f after-last-byte-ms=%.1f "
                "click-ms=%.1f list-scroll-max-ms=%.1f list-scroll-median-ms=%.1f "
                "stats-resize-max-ms=%.1f stats-resize-median-ms=%.1f peak-rss-kib=%ld\n",
                list->lineCount(), fetchMs, painted - clickStart, painted - clickStart - fetchMs,
                clickEnd - clickStart, *std::max_element(scrolls.begin(), scrolls.end()),
                median(scrolls), *std::max_element(resizes.begin(), resizes.end()), median(resizes),
                statusKib("VmHWM:"));
    return 0;
}
