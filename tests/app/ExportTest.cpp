// SPDX-License-Identifier: GPL-3.0-or-later
// The list as CSV and the map as PNG, through an injected file dialog: what is written, and
// that a failed write is reported and leaves nothing behind.
#include "AppTestSupport.h"

#include "app/FileDialogs.h"
#include "app/LineListView.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>

namespace {

const std::vector<std::string> Lines = {"2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221",
                                        "2022-05-10 12:24;QXØ1;KP20LE;-5;37;785;82"};
const char* const Header = "time;reporter;locator;snr_db;power_dbm;distance_km;bearing_deg\n";

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileDialogs::setSaveFileNameDialog([this](QWidget*, const QString& caption,
                                                  const QString& suggested, const QString&,
                                                  const QString&) {
            captions << caption;
            suggestions << suggested;
            return answer;
        });
        WriteMapPicture();
        window.findChild<LineListView*>("SynEdit3")->setLines(Lines);
    }
    void TearDown() override { FileDialogs::setSaveFileNameDialog({}); }

    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList folderEntries() const {
        return QDir(workingDirectory.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
    QString answer;
    QStringList captions;
    QStringList suggestions;
};

TEST_F(ExportTest, ListMenuEndsWithSaveAsCsv) {
    const std::unique_ptr<QMenu> menu = window.createListMenu();
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().constLast()->text(), QStringLiteral("Lagre liste som CSV\u2026"));
    EXPECT_GT(menu->actions().size(), 2); // the text view's own items stay
}

TEST_F(ExportTest, CsvHoldsHeaderAndLinesInUtf8) {
    answer = workingDirectory.path() + QStringLiteral("/liste.csv");
    window.SaveListClick();
    EXPECT_TRUE(boxes.saveFailures.empty());
    EXPECT_EQ(captions, QStringList{QStringLiteral("Lagre liste som CSV")});
    EXPECT_EQ(suggestions, QStringList{QStringLiteral("vindrosk-2022-05-10.csv")});
    EXPECT_EQ(contents(answer).toStdString(),
              std::string(Header) + Lines[0] + "\n" + Lines[1] + "\n");
    // The temporary file is gone: the folder holds the map picture and the list.
    EXPECT_EQ(folderEntries(),
              (QStringList{QStringLiteral("AzimuthalMap3000km705x705.bmp"),
                           QStringLiteral("liste.csv")}));

    // Saving again replaces the file whole.
    window.findChild<LineListView*>("SynEdit3")->setLines({Lines[0]});
    window.SaveListClick();
    EXPECT_EQ(contents(answer).toStdString(), std::string(Header) + Lines[0] + "\n");
}

// A line edited into the list is written so that a spreadsheet reads its cells as texts.
TEST_F(ExportTest, CsvHoldsNoFormula) {
    answer = workingDirectory.path() + QStringLiteral("/liste.csv");
    window.findChild<LineListView*>("SynEdit3")
        ->setLines({Lines[0], "2022-05-10 12:22;@x;IO91WM;-21;37;1156;221;\"2"});
    window.SaveListClick();
    EXPECT_EQ(contents(answer).toStdString(),
              std::string(Header) + Lines[0] + "\n"
                  + "2022-05-10 12:22;'@x;IO91WM;-21;37;1156;\"221;\"\"2\"\n");
}

TEST_F(ExportTest, CancelledDialogWritesNothing) {
    answer.clear();
    const QStringList before = folderEntries();
    window.SaveListClick();
    window.Update();
    window.SaveMapClick();
    EXPECT_EQ(folderEntries(), before);
    EXPECT_TRUE(boxes.saveFailures.empty());
}

TEST_F(ExportTest, PngIsTheMapAsShownWithItsMarkers) {
    window.FormActivate();
    window.Update();
    answer = workingDirectory.path() + QStringLiteral("/kart.png");
    window.SaveMapClick();
    EXPECT_TRUE(boxes.saveFailures.empty());
    EXPECT_EQ(captions, QStringList{QStringLiteral("Lagre kart som PNG")});
    EXPECT_EQ(suggestions, QStringList{QStringLiteral("vindrosk-QX9ZZQ-2022-05-10.png")});
    QImage written(answer, "PNG");
    ASSERT_FALSE(written.isNull());
    written = written.convertToFormat(QImage::Format_RGB32);
    // The map, then the strip below it.
    const QImage shown = window.mapBitmap().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(written.height(), shown.height());
    EXPECT_EQ(written.copy(shown.rect()), shown);
    // The markers are in it: red rings on the one-colour picture.
    int red = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            red += written.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 0);
}

// The strip drawn by the program's own text drawing: compared with the same lines drawn in the
// same font on white, so that the strip holds exactly those words.
QImage ExpectedStrip(const QWidget& canvas, const QStringList& lines, QSize size,
                     int dotsPerMeter) {
    QImage strip(size, QImage::Format_RGB32);
    strip.setDotsPerMeterX(dotsPerMeter);
    strip.setDotsPerMeterY(dotsPerMeter);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    painter.setFont(canvas.font());
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, 0, size.width() - 1, 0);
    painter.setPen(Qt::black);
    const QFontMetrics metrics = painter.fontMetrics();
    int baseline = 6 + metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(QPoint(6, baseline), line);
        baseline += metrics.height();
    }
    return strip;
}

// The corner notes and the strip naming what was fetched are in the saved picture.
TEST_F(ExportTest, PngHoldsTheCornerNotesAndTheStrip) {
    // Two spots beyond the 3000 km rim: a note in the corner.
    window.findChild<LineListView*>("SynEdit3")
        ->setLines({"2022-05-10 12:22;QX7RPT;FN31PR;-21;37;5900;290",
                    "2022-05-10 12:24;QX8ABC;PM95VQ;-5;37;8000;40"});
    window.FormActivate();
    window.Update();
    ASSERT_EQ(window.mapNotes(), QStringList{QStringLiteral("2 spot utenfor 3000 km")});
    answer = workingDirectory.path() + QStringLiteral("/kart.png");
    window.SaveMapClick();
    QImage written(answer, "PNG");
    ASSERT_FALSE(written.isNull());
    written = written.convertToFormat(QImage::Format_RGB32);
    const QImage map = window.mapBitmap().convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(written.height(), map.height() + 20);
    // The note's box in the lower left corner: its grey frame and white inside, where the
    // bitmap has the picture's colour.
    EXPECT_EQ(map.pixel(20, 690), PictureColour.rgb());
    EXPECT_NE(written.pixel(20, 690), PictureColour.rgb());
    EXPECT_EQ(written.copy(0, 0, 705, 600), map.copy(0, 0, 705, 600));
    // The strip: the lines as savedMapLines gives them, drawn in the map's font.
    const QStringList lines = window.savedMapLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Sender QX9ZZQ · QRA  · bånd 80m · 2022-05-10"));
    EXPECT_EQ(lines[1], QStringLiteral("Kilde WSPRnet · ikke hentet"));
    const QRect stripArea(0, map.height(), written.width(), written.height() - map.height());
    const QImage strip = written.copy(stripArea);
    EXPECT_EQ(strip,
              ExpectedStrip(*window.findChild<QWidget*>("PaintBox1"), lines, stripArea.size(),
                            map.dotsPerMeterX()));
    int dark = 0;
    for (int y = 1; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            dark += qGray(strip.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 100) << "the strip holds text";
}

TEST_F(ExportTest, SaveMapIsOfferedOnlyWhileAMapIsShown) {
    const auto saveMapEnabled = [this] {
        const std::unique_ptr<QMenu> menu = window.createMapMenu();
        for (const QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Lagre kart som PNG\u2026"))
                return action->isEnabled();
        }
        ADD_FAILURE() << "no Lagre kart som PNG\u2026";
        return false;
    };
    EXPECT_FALSE(saveMapEnabled()); // nothing drawn yet
    window.Update();
    EXPECT_TRUE(saveMapEnabled());
}

// Failures that hold for every user, root included (the tests run as root, for whom a folder
// without write permission is no obstacle): a path below a regular file, and a path that
// names an existing folder.
struct FailureCase {
    const char* name;
    const char* target; // relative to the working folder
};

class ExportFailureTest : public ExportTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        QFile file(workingDirectory.path() + QStringLiteral("/plain-file"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
        file.close();
        ASSERT_TRUE(QDir(workingDirectory.path()).mkdir(QStringLiteral("folder")));
        answer = workingDirectory.path() + QLatin1Char('/') + QString::fromUtf8(GetParam().target);
        window.Update();
    }

    void expectReportedAndNothingLeft(const QStringList& before) {
        ASSERT_EQ(boxes.saveFailures.size(), 1u);
        EXPECT_TRUE(boxes.saveFailures[0].text.startsWith(QStringLiteral("Kunne ikke lagre \"")
                                                          + answer + QStringLiteral("\": ")))
            << boxes.saveFailures[0].text.toStdString();
        EXPECT_EQ(folderEntries(), before);
        EXPECT_TRUE(QDir(workingDirectory.path() + QStringLiteral("/folder")).isEmpty());
        EXPECT_EQ(contents(workingDirectory.path() + QStringLiteral("/plain-file")), "keep");
        EXPECT_TRUE(boxes.errorReports.empty());
    }
};

TEST_P(ExportFailureTest, CsvWriteReportsAndLeavesNothing) {
    const QStringList before = folderEntries();
    window.SaveListClick();
    expectReportedAndNothingLeft(before);
}

TEST_P(ExportFailureTest, PngWriteReportsAndLeavesNothing) {
    const QStringList before = folderEntries();
    window.SaveMapClick();
    expectReportedAndNothingLeft(before);
}

const FailureCase FailureCases[] = {
    {"ParentIsARegularFile", "plain-file/out"},
    {"TargetIsAFolder", "folder"},
    {"ParentMissing", "no-such-folder/out"},
};

// The plain case of a folder without write permission. Root writes there all the same, so the
// test tells and stops when the folder turns out to take a file.
TEST_F(ExportTest, CsvIntoReadOnlyFolderReportsAndLeavesNothing) {
    const QString folder = workingDirectory.path() + QStringLiteral("/read-only");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QFile probe(folder + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user writes into folders without write permission (root)";
    }
    answer = folder + QStringLiteral("/liste.csv");
    window.SaveListClick();
    EXPECT_EQ(boxes.saveFailures.size(), 1u);
    EXPECT_TRUE(QDir(folder).isEmpty());
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Table, ExportFailureTest, ::testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
