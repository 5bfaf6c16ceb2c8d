// SPDX-License-Identifier: GPL-3.0-or-later
// The application object. Besides dispatching events it is the general error report: an
// error that leaves an event handler is shown to the user, who may go on (and risk data
// corruption) or end the program.
#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include <QApplication>

class QWidget;

class VindroskApplication : public QApplication {
    Q_OBJECT

public:
    /// The exit status when the user ends the program from the error report.
    static constexpr int AbortExitStatus = 3;
    /// Longer messages are cut to this many characters in the report, so the box stays
    /// readable when a message quotes a whole hand-edited line.
    static constexpr int MaxReportedMessageLength = 400;

    VindroskApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    /// The report's text: the message with a full stop added when it lacks one, an empty
    /// line, then the two lines that explain the buttons.
    [[nodiscard]] static QString reportText(std::string_view message);
    /// Shows the report for an error; ends the program when the user chooses Abort. While
    /// the start is timed (StartupProbeVariable set), the message is also written on standard
    /// error first, as "vindrosk-error-report MESSAGE": a start that met an error is told
    /// from one that did not.
    static void reportError(const std::exception& error);
    /// Hands an error to the report from a clean stack, once control is back in the event
    /// loop. For errors raised where no modal box may open (inside a paint or an activation).
    static void reportLater(std::exception_ptr error);

    /// The environment variable that asks the program to time its start.
    static constexpr const char* StartupProbeVariable = "VINDROSK_STARTUP_PROBE";
    /// Writes "vindrosk-first-paint NANOSECONDS" on standard error, the CLOCK_MONOTONIC time at
    /// which the first painting that reached the window has been flushed to the screen: the
    /// outermost event that carried it (the window system's expose or the update request)
    /// returns only after every child is painted and the result flushed. Then runs then, once
    /// control is back in the event loop. For the start-up measurements of the benchmarks.
    void reportFirstPaint(const QWidget* window, std::function<void()> then);

private:
    bool notifyReporting(QObject* receiver, QEvent* event);

    const QWidget* firstPaintWindow = nullptr; // watched until its first paint is reported
    std::function<void()> afterFirstPaint;
    int notifyDepth = 0;
    bool firstPaintSeen = false;
};
