// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Sammenlign" against the real ClickHouse server loaded with the generated
// antenna test of known truth (support/ComparisonFixture.h): the button in the main window,
// the fetch off the window's thread, the summary line, the reporter table, the map, the
// no-pair text, the failures and the exported files.
#include "AppTestSupport.h"

#include "app/DateField.h"
#include "app/FileDialogs.h"
#include "compare/ComparisonMap.h"
#include "compare/DifferenceColours.h"
#include "compare/ReporterComparisonModel.h"
#include "compare/u_frmCompare.h"

#include "analysis/ComparisonCsv.h"
#include "support/ClickHouseServer.h"
#include "support/ComparisonFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The limit list's position of 500 lines, more than any callsign of the fixture has.
constexpr int FiveHundredLines = 7;

// The test needs no server, since it checks only the layout, the focus order and the opening of
// the window, and never fetches.
TEST(SammenlignButtonTest, StandsRightOfStatistikkCoveringNothingNextInTheFocusOrder) {
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    BoxRecorder boxes;
    TfrmMain window;
    window.show();
    auto* button = Child<QPushButton>(window, "Button6");
    auto* statistikk = Child<QPushButton>(window, "Button5");
    EXPECT_EQ(button->text(), QStringLiteral("Sammenlign"));
    EXPECT_TRUE(button->isVisible());
    // QRect::right() is the left edge plus the width minus one, so this check alone would let the
    // buttons share one pixel column. The loop over the neighbours below rules that out.
    EXPECT_GE(button->geometry().left(), statistikk->geometry().right());
    EXPECT_EQ(button->geometry().top(), statistikk->geometry().top());
    EXPECT_TRUE(window.rect().contains(button->geometry()));
    // Only direct children are compared, because geometry() is relative to the parent and a nested
    // widget's rectangle would be in other coordinates. Hidden widgets may overlap the button.
    for (const QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != button && other->isVisible()) {
            SCOPED_TRACE(other->objectName().toStdString());
            EXPECT_FALSE(other->geometry().intersects(button->geometry()));
        }
    }
    // QApplication::focusWidget() is null while no window of the application is active, so the Tab
    // check has to wait for the activation.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    statistikk->setFocus();
    QTest::keyClick(statistikk, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button);

    // It opens the comparison, not modal, A filled from "Sender".
    Child<QLineEdit>(window, "leSpottedCS")->setText(QStringLiteral("LA/QX8AAA"));
    QTest::mouseClick(button, Qt::LeftButton);
    TfrmCompare* compare = window.comparisonWindow();
    ASSERT_NE(compare, nullptr);
    EXPECT_TRUE(compare->isVisible());
    EXPECT_EQ(compare->windowModality(), Qt::NonModal);
    EXPECT_TRUE(compare->isWindow());
    EXPECT_EQ(Child<QLineEdit>(*compare, "edA")->text(), QStringLiteral("LA/QX8AAA"));
    // Nothing has been fetched yet, so there are no pairs to save.
    EXPECT_FALSE(Child<QPushButton>(*compare, "btnSavePairs")->isEnabled());
    // Hiding and clicking again tells a reused window from a new one: the pointer must be the same
    // and the window visible again.
    compare->hide();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(window.comparisonWindow(), compare) << "made once";
    EXPECT_TRUE(compare->isVisible());
}

// The colour classes of a difference: 2 dB wide around 0, a boundary to the class farther
// from 0, the outer classes open; blue for B stronger, red for weaker.
TEST(DifferenceColoursTest, ClassesAreCentredOnZeroAndOpenAtTheEnds) {
    // Class 5 holds what lies strictly between -1 and +1, class 6 runs from +1 to below +3, and
    // class 10 takes everything from +9 up. The negative side mirrors this, which a plain rounding
    // down would not give: floor((-1 + 1) / 2) + 5 is 5, while -1 belongs to class 4.
    const struct {
        const char* name;
        double differenceDb;
        int expectedClass;
    } cases[] = {
        {"zero", 0.0, 5},  {"just below a boundary", 0.5, 5},
        {"on +1", 1.0, 6}, {"on -1", -1.0, 4},
        {"+2.5", 2.5, 6},  {"+3", 3.0, 7},
        {"-2", -2.0, 4},   {"-3", -3.0, 3},
        {"+9", 9.0, 10},   {"far above", 40.0, 10},
        {"-9", -9.0, 0},   {"far below", -40.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DifferenceClass(c.differenceDb), c.expectedClass);
    }
    EXPECT_EQ(DifferenceColour(0.0), QColor(0xf7, 0xf7, 0xf7));
    // Only which channel dominates is checked on the two sides, so the shades can be changed
    // without touching the test; the middle class is pinned to its exact grey.
    EXPECT_GT(DifferenceColour(6.0).blue(), DifferenceColour(6.0).red());
    EXPECT_GT(DifferenceColour(-6.0).red(), DifferenceColour(-6.0).blue());
    // Round trip: the middle value given for a class must fall in that same class, the two open
    // outer ones included.
    for (int k = 0; k < DifferenceClassCount; ++k)
        EXPECT_EQ(DifferenceClass(DifferenceClassMiddleDb(k)), k) << k;
}

// --- The fixture's figures, worked out from its reports --------------------------------

using Slot = std::pair<std::string, std::string>; // reporter, time

// One report per reporter and slot, the highest SNR.
std::map<Slot, ComparisonFixtureSpot> keptReports(std::string_view sender) {
    std::map<Slot, ComparisonFixtureSpot> kept;
    // The fixture may hold several reports of one sender by the same reporter at the same time.
    // The map's key brings them together, so a slot counts once in every figure derived from here.
    for (const ComparisonFixtureSpot& spot : FixtureSpotsOf(ComparisonFixtureSpots(), sender)) {
        const Slot slot{spot.reporter, spot.time};
        const auto found = kept.find(slot);
        // The comparison is strict, so among reports of equal SNR the first one in the fixture's
        // order stays.
        if (found == kept.end() || found->second.snrDb < spot.snrDb)
            kept[slot] = spot;
    }
    return kept;
}

// Takes its own copy, since sorting would otherwise reorder the caller's list. The list must not
// be empty. For an even count the two middle values are averaged with 2.0 to keep the half: 4, 1,
// 3, 2 sorts to 1, 2, 3, 4 and gives 2.5.
double medianOf(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Counts are in slots, so pairs + onlyA is the number of slots with a report of A, and pairs +
// onlyB the same for B. byReporter has an entry only for a reporter with at least one pair, so it
// can be smaller than reporters, which also holds those who heard just one of the two.
struct Truth {
    int pairs = 0;
    int onlyA = 0;
    int onlyB = 0;
    std::vector<int> differences;
    std::map<std::string, std::vector<int>> byReporter;
    std::set<std::string> reporters; // with a report of either
};

// Works out the expected result separately from the program's own analysis: the first pass goes
// through A's slots and finds the pairs and the slots of A alone, the second goes through B's
// slots and adds those without A.
Truth SimultaneousTruth(std::string_view senderA, std::string_view senderB) {
    const auto a = keptReports(senderA);
    const auto b = keptReports(senderB);
    Truth truth;
    for (const auto& [slot, spotA] : a) {
        truth.reporters.insert(slot.first);
        const auto partner = b.find(slot);
        if (partner == b.end()) {
            ++truth.onlyA;
            continue;
        }
        // Each SNR is reduced by its own transmitter power before subtracting, so a positive value
        // means that B is the stronger at equal power. With B at -10 dB and 30 dBm and A at -15 dB
        // and 37 dBm, d is (-10 - 30) - (-15 - 37) = 12.
        const int d
            = (partner->second.snrDb - partner->second.powerDbm) - (spotA.snrDb - spotA.powerDbm);
        ++truth.pairs;
        truth.differences.push_back(d);
        truth.byReporter[slot.first].push_back(d);
    }
    // Slots found in both were counted as pairs in the first pass, so only the missing ones are
    // counted here. The reporter is noted either way; the set ignores repeats.
    for (const auto& [slot, spotB] : b) {
        truth.reporters.insert(slot.first);
        if (a.count(slot) == 0)
            ++truth.onlyB;
    }
    return truth;
}

// --- The window against the database ---------------------------------------------------

class CompareWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteMapPicture();
        const ClickHouseServer& database = ClickHouseServer::shared();
        LoadComparisonFixture(database);
        window.setWsprLiveBaseAddress(database.baseAddress());
        window.setSource(SpotSource::WsprLive);
        Child<QComboBox>(window, "cbBand")->setCurrentIndex(ComparisonFixtureBandPosition);
        Child<QComboBox>(window, "cbLines")->setCurrentIndex(FiveHundredLines);
        Child<DateField>(window, "DateTimePicker1")->setDate(QDate(2023, 6, 15));
        // The sender has to be filled in before the button is clicked, because opening the
        // comparison is what copies it to A.
        Child<QLineEdit>(window, "leSpottedCS")->setText(QStringLiteral("QX8AAA"));
        QTest::mouseClick(Child<QPushButton>(window, "Button6"), Qt::LeftButton);
        compare = window.comparisonWindow();
        ASSERT_NE(compare, nullptr);
        // Stands in for the file dialog, which would otherwise wait for a user. It keeps the
        // suggested name and returns answer as it is at the moment of the call, so a test sets
        // answer before each save.
        FileDialogs::setSaveFileNameDialog([this](QWidget*, const QString&,
                                                  const QString& suggested, const QString&,
                                                  const QString&) {
            suggestions << suggested;
            return answer;
        });
    }
    // The replaced dialog holds a pointer to this fixture and is set for the whole program, so it
    // must be removed before the fixture is destroyed.
    void TearDown() override { FileDialogs::setSaveFileNameDialog({}); }

    // "Hent begge" with B (and the pairing), then the wait for the worker; the button is
    // disabled while it runs.
    void fetch(const QString& b, int pairing = 0) {
        Child<QComboBox>(*compare, "cbPairing")->setCurrentIndex(pairing);
        Child<QLineEdit>(*compare, "edB")->setText(b);
        auto* button = Child<QPushButton>(*compare, "btnFetch");
        QTest::mouseClick(button, Qt::LeftButton);
        // Read straight after the click, before the wait below lets events be processed.
        EXPECT_TRUE(compare->fetching());
        EXPECT_FALSE(button->isEnabled());
        // Waits only for the end of the fetch, not for its success, so the failure test can use
        // this method too. A timeout leaves just this method, as ASSERT does not end the calling
        // test.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !compare->fetching(); }, 60000));
        EXPECT_TRUE(button->isEnabled());
    }

    QString summary() const { return Child<QLabel>(*compare, "lblSummary")->text(); }

    // Members are destroyed in reverse order, so the window goes before the recorder and the
    // folder declared above it.
    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
    TfrmCompare* compare = nullptr;
    QStringList suggestions;
    QString answer;
};

TEST_F(CompareWindowTest, SummaryTableAndMapOfTwoTransmitters) {
    fetch(QStringLiteral("QX8BBB"));
    ASSERT_TRUE(boxes.fetchFailures.empty());
    ASSERT_TRUE(compare->comparison());
    const Truth truth = SimultaneousTruth("QX8AAA", "QX8BBB");
    const double median = medianOf(truth.differences);

    // The summary line, its figures those of the reports.
    const QRegularExpression shape(QStringLiteral(
        "^B er (\\d+,\\d) dB (sterkere|svakere) enn A \\(95 %: (\u2212?\\d+,\\d) til "
        "(\u2212?\\d+,\\d) "
        "dB\\) · (\\d+) par fra (\\d+) mottakere · bare A: (\\d+) · bare B: (\\d+)$"));
    // The groups are, in order, the size of the difference, its direction, the two limits of the
    // interval, the pairs, the reporters, and the slots of A alone and B alone. A failed match
    // ends the test, since the checks below would read empty groups.
    const QRegularExpressionMatch match = shape.match(summary());
    ASSERT_TRUE(match.hasMatch()) << summary().toStdString();
    // The line gives the size without a sign and leaves the direction to the word after it, hence
    // the absolute value.
    EXPECT_EQ(match.captured(1), TfrmCompare::decibelText(std::abs(median)));
    EXPECT_EQ(match.captured(2),
              median > 0 ? QStringLiteral("sterkere") : QStringLiteral("svakere"));
    const auto number = [](const QString& text) {
        return QString(text)
            .replace(QLatin1Char(','), QLatin1Char('.'))
            .replace(QChar(0x2212), QLatin1Char('-'))
            .toDouble();
    };
    // The limits are measured in the direction the word names, so they must enclose the absolute
    // median even when B is the weaker.
    EXPECT_LE(number(match.captured(3)), std::abs(median));
    EXPECT_GE(number(match.captured(4)), std::abs(median));
    EXPECT_EQ(match.captured(5).toInt(), truth.pairs);
    EXPECT_EQ(match.captured(6).toInt(), static_cast<int>(truth.byReporter.size()));
    EXPECT_EQ(match.captured(7).toInt(), truth.onlyA);
    EXPECT_EQ(match.captured(8).toInt(), truth.onlyB);
    // Keeps the two counts above from agreeing merely because both are 0.
    EXPECT_GT(truth.onlyA, 0) << "the fixture has unpaired reports";
    EXPECT_GT(truth.onlyB, 0);

    // The table: one row per reporter, each paired one with the median of its differences;
    // sorted by "km" the distances rise.
    auto* table = Child<QTableView>(*compare, "tblReporters");
    const QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), static_cast<int>(truth.reporters.size()));
    // The row count equals the number of reporters, so if the names seen also form the same set,
    // no reporter is missing or listed twice.
    std::set<std::string> seen;
    for (int row = 0; row < model->rowCount(); ++row) {
        const std::string reporter
            = model->index(row, ReporterComparisonModel::Reporter).data().toString().toStdString();
        seen.insert(reporter);
        SCOPED_TRACE(reporter);
        const auto found = truth.byReporter.find(reporter);
        const QString shown = model->index(row, ReporterComparisonModel::Median).data().toString();
        // A reporter without an entry here never heard both in the same slot. The row still
        // stands, with a dash for the median and 0 pairs.
        if (found == truth.byReporter.end()) {
            EXPECT_EQ(shown, QStringLiteral("\u2013"));
            EXPECT_EQ(model->index(row, ReporterComparisonModel::Pairs).data().toInt(), 0);
        } else {
            EXPECT_EQ(shown, TfrmCompare::decibelText(medianOf(found->second)));
            EXPECT_EQ(model->index(row, ReporterComparisonModel::Pairs).data().toInt(),
                      static_cast<int>(found->second.size()));
        }
    }
    EXPECT_EQ(seen, truth.reporters);
    EXPECT_TRUE(seen.count("QX5ONE")) << "who heard A only";
    // The distances are compared as numbers, so a sort by their text, with 1000 before 200, would
    // fail. Equal neighbours are allowed.
    table->sortByColumn(ReporterComparisonModel::Distance, Qt::AscendingOrder);
    for (int row = 1; row < model->rowCount(); ++row)
        EXPECT_LE(model->index(row - 1, ReporterComparisonModel::Distance).data().toInt(),
                  model->index(row, ReporterComparisonModel::Distance).data().toInt());

    // The map: a dot for every paired reporter within the rim, the others counted beyond it.
    const auto* map = Child<ComparisonMap>(*compare, "mapCompare");
    // The sum must account for every paired reporter exactly once; the two checks after it make
    // sure that both sides of the rim are in use.
    EXPECT_EQ(map->dotsDrawn() + map->dotsBeyondRim(), static_cast<int>(truth.byReporter.size()));
    EXPECT_GT(map->dotsDrawn(), 0);
    EXPECT_GT(map->dotsBeyondRim(), 0) << "the fixture reaches beyond 3000 km";
    EXPECT_EQ(map->image().pixelColor(5, 5), PictureColour) << "on the working folder's map";
}

TEST_F(CompareWindowTest, NoPairSaysSo) {
    fetch(QStringLiteral("QX8NOP"));
    ASSERT_TRUE(boxes.fetchFailures.empty());
    EXPECT_EQ(summary(),
              QStringLiteral("Ingen par: A og B ble ikke hørt av samme mottaker i samme vindu."));
    // A fetch that finds no pair is still a finished comparison, not a failure. The two counts
    // below show that both callsigns did have reports, so the text is not due to missing data.
    ASSERT_TRUE(compare->comparison());
    EXPECT_TRUE(compare->comparison()->result.pairs.empty());
    EXPECT_GT(compare->comparison()->result.all.onlyA, 0);
    EXPECT_GT(compare->comparison()->result.all.onlyB, 0);
}

TEST_F(CompareWindowTest, AlternateSlotsFetchOneCallsign) {
    Child<QLineEdit>(window, "leSpottedCS")->setText(QStringLiteral("QX8ALT"));
    // SetUp has already opened the window with another callsign in A, so the button is clicked
    // again after the sender is changed.
    QTest::mouseClick(Child<QPushButton>(window, "Button6"), Qt::LeftButton);
    // Position 1 of the pairing list needs no B, which is why the text is empty and the field is
    // expected to be disabled.
    fetch(QString(), 1);
    EXPECT_FALSE(Child<QLineEdit>(*compare, "edB")->isEnabled());
    ASSERT_TRUE(boxes.fetchFailures.empty());
    ASSERT_TRUE(compare->comparison());
    EXPECT_FALSE(compare->comparison()->result.pairs.empty());
    EXPECT_TRUE(summary().startsWith(QStringLiteral("B er "))) << summary().toStdString();
    // The last two characters of the time stamp are the minutes, and std::stoi reads them as
    // decimal despite a leading zero: "08" is 8 and passes, "10" leaves 2 and fails. The rule
    // holds from hour to hour because 60 is divisible by 4.
    for (const SignalPair& pair : compare->comparison()->result.pairs)
        EXPECT_EQ(std::stoi(pair.timeStamp.substr(pair.timeStamp.size() - 2)) % 4, 0)
            << "A in the slots at minutes 0, 4, 8, ...";
}

TEST_F(CompareWindowTest, FailedFetchIsShownAsTheMainWindowShowsOne) {
    // Clicked directly instead of through fetch(), which expects a fetch to be running after the
    // click. Here the missing B is reported at once and none starts.
    QTest::mouseClick(Child<QPushButton>(*compare, "btnFetch"), Qt::LeftButton); // no B
    EXPECT_FALSE(compare->fetching());
    ASSERT_EQ(boxes.fetchFailures.size(), 1u);
    EXPECT_EQ(boxes.fetchFailures[0].text, QStringLiteral("Skriv inn kallesignalene til A og B."));
    // The window is already open when the address changes, so the next fetch has to use the new
    // one.
    window.setWsprLiveBaseAddress("http://127.0.0.1:1");
    fetch(QStringLiteral("QX8BBB"));
    ASSERT_EQ(boxes.fetchFailures.size(), 2u);
    // Only the beginning is compared, because what follows the colon is the error's own text.
    EXPECT_TRUE(boxes.fetchFailures[1].text.startsWith(QStringLiteral("Spot for QX8AAA: ")))
        << boxes.fetchFailures[1].text.toStdString();
    EXPECT_FALSE(compare->comparison());
}

TEST_F(CompareWindowTest, ExportsThePairsTheSummaryAndEachChart) {
    fetch(QStringLiteral("QX8BBB"));
    ASSERT_TRUE(compare->comparison());
    // A file that cannot be opened reads as an empty string, so the comparisons below fail with a
    // readable message. Without the Text flag the line ends are compared as they were written.
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    answer = workingDirectory.path() + QStringLiteral("/par.csv");
    compare->btnSavePairsClick();
    const std::string pairs = contents(answer);
    EXPECT_EQ(pairs, ComparisonPairsText(compare->comparison()->result));
    EXPECT_EQ(pairs.substr(0, ComparisonPairsHeader.size()), ComparisonPairsHeader);
    // The header and each pair end with a newline, hence one more than the number of pairs. That
    // number comes from the fixture's reports, not from the result that was exported.
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), '\n'),
              static_cast<long>(SimultaneousTruth("QX8AAA", "QX8BBB").pairs) + 1);

    answer = workingDirectory.path() + QStringLiteral("/sammendrag.csv");
    compare->btnSaveSummaryClick();
    const std::string table = contents(answer);
    EXPECT_EQ(table, ComparisonTableText(compare->comparison()->result));
    EXPECT_EQ(table.substr(0, ComparisonTableHeader.size()), ComparisonTableHeader);

    auto* tabs = Child<QTabWidget>(*compare, "tabs");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tab);
        tabs->setCurrentIndex(tab);
        // Each tab gets its own file name, so a save that wrote nothing cannot pass on the picture
        // of the tab before.
        answer = workingDirectory.path() + QStringLiteral("/tab%1.png").arg(tab);
        compare->btnSaveChartClick();
        const QImage saved(answer);
        EXPECT_FALSE(saved.isNull());
        EXPECT_EQ(saved.size(), compare->currentTabImage().size());
    }
    // The first suggestion belongs to the pairs and the last to the chart of the last tab, the
    // map. This must stand before the failing save below, which may add another name.
    EXPECT_EQ(suggestions.front(),
              QStringLiteral("vindrosk-sammenlign-QX8AAA-QX8BBB-2023-06-15-par.csv"));
    EXPECT_EQ(suggestions.back(),
              QStringLiteral("vindrosk-sammenlign-QX8AAA-QX8BBB-2023-06-15-kart.png"));
    EXPECT_TRUE(boxes.saveFailures.empty());

    // A folder that does not exist: the failure is told, nothing is left behind.
    answer = workingDirectory.path() + QStringLiteral("/mangler/par.csv");
    compare->btnSavePairsClick();
    ASSERT_EQ(boxes.saveFailures.size(), 1u);
    EXPECT_TRUE(boxes.saveFailures[0].text.startsWith(QStringLiteral("Kunne ikke lagre")));
    EXPECT_FALSE(QDir(workingDirectory.path()).exists(QStringLiteral("mangler")));
}

} // namespace
