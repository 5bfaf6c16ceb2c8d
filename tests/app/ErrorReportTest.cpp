// SPDX-License-Identifier: GPL-3.0-or-later
// The general error report: its text, and errors leaving event handlers reaching it.
#include "AppTestSupport.h"

#include "app/VindroskApplication.h"
#include "text/ConversionError.h"

#include <stdexcept>

#include <QPushButton>
#include <QTest>

namespace {

// Checks the path of an error from a throwing handler to the box the user sees, and the optional
// lines on standard error. The text tests call reportText directly; the fixture's tests let errors
// reach the application by a click, a queued report or a direct call, and read what BoxRecorder
// collected. The answer set in the recorder decides whether the program goes on or ends. The last
// test covers the first-paint line, which needs the running application object and its event loop.
TEST(ErrorReportTextTest, AddsAFullStopOnlyWhenMissing) {
    const struct {
        const char* name;
        const char* message;
        const char* firstLine;
    } cases[] = {
        {"WithoutFullStop", "\"abc\" is an invalid integer", "\"abc\" is an invalid integer."},
        {"WithFullStop", "Connect to 127.0.0.1:1 failed.", "Connect to 127.0.0.1:1 failed."},
        {"Empty", "", "."},
        {"EndsInQuote", "Unable to open file \"x.bmp\"", "Unable to open file \"x.bmp\"."},
        {"NonAscii", "Bånd ukjent", "Bånd ukjent."},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(VindroskApplication::reportText(testCase.message),
                  ReportTextOf(testCase.firstLine));
    }
}

TEST(ErrorReportTextTest, VeryLongMessageIsCutForTheBox) {
    // The number is far longer than the limit, so the closing words "is an invalid integer" fall
    // in the part cut off.
    const std::string message = "\"" + std::string(100000, '7') + "\" is an invalid integer";
    const QString text = VindroskApplication::reportText(message);
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    // The two extra characters are the ellipsis that marks the cut and the full stop added after
    // it.
    EXPECT_EQ(firstLine.size(), VindroskApplication::MaxReportedMessageLength + 2);
    EXPECT_TRUE(firstLine.endsWith(QStringLiteral("\u2026.")));
    EXPECT_TRUE(firstLine.startsWith(QStringLiteral("\"777")));
    // The limit applies to the message alone; the fixed lines after it must survive, since they
    // explain the buttons.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Press Abort to kill the program.")));
}

class ErrorReportTest : public ::testing::Test {
protected:
    // A button whose click handler fails with the given error.
    template <typename Error> void clickFailing(const Error& error) {
        // The click is delivered synchronously, so the handler runs while the button and the
        // referenced error still exist. The error must be caught before mouseClick returns, or it
        // would end the test instead of being reported.
        QPushButton button;
        QObject::connect(&button, &QPushButton::clicked, [&error] { throw error; });
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    BoxRecorder boxes;
};

TEST_F(ErrorReportTest, ErrorLeavingAHandlerIsReportedAndTheProgramGoesOn) {
    clickFailing(ConversionError("x1"));
    // A second failing click after the first shows that events are still handled once an error has
    // been reported.
    clickFailing(std::runtime_error("Something else went wrong."));
    ASSERT_EQ(boxes.errorReports.size(), 2u);
    EXPECT_EQ(boxes.errorReports[0].caption, QStringLiteral("vindrosk"));
    EXPECT_EQ(boxes.errorReports[0].text, ReportTextOf("\"x1\" is an invalid integer."));
    EXPECT_EQ(boxes.errorReports[1].text, ReportTextOf("Something else went wrong."));
    EXPECT_FALSE(boxes.exitStatus.has_value());
}

TEST_F(ErrorReportTest, AbortEndsTheProgramWithAFailureStatus) {
    // Set before the click, because the box is answered while the click is being handled.
    boxes.answer = UserMessages::Choice::Abort;
    clickFailing(ConversionError("x1"));
    ASSERT_TRUE(boxes.exitStatus.has_value());
    EXPECT_EQ(*boxes.exitStatus, VindroskApplication::AbortExitStatus);
    // Checked apart from the constant, so that changing the constant to 0, which means success,
    // would fail here.
    EXPECT_NE(*boxes.exitStatus, 0);
}

TEST_F(ErrorReportTest, ReportedLaterArrivesFromTheEventLoop) {
    VindroskApplication::reportLater(std::make_exception_ptr(std::runtime_error("later")));
    // Nothing may be shown inside the call itself; the report waits until the event loop runs.
    EXPECT_TRUE(boxes.errorReports.empty());
    RunPendingEvents();
    ASSERT_EQ(boxes.errorReports.size(), 1u);
    EXPECT_EQ(boxes.errorReports[0].text, ReportTextOf("later."));
}

// While the start is timed, a report is written on standard error as well, before the box;
// otherwise only the box shows it.
TEST_F(ErrorReportTest, TimedStartWritesTheReportOnStandardError) {
    const struct {
        const char* name;
        bool probing;
        const char* written;
    } cases[] = {
        {"Timed", true, "vindrosk-error-report Unable to open file \"./x.bmp\"\n"},
        {"Untimed", false, ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The variable is set after the application has started, so reportError has to look it up
        // at the time of the report. It is unset after each case to keep it from reaching the
        // next.
        if (testCase.probing)
            qputenv(VindroskApplication::StartupProbeVariable, "1");
        testing::internal::CaptureStderr();
        VindroskApplication::reportError(std::runtime_error("Unable to open file \"./x.bmp\""));
        const std::string written = testing::internal::GetCapturedStderr();
        qunsetenv(VindroskApplication::StartupProbeVariable);
        EXPECT_EQ(written, testCase.written);
    }
    // Both cases show a box, timed or not. The box text gets a full stop, while the line on
    // standard error keeps the message as it was thrown.
    ASSERT_EQ(boxes.errorReports.size(), 2u);
    EXPECT_EQ(boxes.errorReports[0].text, ReportTextOf("Unable to open file \"./x.bmp\"."));
}

// The first-paint report of the start-up measurement (VINDROSK_STARTUP_PROBE).
TEST(FirstPaintReportTest, OneLineAfterTheWindowIsPaintedThenTheFollowUp) {
    auto* application = qobject_cast<VindroskApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QWidget window;
    window.resize(200, 100);
    // Counted rather than flagged, so that a follow-up run twice is noticed.
    int followUps = 0;
    testing::internal::CaptureStderr();
    application->reportFirstPaint(&window, [&followUps] { ++followUps; });
    RunPendingEvents();
    EXPECT_EQ(followUps, 0); // nothing painted yet
    window.show();
    RunPendingEvents();
    // Forces another paint at once; neither the line nor the follow-up may come again.
    window.repaint();
    RunPendingEvents();
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(followUps, 1);
    // The one line among whatever else the toolkit may have written.
    const std::string key = "vindrosk-first-paint ";
    const std::size_t at = written.rfind(key);
    ASSERT_NE(at, std::string::npos) << written;
    EXPECT_TRUE(at == 0 || written[at - 1] == '\n') << written;
    // The first and the last occurrence are the same one, so the line was written exactly once.
    EXPECT_EQ(written.find(key), at) << "reported twice: " << written;
    const std::size_t end = written.find('\n', at);
    ASSERT_NE(end, std::string::npos) << written;
    // Takes what stands between the key and the line end. In "vindrosk-first-paint 123" the key is
    // 21 characters long and the line ends at 24, which leaves "123"; a sign, point or unit would
    // fail the digit check.
    const std::string number = written.substr(at + key.size(), end - at - key.size());
    EXPECT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << number;
}

} // namespace
