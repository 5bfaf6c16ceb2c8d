#include "u_frmMain.h"

#include "FileDialogs.h"
#include "MapPictureError.h"
#include "UserMessages.h"
#include "VindroskApplication.h"
#include "u_frmKalk.h"
#include "u_frmStat.h"

#include "analysis/AnalysisCsv.h"
#include "analysis/AnalysisLineFields.h"
#include "analysis/SpotAnalysis.h"
#include "geo/Locator.h"
#include "map/MapRadius.h"
#include "retrieval/HttpGetPage.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotQuery.h"
#include "retrieval/SpotRowExtraction.h"
#include "retrieval/WsprLiveAnswer.h"
#include "retrieval/WsprLiveQuery.h"
#include "text/NumberText.h"
#include "text/VisibleText.h"

#include "map/mapmaker/AzimuthalMapPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <utility>
#include <vector>

#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QSaveFile>
#include <QTimer>

namespace {

// A marker whose point lies this far outside the map has nothing visible to draw (its ring
// and label reach far less); skipping it keeps the painter away from extreme coordinates.
constexpr std::int64_t MarkerDrawLimitPx = 100000;
constexpr double InchesPerMeter = 39.37007874015748;
// The corner notes' box (pixels): its distance from the map area's edges, and the room
// around the text inside it.
constexpr int MapNoteMarginPx = 6;
constexpr int MapNotePaddingPx = 4;

// The busy cursor for the fetch, restored on every way out of it.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The selected position of a list whose text can be typed: the item whose text the box
// shows (case ignored), or -1 when the typed text names no item.
int selectedPosition(const QComboBox* box) {
    const int current = box->currentIndex();
    if (!box->isEditable() || (current >= 0 && box->itemText(current) == box->currentText()))
        return current;
    return box->findText(box->currentText(), Qt::MatchFixedString);
}

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Whether an uncompressed BMP holds all the pixel rows its header announces. The image reader
// accepts a file cut short and leaves the missing rows blank; a cut file is a broken picture.
bool bmpIsComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(34);
    if (head.size() < 34)
        return false;
    const auto u16 = [&head](int at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(head[at]))
            | static_cast<std::uint32_t>(static_cast<unsigned char>(head[at + 1])) << 8;
    };
    const auto u32 = [&u16](int at) { return u16(at) | u16(at + 2) << 16; };
    constexpr std::uint32_t InfoHeaderSize = 40; // BITMAPINFOHEADER and its successors
    constexpr std::uint32_t Uncompressed = 0, BitFields = 3;
    const std::uint32_t compression = u32(30);
    if (u32(14) < InfoHeaderSize || (compression != Uncompressed && compression != BitFields))
        return true; // nothing to check the length against
    const std::int64_t width = static_cast<std::int32_t>(u32(18));
    const std::int64_t height = static_cast<std::int32_t>(u32(22));
    const std::int64_t bitsPerPixel = u16(28);
    const std::int64_t rowBytes = (std::llabs(width) * bitsPerPixel + 31) / 32 * 4;
    return file.size() >= static_cast<std::int64_t>(u32(10)) + rowBytes * std::llabs(height);
}

// The picture in the file, or a MapPictureError that says why there is none.
QImage readMapPicture(const QString& path) {
    const std::string quotedPath = QuotedText(path.toStdString());
    const std::string cannotOpen = "Unable to open file " + quotedPath;
    const std::string cannotRead = "Unable to read file " + quotedPath + " as a BMP image: ";
    if (!QFileInfo(path).isFile())
        throw MapPictureError(cannotOpen);
    // The reader keeps Qt's allocation limit, so a header that announces a huge picture
    // fails here instead of allocating it.
    QImageReader reader(path, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage picture;
    if (!reader.read(&picture)) {
        if (reader.error() == QImageReader::FileNotFoundError)
            throw MapPictureError(cannotOpen);
        throw MapPictureError(cannotRead + reader.errorString().toStdString());
    }
    if (!bmpIsComplete(path))
        throw MapPictureError(cannotRead + "the file ends before its last pixel row");
    return picture.convertToFormat(QImage::Format_RGB32);
}

// A picture read and decoded ahead of its first use, on a helper thread: the file's bytes,
// which were the same before and after the decoding, and the picture. Both are empty when the
// file could not be read or decoded, or changed meanwhile; the redraw then reads the file
// itself and reports what is wrong with it.
struct MapPictureReading {
    QString path;
    QByteArray bytes;
    QImage picture;
    QByteArray scratch; // the second reading of the file, room for the next comparison
};

// The last picture read, with its resolution set, and the bytes of its file: decoding the BMP
// is the larger part of a redraw, and the file seldom changes from one redraw to the next.
struct DecodedMapPicture {
    QString path;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    QByteArray bytes;
    QImage picture;
    QByteArray scratch; // the file read for the comparison, its room kept from read to read
    std::future<MapPictureReading> ahead; // a reading started by TfrmMain::readMapPictureAhead
};

DecodedMapPicture& lastMapPicture() {
    static DecodedMapPicture last;
    return last;
}

// The whole file into bytes, which keep their room when the size is the same.
bool readWholeFile(const QString& path, QByteArray& bytes) {
    constexpr qint64 LargestKept = 64 << 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const qint64 size = file.size();
    if (size <= 0 || size > LargestKept)
        return false;
    bytes.resize(size);
    char more = 0;
    return file.read(bytes.data(), size) == size && file.read(&more, 1) == 0;
}

// The picture in the file with the bytes it was decoded from, as MapPictureReading holds it.
MapPictureReading readMapPictureWithBytes(const QString& path) {
    MapPictureReading reading;
    // Any failure leaves the reading empty: the redraw reads the file again and reports it.
    try {
        QByteArray before;
        if (!QFileInfo(path).isFile() || !readWholeFile(path, before))
            return reading;
        QImage picture = readMapPicture(path);
        QByteArray after;
        if (!readWholeFile(path, after) || after != before)
            return reading;
        reading.path = path;
        reading.bytes = std::move(before);
        reading.picture = std::move(picture);
        reading.scratch = std::move(after);
    } catch (...) {
        return MapPictureReading();
    }
    return reading;
}

// Takes over the reading started ahead, once it has ended, as the last picture read when it is
// of the picture asked for; any other is dropped. Whether the file still holds its bytes is
// checked at each use, as for every picture kept.
void takeReadingAhead(DecodedMapPicture& last, const QString& path, int dotsPerMeterX,
                      int dotsPerMeterY) {
    if (!last.ahead.valid())
        return;
    MapPictureReading reading = last.ahead.get();
    if (reading.picture.isNull() || reading.path != path)
        return;
    reading.picture.setDotsPerMeterX(dotsPerMeterX);
    reading.picture.setDotsPerMeterY(dotsPerMeterY);
    last.path = std::move(reading.path);
    last.dotsPerMeterX = dotsPerMeterX;
    last.dotsPerMeterY = dotsPerMeterY;
    last.bytes = std::move(reading.bytes);
    last.picture = std::move(reading.picture);
    // Memory already in use: the comparison at the first redraw causes no page faults.
    last.scratch = std::move(reading.scratch);
}

// readMapPicture with the given resolution set, the decoding skipped when the file holds the
// same bytes as at the last read. A picture is kept only when its file held the same bytes
// before and after it was decoded, so a file that changes while it is read is read again.
QImage readMapPictureOnce(const QString& path, int dotsPerMeterX, int dotsPerMeterY) {
    DecodedMapPicture& last = lastMapPicture();
    takeReadingAhead(last, path, dotsPerMeterX, dotsPerMeterY);
    if (!QFileInfo(path).isFile())
        return readMapPicture(path); // fails as it always did
    const bool read = readWholeFile(path, last.scratch);
    if (read && !last.picture.isNull() && path == last.path && last.dotsPerMeterX == dotsPerMeterX
        && last.dotsPerMeterY == dotsPerMeterY && last.scratch == last.bytes)
        return last.picture;
    last.picture = QImage();
    QImage picture = readMapPicture(path);
    picture.setDotsPerMeterX(dotsPerMeterX);
    picture.setDotsPerMeterY(dotsPerMeterY);
    if (read) {
        std::swap(last.bytes, last.scratch);
        if (readWholeFile(path, last.scratch) && last.scratch == last.bytes) {
            last.path = path;
            last.dotsPerMeterX = dotsPerMeterX;
            last.dotsPerMeterY = dotsPerMeterY;
            last.picture = picture;
        }
    }
    return picture;
}

// The radius as the "Kartradius" menu names it.
QString mapRadiusLabel(double radiusKm) {
    if (radiusKm == EarthMapRadiusKm)
        return QStringLiteral("Hele jorden");
    return QString::number(std::llround(radiusKm)) + QStringLiteral(" km");
}

// Writes a file through a temporary one in the same folder that replaces the target only
// once it is complete; false with the reason in errorText when any step fails, and then
// neither the temporary file nor a part of the target is left behind.
bool saveWholeFile(const QString& path, const std::function<bool(QSaveFile&)>& write,
                   QString& errorText) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        errorText = file.errorString();
        return false;
    }
    if (!write(file) || file.error() != QFileDevice::NoError) {
        errorText = file.error() != QFileDevice::NoError ? file.errorString()
                                                         : QStringLiteral("write error");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        errorText = file.errorString();
        return false;
    }
    return true;
}

// A file name offered by the save dialogs: the stem, then the chosen date when there is one.
QString suggestedFileName(const QString& stem, const std::string& dateText, const char* suffix) {
    const QString date = dateText.empty() ? QString() : QLatin1Char('-') + fromUtf8(dateText);
    return stem + date + QLatin1Char('.') + QLatin1String(suffix);
}

QString saveFailureText(const QString& path, const QString& reason) {
    return QStringLiteral("Kunne ikke lagre \"%1\": %2").arg(path, reason);
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(size());

    // Used by the program, never shown to the user.
    ui.SynEdit1->hide();
    ui.SynEdit2->hide();
    ui.Button2->hide();
    ui.leSpotterCS->hide();
    ui.leSpotterCSLabel->hide();
    ui.SynEdit3->setLineNumbersShown(true);

    connect(ui.Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui.Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ui.Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(ui.cbSource, &QComboBox::activated, this, [this] { emit sourceChosen(source()); });
    connect(ui.Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(ui.SynEdit3, &QPlainTextEdit::textChanged, this, [this] { SynEdit3Change(); });
    ui.SynEdit3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.SynEdit3, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const std::unique_ptr<QMenu> menu = createListMenu();
        const QAction* chosen = menu->exec(ui.SynEdit3->viewport()->mapToGlobal(at));
        if (chosen && chosen->objectName() == QLatin1String("SaveListCsv"))
            SaveListClick();
    });
    connect(ui.SynEdit3, &LineListView::doubleClicked, this, [this] { SynEdit2DblClick(); });
    connect(ui.SynEdit2, &LineListView::clicked, this, [this] { SynEdit2DblClick(); });
    connect(ui.SynEdit2, &LineListView::doubleClicked, this, [this] { SynEdit2DblClick(); });
    connect(ui.SynEdit2, &QPlainTextEdit::textChanged, this, [this] { SynEdit2Change(); });
    ui.PaintBox1->setPaintHandler([this](QPaintEvent* event) { paintMapArea(event); });
    ui.PaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.PaintBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const std::unique_ptr<QMenu> menu = createMapMenu();
        // Run outside the menu's own event loop, so an error leaves from here.
        mapMenuChosen(menu->exec(ui.PaintBox1->mapToGlobal(at)));
    });

    baseAddress = DefaultServerBaseAddress;
    ui.Button1->setFocus();
    FormCreate();
}

TfrmMain::~TfrmMain() {
    // A reading started ahead and not used ends while the toolkit it uses is still there.
    DecodedMapPicture& last = lastMapPicture();
    if (last.ahead.valid())
        last.ahead.wait();
}

void TfrmMain::readMapPictureAhead(double radiusKm) {
    DecodedMapPicture& last = lastMapPicture();
    if (last.ahead.valid())
        last.ahead.wait(); // one reading at a time
    last.ahead
        = std::async(std::launch::async, readMapPictureWithBytes, mapPicturePathFor(radiusKm));
}

QString TfrmMain::mapPicturePathFor(double radiusKm) {
    return QStringLiteral("./") + QString::fromStdString(MapPictureFileName(radiusKm));
}

void TfrmMain::setCalculator(TfrmKalk* calculator) {
    frmKalk = calculator;
}

void TfrmMain::setServerBaseAddress(const std::string& address) {
    baseAddress = address;
}

void TfrmMain::setWsprLiveBaseAddress(const std::string& address) {
    wsprLiveBaseAddress = address;
}

void TfrmMain::setSource(SpotSource chosen) {
    ui.cbSource->setCurrentIndex(chosen == SpotSource::WsprLive ? 1 : 0);
}

SpotSource TfrmMain::source() const {
    return ui.cbSource->currentIndex() == 1 ? SpotSource::WsprLive : SpotSource::WsprNet;
}

void TfrmMain::setSettingsProblem(const QString& message) {
    settingsProblem = message;
}

void TfrmMain::setMapRadiusKm(double radius) {
    if (radius == radiusKm)
        return;
    radiusKm = radius;
    // Another picture: a fault of the new one is reported in its turn.
    mapPictureFaultReported = false;
    ui.PaintBox1->update();
}

QString TfrmMain::mapPicturePath() const {
    return mapPicturePathFor(radiusKm);
}

QStringList TfrmMain::mapNotes() const {
    QStringList notes = redrawNotes;
    if (!pageNote.isEmpty())
        notes.prepend(pageNote);
    return notes;
}

void TfrmMain::FormCreate() {
    ui.SynEdit3->clearLines();
    ui.PaintBox1->setFixedSize(MapAreaSizePx, MapAreaSizePx);
    MapRect = QRect(0, 0, ui.PaintBox1->width(), ui.PaintBox1->height());
    // MapBitmap is white, made when first used: the first redraw replaces it unseen.
    bareMapPending = true;
}

void TfrmMain::makeBareMapIfPending() const {
    if (!bareMapPending)
        return;
    bareMapPending = false;
    MapBitmap = QImage(MapRect.size(), QImage::Format_RGB32);
    MapBitmap.fill(Qt::white);
}

void TfrmMain::FormActivate() {
    Centre = ComputeMapCentre(ui.PaintBox1->width(), ui.PaintBox1->height());
    if (mapReleased)
        return;
    drawMapBackgroundReportedOnce();
}

void TfrmMain::FormClose() {
    bareMapPending = false;
    MapBitmap = QImage();
    shownMap = QImage();
    mapReleased = true;
}

void TfrmMain::Button1Click() {
    ui.SynEdit1->clearLines();
    ui.SynEdit2->clearLines();
    ui.SynEdit3->clearLines();
    pageNote.clear();
    if (!settingsProblem.isEmpty()) {
        // Told once; the fetch goes on with the default server.
        const QString problem = std::exchange(settingsProblem, QString());
        UserMessages::showFetchFailure(this, problem);
    }
    const std::string reporter = ui.leSpotterCS->text().toStdString();
    const int limitPosition = selectedPosition(ui.cbLines);
    const int bandPosition = selectedPosition(ui.cbBand);
    const bool fromWsprLive = source() == SpotSource::WsprLive;

    std::vector<std::string> pageLines;
    std::vector<std::string> spotRows;
    {
        const BusyCursor busy;
        std::string errorText;
        const bool fetched = fromWsprLive
            ? fetchWsprLive(reporter, bandPosition, limitPosition, pageLines, spotRows, errorText)
            : fetchQueryPage(reporter, bandPosition, limitPosition, pageLines, errorText);
        if (!fetched) {
            UserMessages::showFetchFailure(this, fromUtf8(errorText));
            return;
        }
        // SynEdit1 holds exactly these lines; the extraction reads them from here.
        if (!fromWsprLive && !PageHoldsTableRow(pageLines))
            pageNote = fromUtf8(std::string(NoSpotTableMessage));
        ui.SynEdit1->setLines(pageLines);
        ui.SynEdit2->clearLines();
    }

    // wspr.live has answered with the spots of the date alone.
    if (!fromWsprLive)
        spotRows = ExtractSpotRows(pageLines, ui.DateTimePicker1->dateText());
    ui.SynEdit2->appendLines(spotRows);
    Button2Click();
    Update();
}

bool TfrmMain::fetchQueryPage(const std::string& reporter, int bandPosition, int limitPosition,
                              std::vector<std::string>& pageLines, std::string& errorText) {
    std::string base;
    if (!PrepareServerBaseAddress(baseAddress, base, errorText))
        return false;
    std::string pageBuffer;
    const std::string address = BuildQueryAddress(base, bandPosition, limitPosition,
                                                  ui.leSpottedCS->text().toStdString(), reporter);
    if (!this->HttpGetPage(address, pageBuffer, errorText))
        return false;
    pageLines = SplitPageLines(pageBuffer);
    return true;
}

bool TfrmMain::fetchWsprLive(const std::string& reporter, int bandPosition, int limitPosition,
                             std::vector<std::string>& pageLines,
                             std::vector<std::string>& spotRows, std::string& errorText) {
    std::string base;
    if (!PrepareServerBaseAddress(wsprLiveBaseAddress, base, errorText))
        return false;
    WsprLiveQuestion question;
    question.sender = ui.leSpottedCS->text().toStdString();
    question.reporter = reporter;
    question.bandPosition = bandPosition;
    question.limitPosition = limitPosition;
    question.dateText = ui.DateTimePicker1->dateText();
    std::string address;
    try {
        address = BuildWsprLiveQueryAddress(base, question);
    } catch (const WsprLiveQueryError& error) {
        errorText = error.what();
        return false;
    }
    WsprLiveAnswer answer;
    if (!FetchWsprLiveAnswer(address, question, answer, errorText, fetchOptions))
        return false;
    pageLines = SplitPageLines(answer.body);
    spotRows = std::move(answer.spotRows);
    return true;
}

void TfrmMain::Button2Click() {
    std::vector<std::string> analysed;
    AnalysisSink sink;
    sink.locatorRead = [this](const std::string& grid) { ui.Locator2->setText(fromUtf8(grid)); };
    sink.lineAnalysed = [&analysed](const std::string& line) { analysed.push_back(line); };
    try {
        AnalyseSpotRows(ui.SynEdit2->lines(), spotTable, sink);
    } catch (...) {
        // The lines of the rows before the failing one stay in the list.
        ui.SynEdit3->appendLines(analysed);
        throw;
    }
    ui.SynEdit3->appendLines(analysed);
}

bool TfrmMain::HttpGetPage(const std::string& address, std::string& pageBuffer,
                           std::string& errorText) {
    return ::HttpGetPage(address, pageBuffer, errorText, fetchOptions);
}

void TfrmMain::Button4Click() {
    if (frmKalk)
        frmKalk->showInFront();
}

void TfrmMain::SynEdit2DblClick() {
    handOverLine(ui.SynEdit3->cursorLineText());
}

void TfrmMain::handOverLine(const std::string& line) {
    if (!frmKalk)
        return;
    HandOverFields fields;
    if (!HandOverFieldsOfLine(line, fields))
        return; // nothing after the time stamp: nothing to hand over

    // Step by step: a field that does not convert stops the hand-over there, and the
    // controls set before it keep their new values.
    frmKalk->setSpotterCallsign(fromUtf8(fields.callsign));
    frmKalk->setLocator(fromUtf8(fields.locator));
    frmKalk->setSnrDb(TextToInteger(fields.snrText));
    frmKalk->setPowerDbm(TextToInteger(fields.powerText));
    frmKalk->setDistanceCaption(fromUtf8(fields.distanceText) + QStringLiteral("km"));
    frmKalk->setDirectionCaption(fromUtf8(fields.bearingText) + QStringLiteral(" \u00B0"));
    frmKalk->Button3Click();
    Button4Click();
}

void TfrmMain::SynEdit2Change() { }

void TfrmMain::Button5Click() {
    if (!frmStat) {
        frmStat = new TfrmStat(this);
        frmStat->setHandOver([this](const std::string& line) {
            // The error report comes once the double-click is over: an error must not unwind
            // through the table's own mouse handling, which keeps state across it.
            try {
                handOverLine(line);
            } catch (...) {
                VindroskApplication::reportLater(std::current_exception());
            }
        });
    }
    frmStat->setLines(ui.SynEdit3->lines());
    frmStat->showInFront();
}

void TfrmMain::SynEdit3Change() {
    // A hidden window catches up when "Statistikk" shows it again.
    if (!frmStat || !frmStat->isVisible() || statisticsPending)
        return;
    // Redrawn once the change is complete, when control is back in the event loop: "Hent
    // logg" empties and refills the list in one go, and the charts take a while to draw.
    statisticsPending = true;
    QTimer::singleShot(0, this, [this] {
        statisticsPending = false;
        if (frmStat->isVisible())
            frmStat->setLines(ui.SynEdit3->lines());
    });
}

void TfrmMain::Update() {
    if (mapReleased)
        return;
    redrawNotes.clear();
    if (!drawMapBackgroundReportedOnce())
        return;
    const std::vector<std::string> lines = ui.SynEdit3->lines();
    // Nothing on the earth lies beyond the antipode, the rim of the whole-earth map.
    const bool countBeyond = radiusKm != EarthMapRadiusKm;
    int beyondRim = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const MapLineFields fields = MapFieldsOfLine(lines[i]);
        const std::int32_t bearing = TextToInteger(fields.bearingText);
        const std::int32_t distance = TextToInteger(fields.distanceText);
        PlotSpot(distance, bearing, static_cast<std::int32_t>(i + 1));
        if (countBeyond && distance > radiusKm)
            ++beyondRim;
    }
    if (beyondRim > 0)
        redrawNotes.append(
            QStringLiteral("%1 spot utenfor %2").arg(beyondRim).arg(mapRadiusLabel(radiusKm)));
    shownMap = MapBitmap;
    if (!paintingMapArea)
        ui.PaintBox1->update();
}

void TfrmMain::DrawMapBackground() {
    bareMapPending = false;
    MapRect = QRect(0, 0, ui.PaintBox1->width(), ui.PaintBox1->height());
    // The white map, made only where no picture replaces it.
    const auto fillWhite = [this] {
        MapBitmap = QImage(MapRect.size(), QImage::Format_RGB32);
        MapBitmap.fill(Qt::white);
    };
    // The labels' font size must not follow the resolution written in the picture's header.
    const int dotsPerMeterX = qRound(ui.PaintBox1->logicalDpiX() * InchesPerMeter);
    const int dotsPerMeterY = qRound(ui.PaintBox1->logicalDpiY() * InchesPerMeter);
    const QString path = mapPicturePath();
    if (radiusKm != MapRadiusKm && !QFileInfo::exists(path)) {
        fillWhite();
        QString note = QStringLiteral("Kartbildet ") + QFileInfo(path).fileName()
            + QStringLiteral(" finnes ikke");
        // The offer, once there is a locator to draw the map for.
        if (IsLocator(ui.Locator2->text().toStdString()))
            note += QStringLiteral(": høyreklikk og velg «Lag kart for ") + ui.Locator2->text()
                + QStringLiteral("»");
        redrawNotes.append(note);
    } else {
        try {
            MapBitmap = readMapPictureOnce(path, dotsPerMeterX, dotsPerMeterY);
        } catch (...) {
            fillWhite();
            throw;
        }
        if (MapBitmap.size() != MapRect.size())
            redrawNotes.append(QStringLiteral("Kartbildet er %1 × %2, ikke %3 × %4")
                                   .arg(MapBitmap.width())
                                   .arg(MapBitmap.height())
                                   .arg(MapRect.width())
                                   .arg(MapRect.height()));
    }
    MapBitmap.setDotsPerMeterX(dotsPerMeterX);
    MapBitmap.setDotsPerMeterY(dotsPerMeterY);
}

void TfrmMain::PlotSpot(std::int32_t distanceKm, std::int32_t bearingDeg, std::int32_t number) {
    const PixelPoint p
        = PolarToPixel(distanceKm, bearingDeg, ui.PaintBox1->width(), Centre, radiusKm);
    if (std::llabs(p.x) > MarkerDrawLimitPx || std::llabs(p.y) > MarkerDrawLimitPx)
        return;

    makeBareMapIfPending();
    markerStamps.draw(MapBitmap, p.x, p.y, number);
}

std::unique_ptr<QMenu> TfrmMain::createMapMenu() {
    auto menu = std::make_unique<QMenu>(this);
    const QString locator = ui.Locator2->text();
    QAction* makeMap = menu->addAction(QStringLiteral("Lag kart for ") + locator);
    // Enabled for exactly what the map maker accepts.
    makeMap->setEnabled(IsLocator(locator.toStdString()));
    makeMap->setObjectName(QStringLiteral("makeMap"));
    QMenu* radii = menu->addMenu(QStringLiteral("Kartradius"));
    auto* group = new QActionGroup(radii);
    for (const double choiceKm : MapRadiusChoicesKm) {
        QAction* choice = radii->addAction(mapRadiusLabel(choiceKm));
        choice->setCheckable(true);
        choice->setChecked(choiceKm == radiusKm);
        choice->setData(choiceKm);
        group->addAction(choice);
    }
    QAction* saveMap = menu->addAction(QStringLiteral("Lagre kart som PNG\u2026"));
    saveMap->setObjectName(QStringLiteral("SaveMapPng"));
    saveMap->setEnabled(!shownMap.isNull());
    return menu;
}

void TfrmMain::mapMenuChosen(const QAction* chosen) {
    if (!chosen || !chosen->isEnabled())
        return;
    if (chosen->objectName() == QLatin1String("makeMap")) {
        MakeMapClick();
    } else if (chosen->objectName() == QLatin1String("SaveMapPng")) {
        SaveMapClick();
    } else if (chosen->data().isValid()) {
        const double choiceKm = chosen->data().toDouble();
        if (choiceKm != radiusKm) {
            setMapRadiusKm(choiceKm);
            emit mapRadiusChosen(choiceKm);
        }
    }
}

std::unique_ptr<QMenu> TfrmMain::createListMenu() {
    std::unique_ptr<QMenu> menu(ui.SynEdit3->createStandardContextMenu());
    menu->addSeparator();
    QAction* saveList = menu->addAction(QStringLiteral("Lagre liste som CSV\u2026"));
    saveList->setObjectName(QStringLiteral("SaveListCsv"));
    return menu;
}

void TfrmMain::SaveListClick() {
    const QString path = FileDialogs::saveFileName(
        this, QStringLiteral("Lagre liste som CSV"),
        suggestedFileName(QStringLiteral("vindrosk"), ui.DateTimePicker1->dateText(), "csv"),
        QStringLiteral("CSV-filer (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    const std::string text = AnalysisCsvText(ui.SynEdit3->lines());
    QString errorText;
    const bool saved = saveWholeFile(
        path,
        [&text](QSaveFile& file) {
            return file.write(text.data(), static_cast<qint64>(text.size()))
                == static_cast<qint64>(text.size());
        },
        errorText);
    if (!saved)
        UserMessages::showSaveFailure(this, saveFailureText(path, errorText));
}

void TfrmMain::SaveMapClick() {
    if (shownMap.isNull())
        return; // no map is shown: nothing to save
    // Taken now: the dialog's closing repaints the map area, which redraws into shownMap.
    const QImage map = shownMap;
    const QString path = FileDialogs::saveFileName(
        this, QStringLiteral("Lagre kart som PNG"),
        suggestedFileName(QStringLiteral("vindrosk-kart"), ui.DateTimePicker1->dateText(), "png"),
        QStringLiteral("PNG-bilder (*.png)"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    QString errorText;
    const bool saved = saveWholeFile(
        path, [&map](QSaveFile& file) { return map.save(&file, "PNG"); }, errorText);
    if (!saved)
        UserMessages::showSaveFailure(this, saveFailureText(path, errorText));
}

void TfrmMain::MakeMapClick() {
    {
        const BusyCursor busy;
        MakeAzimuthalMap(ui.Locator2->text().toStdString(), mapPicturePath().toStdString(),
                         radiusKm);
    }
    Update();
}

bool TfrmMain::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) {
        // Reported once the activation is over: a modal box must not open in the middle of
        // the window system's focus change.
        try {
            FormActivate();
        } catch (...) {
            VindroskApplication::reportLater(std::current_exception());
        }
    }
    return handled;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TfrmMain::paintMapArea(QPaintEvent* event) {
    shownMap = QImage();
    paintingMapArea = true;
    try {
        Update();
        lastPaintError.clear();
    } catch (const std::exception& error) {
        // Reported after the paint, and only when it differs from the last one reported.
        if (error.what() != lastPaintError) {
            lastPaintError = error.what();
            VindroskApplication::reportLater(std::current_exception());
        }
    }
    paintingMapArea = false;

    QPainter painter(ui.PaintBox1);
    if (!shownMap.isNull()) {
        const QRect area = event->rect() & MapRect & shownMap.rect();
        painter.drawImage(area, shownMap, area);
    }
    drawMapNotes(painter);
}

void TfrmMain::drawMapNotes(QPainter& painter) const {
    const QStringList notes = mapNotes();
    if (notes.isEmpty())
        return;
    // The lower left corner: beyond the rim of the map's circle, where the pictures hold
    // neither labels nor the attribution.
    const QFontMetrics metrics = painter.fontMetrics();
    int textWidth = 0;
    for (const QString& note : notes)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(note));
    const int textHeight = metrics.height() * static_cast<int>(notes.size());
    const QRect box(MapNoteMarginPx,
                    MapRect.height() - MapNoteMarginPx - textHeight - 2 * MapNotePaddingPx,
                    textWidth + 2 * MapNotePaddingPx, textHeight + 2 * MapNotePaddingPx);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    int baseline = box.top() + MapNotePaddingPx + metrics.ascent();
    for (const QString& note : notes) {
        painter.drawText(QPoint(box.left() + MapNotePaddingPx, baseline), note);
        baseline += metrics.height();
    }
}

bool TfrmMain::drawMapBackgroundReportedOnce() {
    try {
        DrawMapBackground();
        return true;
    } catch (const MapPictureError&) {
        if (mapPictureFaultReported)
            return false;
        mapPictureFaultReported = true;
        throw;
    }
}
