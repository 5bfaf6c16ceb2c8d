// Helpers of the window tests: a named child widget, a temporary working directory (the map
// picture's path is relative), recorders in place of the modal boxes, and map pictures to
// read.
#pragma once

#include "UserMessages.h"
#include "u_frmMain.h"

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

    static bool busyCursorShowing() {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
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

/// Runs the events queued so far, the error reports handed on for later included.
inline void RunPendingEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
