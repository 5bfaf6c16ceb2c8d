#include "u_frmMain.h"

#include "FileDialogs.h"
#include "UserMessages.h"
#include "VindroskApplication.h"
#include "u_frmKalk.h"
#include "u_frmStat.h"

#include "analysis/AnalysisCsv.h"
#include "analysis/AnalysisLineFields.h"
#include "analysis/SpotAnalysis.h"
#include "analysis/SpotPagePipeline.h"
#include "geo/Locator.h"
#include "map/MapRadius.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotQuery.h"
#include "retrieval/SpotRowExtraction.h"
#include "retrieval/WsprLiveFetch.h"
#include "retrieval/WsprLiveQuery.h"
#include "retrieval/http/HttpGetPage.h"
#include "text/NumberText.h"

#include "map/mapmaker/AzimuthalMapPicture.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <QActionGroup>
#include <QCloseEvent>
#include <QMenu>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTimer>

namespace {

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
    // The page's lines and its spot rows wait aside until something reads them: nothing in
    // the program reads the page's, and the rows are read back as the list holds them.
    ui.SynEdit1->setDeferredWhileHidden(true);
    ui.SynEdit2->setDeferredWhileHidden(true);

    connect(ui.Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Return in "Sender" or "QRA" runs the fetch as the button does.
    connect(ui.leSpottedCS, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    connect(ui.Locator2, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    connect(ui.Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ui.Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(ui.cbSource, &QComboBox::activated, this, [this] {
        fitLimitItems();
        emit sourceChosen(source());
    });
    connect(ui.cbAsReceiver, &QCheckBox::toggled, this,
            [this](bool on) { emit asReceiverChosen(on); });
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
    ui.PaintBox1->setLineSource([this] { return ui.SynEdit3->lines(); });
    ui.PaintBox1->setLocatorSource([this] { return ui.Locator2->text(); });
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

TfrmMain::~TfrmMain() = default;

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
    fitLimitItems();
}

void TfrmMain::fitLimitItems() {
    QComboBox* const lines = ui.cbLines;
    const int pageItems = static_cast<int>(LimitItems.size());
    if (source() == SpotSource::WsprLive) {
        if (lines->count() > pageItems)
            return;
        for (std::size_t i = 0; i + 1 < WsprLiveLargeLimits.size(); ++i)
            lines->addItem(QString::number(WsprLiveLargeLimits[i]));
        lines->addItem(tr("Hele dagen"));
        return;
    }
    // The query page answers 500 spots at most.
    const bool tooMany = lines->currentIndex() >= pageItems;
    while (lines->count() > pageItems)
        lines->removeItem(lines->count() - 1);
    if (tooMany)
        lines->setCurrentIndex(pageItems - 1);
}

void TfrmMain::setAsReceiver(bool on) {
    const QSignalBlocker quiet(ui.cbAsReceiver); // set, not chosen
    ui.cbAsReceiver->setChecked(on);
}

bool TfrmMain::asReceiver() const {
    return ui.cbAsReceiver->isChecked();
}

SpotSource TfrmMain::source() const {
    return ui.cbSource->currentIndex() == 1 ? SpotSource::WsprLive : SpotSource::WsprNet;
}

void TfrmMain::setSettingsProblem(const QString& message) {
    settingsProblem = message;
}

void TfrmMain::FormCreate() {
    ui.SynEdit3->clearLines();
    // The map area is fixed at its size, and MapBitmap is white, made when first used: the
    // first redraw replaces it unseen (MapCanvas).
}

void TfrmMain::FormActivate() {
    ui.PaintBox1->activate();
}

void TfrmMain::FormClose() {
    ui.PaintBox1->release();
}

void TfrmMain::Button1Click() {
    ui.SynEdit1->clearLines();
    ui.SynEdit2->clearLines();
    ui.SynEdit3->clearLines();
    setPageNote(QString());
    fetchedPage.reset();
    if (!settingsProblem.isEmpty()) {
        // Told once; the fetch goes on with the default server.
        const QString problem = std::exchange(settingsProblem, QString());
        UserMessages::showFetchFailure(this, problem);
    }
    // "Som mottaker": the callsign in "Sender" is asked for as the reporter, any sender.
    shownSide = asReceiver() ? SpotSide::Receiver : SpotSide::Transmitter;
    const bool receiving = shownSide == SpotSide::Receiver;
    const std::string callsign = ui.leSpottedCS->text().toStdString();
    const std::string sender = receiving ? std::string() : callsign;
    const std::string reporter = receiving ? callsign : ui.leSpotterCS->text().toStdString();
    const int limitPosition = selectedPosition(ui.cbLines);
    const int bandPosition = selectedPosition(ui.cbBand);
    const bool fromWsprLive = source() == SpotSource::WsprLive;

    // The page's lines for SynEdit1, its spot rows of the date for SynEdit2 and their analysis
    // lines, which Button2Click shows.
    auto page = std::make_unique<SpotPagePipeline>(ui.DateTimePicker1->dateText(),
                                                   SpotPagePipeline::Keep{true, true}, shownSide);
    {
        const BusyCursor busy;
        std::string errorText;
        const bool fetched = fromWsprLive
            ? fetchWsprLive(sender, reporter, bandPosition, limitPosition, *page, errorText)
            : fetchQueryPage(sender, reporter, bandPosition, limitPosition, *page, errorText);
        if (!fetched) {
            UserMessages::showFetchFailure(this, fromUtf8(errorText));
            return;
        }
        if (page->lacksSpotTable())
            setPageNote(fromUtf8(std::string(NoSpotTableMessage)));
        ui.SynEdit1->setLines(page->pageLines());
        ui.SynEdit2->clearLines();
    }

    ui.SynEdit2->appendLines(page->spotRows());
    fetchedPage = std::move(page);
    Button2Click();
    Update();
}

bool TfrmMain::fetchQueryPage(const std::string& sender, const std::string& reporter,
                              int bandPosition, int limitPosition, SpotPagePipeline& page,
                              std::string& errorText) {
    std::string base;
    if (!PrepareServerBaseAddress(baseAddress, base, errorText))
        return false;
    std::string pageBuffer;
    const std::string address
        = BuildQueryAddress(base, bandPosition, limitPosition, sender, reporter);
    if (!this->HttpGetPage(address, pageBuffer, errorText))
        return false;
    page.analyseWholePage(pageBuffer);
    return true;
}

bool TfrmMain::fetchWsprLive(const std::string& sender, const std::string& reporter,
                             int bandPosition, int limitPosition, SpotPagePipeline& page,
                             std::string& errorText) {
    std::string base;
    if (!PrepareServerBaseAddress(wsprLiveBaseAddress, base, errorText))
        return false;
    WsprLiveQuestion question;
    question.sender = sender;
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
    if (!FetchWsprLiveAnswer(address, static_cast<std::size_t>(WsprLiveLimit(limitPosition)),
                             answer, errorText, fetchOptions))
        return false;
    // wspr.live has answered with the spots of the date alone.
    page.analyseSpotRows(std::move(answer.spotRows), answer.body);
    return true;
}

void TfrmMain::Button2Click() {
    // The analysis reads the rows SynEdit2 holds. "Hent logg" has analysed them already, as
    // they came; the view holds them as they came unless it could not keep their bytes (text
    // that is not UTF-8, a lone empty row), and then what it holds is analysed.
    std::unique_ptr<SpotPagePipeline> analysed = std::move(fetchedPage);
    std::vector<std::string> rows = ui.SynEdit2->lines();
    if (!analysed || analysed->spotRows() != rows) {
        analysed = std::make_unique<SpotPagePipeline>(std::string(), SpotPagePipeline::Keep{},
                                                      shownSide);
        analysed->analyseSpotRows(std::move(rows));
    }
    if (const std::optional<std::string>& grid = analysed->transmitterLocator())
        ui.Locator2->setText(fromUtf8(*grid));
    // The lines of the rows before a failing one stay in the list.
    ui.SynEdit3->appendLines(analysed->analysisLines());
    if (analysed->failed())
        std::rethrow_exception(analysed->failureException());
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
    frmStat->setSide(shownSide);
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
        if (frmStat->isVisible()) {
            frmStat->setSide(shownSide);
            frmStat->setLines(ui.SynEdit3->lines());
        }
    });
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
        QAction* choice = radii->addAction(MapCanvas::radiusLabel(choiceKm));
        choice->setCheckable(true);
        choice->setChecked(choiceKm == mapRadiusKm());
        choice->setData(choiceKm);
        group->addAction(choice);
    }
    QAction* saveMap = menu->addAction(QStringLiteral("Lagre kart som PNG\u2026"));
    saveMap->setObjectName(QStringLiteral("SaveMapPng"));
    saveMap->setEnabled(!ui.PaintBox1->shownImage().isNull());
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
        if (choiceKm != mapRadiusKm()) {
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
    const std::string text = AnalysisCsvText(ui.SynEdit3->lines(), shownSide);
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
    // Taken now: the dialog's closing repaints the map area, which redraws it.
    const QImage map = ui.PaintBox1->shownImage();
    if (map.isNull())
        return; // no map is shown: nothing to save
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
                         mapRadiusKm());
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
