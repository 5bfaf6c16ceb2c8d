// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the window tests: a named child widget, a temporary working directory (the map
// picture's path is relative), recorders in place of the modal boxes, and map pictures to
// read.
#pragma once

#include "app/UserMessages.h"
#include "app/u_frmMain.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

/// The child widget of the given type and object name; a test failure (and nullptr) when the
/// window has none.
template <typename Widget> Widget* Child(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

/// Runs a test inside a fresh temporary directory and goes back afterwards.
class TemporaryWorkingDirectory {
public:
    TemporaryWorkingDirectory() : previous(QDir::currentPath()) {
        EXPECT_TRUE(directory.isValid());
        QDir::setCurrent(directory.path());
    }
    ~TemporaryWorkingDirectory() { QDir::setCurrent(previous); }
    TemporaryWorkingDirectory(const TemporaryWorkingDirectory&) = delete;
    TemporaryWorkingDirectory& operator=(const TemporaryWorkingDirectory&) = delete;

    [[nodiscard]] QString path() const { return directory.path(); }

private:
    QString previous;
    QTemporaryDir directory;
};

/// What a box would have shown, with the cursor that was showing meanwhile.
struct ShownBox {
    QString caption;
    QString text;
    bool busyCursor = false;
};

/// Records the boxes instead of showing them; answers the error report with a chosen button.
class BoxRecorder {
public:
    BoxRecorder() {
        UserMessages::setFetchFailureBox([this](QWidget*, const QString& text) {
            fetchFailures.push_back({QString(), text, busyCursorShowing()});
        });
        UserMessages::setSaveFailureBox([this](QWidget*, const QString& text) {
            saveFailures.push_back({QString(), text, busyCursorShowing()});
        });
        UserMessages::setErrorReportBox([this](const QString& caption, const QString& text) {
            errorReports.push_back({caption, text, busyCursorShowing()});
            return answer;
        });
        UserMessages::setProgramEnd([this](int status) { exitStatus = status; });
    }
    ~BoxRecorder() {
        UserMessages::setFetchFailureBox({});
        UserMessages::setSaveFailureBox({});
        UserMessages::setErrorReportBox({});
        UserMessages::setProgramEnd({});
    }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    /// The busy cursor of a fetch on a main window, or the wait cursor over the whole program.
    static bool busyCursorShowing() {
        const QCursor* cursor = QApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::WaitCursor)
            return true;
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
            return qobject_cast<const TfrmMain*>(window) && window->testAttribute(Qt::WA_SetCursor)
                && window->cursor().shape() == Qt::BusyCursor;
        });
    }

    std::vector<ShownBox> fetchFailures;
    std::vector<ShownBox> saveFailures;
    std::vector<ShownBox> errorReports;
    UserMessages::Choice answer = UserMessages::Choice::Ignore;
    std::optional<int> exitStatus;
};

/// The report text for a message that needs its full stop.
inline QString ReportTextOf(const std::string& message) {
    return QString::fromStdString(message)
        + QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                         "Press Abort to kill the program.");
}

/// A colour no marker uses, so the background shows where nothing is drawn.
inline const QColor PictureColour(170, 200, 240);

/// Writes a 705 x 705 map picture of one colour into the working directory.
inline void WriteMapPicture(const QColor& colour = PictureColour) {
    QImage picture(TfrmMain::MapAreaSizePx, TfrmMain::MapAreaSizePx, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(TfrmMain::MapPicturePath, "BMP"));
}

/// Runs the event loop until the window's fetch has ended, at most for the given time; how it
/// ended, nothing when no fetch ran or it did not end in time (a test failure then). An error
/// report that follows the end has been shown when this returns.
inline std::optional<FetchOutcome>
WaitForFetch(TfrmMain& window, std::chrono::milliseconds longest = std::chrono::seconds(30)) {
    if (!window.fetching())
        return std::nullopt;
    std::optional<FetchOutcome> outcome;
    const QMetaObject::Connection connection
        = QObject::connect(&window, &TfrmMain::fetchFinished,
                           [&outcome](const FetchOutcome& finished) { outcome = finished; });
    const bool ended = QTest::qWaitFor([&outcome] { return outcome.has_value(); },
                                       static_cast<int>(longest.count()));
    QObject::disconnect(connection);
    EXPECT_TRUE(ended) << "the fetch did not end in time";
    return outcome;
}

/// "Hent logg" as a click on the button, then the wait for the fetch's end.
inline std::optional<FetchOutcome> ClickHentLogg(TfrmMain& window) {
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("Button1")), Qt::LeftButton);
    return WaitForFetch(window);
}

/// Runs the events queued so far, the error reports handed on for later included.
inline void RunPendingEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
