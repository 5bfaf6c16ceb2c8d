// SPDX-License-Identifier: GPL-3.0-or-later
// The windows in English (--lang en): the forms' texts, the menus, the texts made from
// templates, the plural forms; and the translation built into the program holds every text
// of translations/vindrosk_en.ts.
#include "AppTestSupport.h"

#include "app/LineListView.h"
#include "app/QtTranslation.h"
#include "calculator/u_frmKalk.h"
#include "stats/u_frmStat.h"

#include "analysis/SpotStatistics.h"
#include "map/MapRadius.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// Checks that windows show English texts while the built-in translation is installed, and
// Norwegian ones once it is removed. The fixture installs the translator before each test body and
// removes it afterwards, so a form created inside a test picks up its texts while English is
// active. Tests that need the main window enter a temporary folder and write the map picture there
// before creating it, then read labels, menus or map notes. The last test opens no window: it
// walks the .ts file and puts each message to the same translator.
QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    // Separators carry no text worth comparing. Submenus are not descended into, so a submenu
    // counts by its own title.
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

class EnglishWindowsTest : public ::testing::Test {
protected:
    // Installed after the test program's Norwegian plural forms, so it is asked first.
    void SetUp() override {
        english
            = InstallProgramTranslation(*QCoreApplication::instance(), ProgramLanguage::English);
        // A fatal failure here skips the test body, but TearDown still runs, which is why it has
        // to cope with a null translator.
        ASSERT_NE(english, nullptr);
    }
    void TearDown() override {
        if (english)
            QCoreApplication::removeTranslator(english);
        // The translator belongs to the fixture. Deleting null does nothing, so a test that has
        // already given it up needs no special case.
        delete english;
    }

    QTranslator* english = nullptr;
};

TEST_F(EnglishWindowsTest, MainWindowAndItsMapMenu) {
    // Declared before the window so that it is destroyed after it; the picture must also be in the
    // folder before the window is used.
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    TfrmMain window;
    const struct {
        const char* name;
        const char* text;
    } buttons[]
        = {{"Button1", "Fetch log"}, {"Button4", "Communication"}, {"Button5", "Statistics"}};
    for (const auto& button : buttons)
        EXPECT_EQ(Child<QPushButton>(window, button.name)->text(), QString::fromUtf8(button.text));

    // The locator goes in before the menu is built, because the first menu text has it filled into
    // a template: JO59JW gives "Make map for JO59JW".
    Child<QLineEdit>(window, "Locator2")->setText(QStringLiteral("JO59JW"));
    const std::unique_ptr<QMenu> menu = window.createMapMenu();
    const QStringList texts = actionTexts(*menu);
    for (const char* text : {"Make map for JO59JW", "Map radius", "Map follows the sender",
                             "Save map as PNG\u2026", "Colour", "Labels"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text)))
            << text << " in " << texts.join(QStringLiteral(", ")).toStdString();
    // The largest radius is labelled in words instead of kilometres, so it needs a translation of
    // its own.
    EXPECT_EQ(MapCanvas::radiusLabel(EarthMapRadiusKm), QStringLiteral("Whole earth"));
}

TEST_F(EnglishWindowsTest, SpotsBeyondTheRimInSingularAndPlural) {
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    BoxRecorder boxes;
    TfrmMain window;
    auto* list = Child<LineListView>(window, "SynEdit3");
    // The sixth field is the distance in km. 3001 lies just beyond the 3000 km rim, so the first
    // case counts 1 spot and takes the singular; adding 9000 makes 2 and takes the plural.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* note;
    } cases[] = {
        {"One", {"t;A;B;1;2;3001;45"}, "1 spot beyond 3000 km"},
        {"Two", {"t;A;B;1;2;3001;45", "t;A;B;1;2;9000;0"}, "2 spots beyond 3000 km"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->setLines(c.lines);
        window.Update();
        // The same window serves both cases. Comparing the whole list shows that the second Update
        // replaces the first note and does not add to it.
        EXPECT_EQ(window.mapNotes(), QStringList{QString::fromUtf8(c.note)});
    }
}

TEST_F(EnglishWindowsTest, CalculatorTakesTheHandOver) {
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    TfrmMain window;
    // Made a child of the window, which then deletes it; the test must not.
    auto* calculator = new TfrmKalk(&window);
    window.setCalculator(calculator);
    EXPECT_EQ(calculator->windowTitle(), QStringLiteral("Communication calculator"));
    auto* list = Child<LineListView>(window, "SynEdit3");
    list->setLines({"2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221"});
    // The slot called below takes no argument, so the text cursor has to mark the line: block 0 is
    // the first one.
    QTextCursor cursor(list->document()->findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    list->setTextCursor(cursor);
    window.SynEdit2DblClick();
    // Distance and bearing come straight from the sixth and seventh fields, 1156 and 221, with
    // their units added; the SNR is calculated, since the line itself holds -21.
    EXPECT_EQ(Child<QLabel>(*calculator, "Label1")->text(), QStringLiteral("Calculated SNR: 6dB"));
    EXPECT_EQ(Child<QLabel>(*calculator, "DistanceKM")->text(), QStringLiteral("1156km"));
    EXPECT_EQ(Child<QLabel>(*calculator, "DistanceAngle")->text(), QStringLiteral("221 \u00B0"));
}

TEST_F(EnglishWindowsTest, StatisticsSummaryAndNotes) {
    // With no readable spot, distance and SNR show a dash instead of a number. The part about
    // unreadable lines is left out at zero, as the Empty case shows, and otherwise has a singular
    // and a plural form.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* text;
    } cases[] = {
        {"Empty", {}, "Spots: 0   Receivers: 0   Longest distance: \u2013   Best SNR: \u2013"},
        {"OneUnreadable",
         {"x"},
         "Spots: 0   Receivers: 0   Longest distance: \u2013   Best SNR: \u2013"
         "   1 line could not be read"},
        {"TwoUnreadable",
         {"x", "y;z"},
         "Spots: 0   Receivers: 0   Longest distance: \u2013   Best SNR: \u2013"
         "   2 lines could not be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TfrmStat::SummaryText(ComputeSpotStatistics(c.lines)), QString::fromUtf8(c.text));
    }
    // Index 4 is east and 12 is west, so eight steps span 180 degrees, or 22.5 degrees a step.
    // These two letters differ from the Norwegian ones (øst, vest).
    EXPECT_EQ(TfrmStat::compassName(4), QStringLiteral("E"));
    EXPECT_EQ(TfrmStat::compassName(12), QStringLiteral("W"));
}

TEST_F(EnglishWindowsTest, NorwegianAgainWithoutIt) {
    QCoreApplication::removeTranslator(english);
    // Leaves the member null, so that TearDown neither removes nor deletes the translator a second
    // time.
    delete std::exchange(english, nullptr);
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    // Created after the removal, so its texts are the Norwegian ones from the start.
    TfrmMain window;
    EXPECT_EQ(Child<QPushButton>(window, "Button1")->text(), QStringLiteral("Hent logg"));
    EXPECT_EQ(TfrmStat::SummaryText(ComputeSpotStatistics({"x"})),
              QString::fromUtf8("Spot: 0   Mottakere: 0   Lengste avstand: \u2013   Beste SNR: "
                                "\u2013   1 linje kunne ikke leses"));
}

// Every message of the .ts, as lupdate keeps it, is answered by the translation the build put
// into the program: a stale or missing .qm shows here.
TEST_F(EnglishWindowsTest, BuiltTranslationHoldsEveryTextOfTheTsFile) {
    QFile file(QStringLiteral(VINDROSK_ENGLISH_TS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << VINDROSK_ENGLISH_TS;
    QXmlStreamReader xml(&file);
    QString context;
    int messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            // A context's name comes before its messages, so it is kept and applies to each
            // message until the next name.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            const bool plural
                = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            QString source;
            QString comment;
            // Visits the direct children of the message and stops at its end tag. Other children
            // are skipped whole, so that elements nested in them are not taken for children of the
            // message.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source"))
                    source = xml.readElementText();
                else if (xml.name() == QLatin1String("comment"))
                    comment = xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
            ++messages;
            // Named arrays keep the bytes alive while translate uses the raw pointers into them.
            const QByteArray contextBytes = context.toUtf8();
            const QByteArray sourceBytes = source.toUtf8();
            const QByteArray commentBytes = comment.toUtf8();
            // A plural message is asked for with 1 and 2 to reach both English forms; -1 means
            // that no number is involved. An empty answer means the translator does not know the
            // text.
            for (const int n : plural ? std::vector<int>{1, 2} : std::vector<int>{-1})
                EXPECT_FALSE(english
                                 ->translate(contextBytes.constData(), sourceBytes.constData(),
                                             comment.isEmpty() ? nullptr : commentBytes.constData(),
                                             n)
                                 .isEmpty())
                    << context.toStdString() << ": " << source.toStdString() << " n=" << n;
        }
    }
    // Malformed XML also ends the loop, so without this check a file broken halfway would pass on
    // the messages before the break.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Guards against passing with little or nothing compared, for instance if the element names no
    // longer matched.
    EXPECT_GT(messages, 100);
}

} // namespace
