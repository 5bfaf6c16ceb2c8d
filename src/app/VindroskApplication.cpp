// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VindroskApplication.h"

#include "app/UserMessages.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include <QMetaObject>
#include <QTimer>
#include <QWidget>

// Dispatches events, turns exceptions that leave a handler into the error report, and can time a
// window's first paint. Every event enters through notify, which passes it to notifyReporting for
// the try and catch. While a window is watched, notify also counts how deeply deliveries are
// nested and reports once the outermost one has returned.
VindroskApplication::VindroskApplication(int& argc, char** argv) : QApplication(argc, argv) { }

bool VindroskApplication::notify(QObject* receiver, QEvent* event) {
    if (!firstPaintWindow)
        return notifyReporting(receiver, event);
    if (receiver == firstPaintWindow && event->type() == QEvent::Paint)
        firstPaintSeen = true;
    struct Depth {
        int& depth;
        explicit Depth(int& counter) : depth(++counter) { }
        ~Depth() { --depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    };
    bool handled = false;
    {
        // Counted by an object so that the depth is also restored when an exception passes
        // through.
        const Depth depth(notifyDepth);
        handled = notifyReporting(receiver, event);
    }
    // For an expose at depth 1 that delivers the paint at depth 2, the flag is set at 2 but the
    // report waits until the expose has returned and the depth is 0.
    if (notifyDepth == 0 && firstPaintSeen && firstPaintWindow) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // The cast comes before the multiplication, so it is done in 64 bits: 12 s and 345 ns give
        // 12000000345.
        std::fprintf(stderr, "vindrosk-first-paint %lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stderr);
        firstPaintWindow = nullptr;
        if (afterFirstPaint)
            QTimer::singleShot(0, this, std::exchange(afterFirstPaint, {}));
    }
    return handled;
}

void VindroskApplication::reportFirstPaint(const QWidget* window, std::function<void()> then) {
    firstPaintWindow = window;
    afterFirstPaint = std::move(then);
    firstPaintSeen = false;
}

// Catches only what derives from std::exception. When the user chooses to go on, the event counts
// as not handled.
bool VindroskApplication::notifyReporting(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportError(error);
        return false;
    }
}

QString VindroskApplication::reportText(std::string_view message) {
    QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    if (text.size() > MaxReportedMessageLength) {
        qsizetype cut = MaxReportedMessageLength;
        // Lengths are in UTF-16 units. If unit 399 is the first half of a surrogate pair, the cut
        // moves from 400 to 399 so that the pair is not split.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text = text.left(cut) + QChar(0x2026);
    }
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text
        + QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                         "Press Abort to kill the program.");
}

void VindroskApplication::reportError(const std::exception& error) {
    if (qEnvironmentVariableIsSet(StartupProbeVariable)) {
        std::fprintf(stderr, "vindrosk-error-report %s\n", error.what());
        std::fflush(stderr);
    }
    const UserMessages::Choice choice
        = UserMessages::showErrorReport(applicationName(), reportText(error.what()));
    if (choice == UserMessages::Choice::Abort)
        UserMessages::endProgram(AbortExitStatus);
}

// The pointer must not be null, since rethrow_exception requires an exception to throw.
void VindroskApplication::reportLater(std::exception_ptr error) {
    // The call is delivered as an event, so it passes notify() and reaches the report.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [error] { std::rethrow_exception(error); },
        Qt::QueuedConnection);
}
