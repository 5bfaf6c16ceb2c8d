// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/u_frmMain.h"

#include "ui_u_frmMain.h"

#include "app/BusyCursor.h"
#include "app/CompareServices.h"
#include "app/FileDialogs.h"
#include "app/UserMessages.h"
#include "app/VindroskApplication.h"
#include "calculator/u_frmKalk.h"
#include "compare/u_frmCompare.h"
#include "stats/u_frmStat.h"

#include "analysis/AnalysisCsv.h"
#include "analysis/AnalysisLineFields.h"
#include "analysis/NewSpots.h"
#include "analysis/SpotAnalysis.h"
#include "analysis/SpotPagePipeline.h"
#include "geo/Locator.h"
#include "map/MapRadius.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotQuery.h"
#include "retrieval/SpotRowExtraction.h"
#include "retrieval/SpotSource.h"
#include "retrieval/WsprLiveFetch.h"
#include "retrieval/WsprLiveQuery.h"
#include "retrieval/http/HttpGetPage.h"
#include "text/AsciiText.h"
#include "text/NumberText.h"

#include "map/mapmaker/AzimuthalMapPicture.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include <QActionGroup>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace {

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
                                                         : TfrmMain::tr("skrivefeil");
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

// How often the progress note of a fetch is brought up to date.
constexpr std::chrono::milliseconds FetchProgressInterval{100};

QString saveFailureText(const QString& path, const QString& reason) {
    return TfrmMain::tr("Kunne ikke lagre \"%1\": %2").arg(path, reason);
}

// The room around the lines of the saved map's strip (pixels).
constexpr int StripPaddingPx = 6;

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmMain>()) {
    ui->setupUi(this);
    canvas = ui->PaintBox1;
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(size());

    // Used by the program, never shown to the user.
    ui->SynEdit1->hide();
    ui->SynEdit2->hide();
    ui->Button2->hide();
    ui->leSpotterCS->hide();
    ui->leSpotterCSLabel->hide();
    ui->SynEdit3->setLineNumbersShown(true);

    connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Return in "Sender" or "QRA" runs the fetch as the button does.
    connect(ui->leSpottedCS, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    connect(ui->Locator2, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ui->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // A long item ("Hele dagen") is shown from its start in the narrow box, not scrolled to
    // its end.
    connect(ui->cbLines, &QComboBox::currentIndexChanged, this, [this] {
        if (QLineEdit* edit = ui->cbLines->lineEdit())
            edit->setCursorPosition(0);
    });
    connect(ui->cbSource, &QComboBox::activated, this, [this] {
        fitLimitItems();
        emit sourceChosen(source());
    });
    connect(ui->cbAsReceiver, &QCheckBox::toggled, this,
            [this](bool on) { emit asReceiverChosen(on); });
    connect(ui->Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(ui->Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(ui->SynEdit3, &QPlainTextEdit::textChanged, this, [this] { SynEdit3Change(); });
    ui->SynEdit3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->SynEdit3, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const std::unique_ptr<QMenu> menu = createListMenu();
        const QAction* chosen = menu->exec(ui->SynEdit3->viewport()->mapToGlobal(at));
        if (chosen && chosen->objectName() == QLatin1String("SaveListCsv"))
            SaveListClick();
    });
    connect(ui->SynEdit3, &LineListView::doubleClicked, this, [this] { SynEdit2DblClick(); });
    connect(ui->SynEdit2, &LineListView::clicked, this, [this] { SynEdit2DblClick(); });
    connect(ui->SynEdit2, &LineListView::doubleClicked, this, [this] { SynEdit2DblClick(); });
    connect(ui->SynEdit2, &QPlainTextEdit::textChanged, this, [this] { SynEdit2Change(); });
    ui->PaintBox1->setLineSource([this] { return ui->SynEdit3->sharedLines(); });
    ui->PaintBox1->setLocatorSource([this] { return ui->Locator2->text(); });
    ui->PaintBox1->setRowSource([this] { return ui->SynEdit2->lines(); });
    ui->PaintBox1->setThresholdSource([this]() -> std::optional<int> {
        if (!frmKalk)
            return std::nullopt;
        return frmKalk->thresholdDb();
    });
    connect(ui->PaintBox1, &MapCanvas::markerClicked, this, [this](int line) {
        // Reported once the click is over, as for a hand-over from the statistics.
        try {
            markerClicked(line);
        } catch (...) {
            VindroskApplication::reportLater(std::current_exception());
        }
    });
    // A line the user chooses in the list (by the mouse or the keys) is highlighted on the
    // map; the list's own changes of its cursor, as it is filled, choose nothing.
    connect(ui->SynEdit3, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (ui->SynEdit3->hasFocus())
            ui->PaintBox1->setChosenLine(ui->SynEdit3->cursorLine());
    });
    ui->PaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->PaintBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const std::unique_ptr<QMenu> menu = createMapMenu();
        // Run outside the menu's own event loop, so an error leaves from here.
        mapMenuChosen(menu->exec(ui->PaintBox1->mapToGlobal(at)));
    });

    // The fetch of "Hent logg": its end, its progress note, and Esc or a click on that note
    // to cancel it.
    connect(&fetchWorker, &FetchWorker::finished, this, [this] { fetchReturned(); });
    progressTimer.setInterval(FetchProgressInterval);
    connect(&progressTimer, &QTimer::timeout, this, [this] { showFetchProgress(); });
    cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelShortcut->setContext(Qt::WindowShortcut);
    cancelShortcut->setEnabled(false);
    connect(cancelShortcut, &QShortcut::activated, this, [this] { cancelFetch(); });
    connect(ui->PaintBox1, &MapCanvas::progressNoteClicked, this, [this] { cancelFetch(); });
    // "Følg": the automatic fetches, their outcome, the note and the date.
    follower.setFetch([this] {
        if (!startFetch(FetchPurpose::Follow))
            follower.automaticFetchSkipped(); // the user's fetch stands for it
    });
    connect(&follower, &FetchFollower::noteChanged, ui->PaintBox1, &MapCanvas::setFollowNote);
    connect(&follower, &FetchFollower::dateChanged, this, [this](const QString& dateText) {
        ui->DateTimePicker1->setDate(QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd")));
    });
    connect(this, &TfrmMain::fetchFinished, this, [this](const FetchOutcome& outcome) {
        if (!following())
            return;
        const bool succeeded = outcome.kind == FetchOutcome::Kind::Succeeded;
        const int fresh = succeeded ? markNewLines() : 0;
        if (outcome.purpose == FetchPurpose::Follow) {
            if (outcome.kind == FetchOutcome::Kind::Cancelled)
                follower.automaticFetchSkipped();
            else
                follower.automaticFetchEnded(succeeded, outcome.message, fresh);
        } else {
            follower.fetchByHandEnded(succeeded, fresh);
        }
    });

    baseAddress = DefaultServerBaseAddress;
    ui->Button1->setFocus();
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::setCalculator(TfrmKalk* calculator) {
    frmKalk = calculator;
    // The SNR margin's colours follow the calculator's mode.
    if (frmKalk)
        connect(frmKalk, &TfrmKalk::modeChanged, ui->PaintBox1, [this] {
            if (markerOptions().colouring == MarkerColouring::SnrMargin)
                ui->PaintBox1->update();
        });
}

void TfrmMain::setServerBaseAddress(const std::string& address) {
    baseAddress = address;
}

void TfrmMain::setWsprLiveBaseAddress(const std::string& address) {
    wsprLiveBaseAddress = address;
}

void TfrmMain::setSource(SpotSource chosen) {
    ui->cbSource->setCurrentIndex(chosen == SpotSource::WsprLive ? 1 : 0);
    fitLimitItems();
}

void TfrmMain::fitLimitItems() {
    QComboBox* const lines = ui->cbLines;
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
    const QSignalBlocker quiet(ui->cbAsReceiver); // set, not chosen
    ui->cbAsReceiver->setChecked(on);
}

bool TfrmMain::asReceiver() const {
    return ui->cbAsReceiver->isChecked();
}

SpotSource TfrmMain::source() const {
    return ui->cbSource->currentIndex() == 1 ? SpotSource::WsprLive : SpotSource::WsprNet;
}

void TfrmMain::setSettingsProblem(const QString& message) {
    settingsProblem = message;
}

void TfrmMain::FormCreate() {
    ui->SynEdit3->clearLines();
    // The map area is fixed at its size, and MapBitmap is white, made when first used: the
    // first redraw replaces it unseen (MapCanvas).
}

void TfrmMain::FormActivate() {
    ui->PaintBox1->activate();
}

void TfrmMain::FormClose() {
    ui->PaintBox1->release();
}

void TfrmMain::Button1Click() {
    startFetch(FetchPurpose::User);
}

FetchQuestion TfrmMain::captureQuestion() const {
    FetchQuestion question;
    question.source = source();
    question.baseAddress
        = question.source == SpotSource::WsprLive ? wsprLiveBaseAddress : baseAddress;
    // "Som mottaker": the callsign in "Sender" is asked for as the reporter, any sender.
    question.side = asReceiver() ? SpotSide::Receiver : SpotSide::Transmitter;
    const std::string callsign = ui->leSpottedCS->text().toStdString();
    const bool receiving = question.side == SpotSide::Receiver;
    question.sender = receiving ? std::string() : callsign;
    question.reporter = receiving ? callsign : ui->leSpotterCS->text().toStdString();
    question.bandPosition = selectedPosition(ui->cbBand);
    question.limitPosition = selectedPosition(ui->cbLines);
    question.dateText = ui->DateTimePicker1->dateText();
    return question;
}

bool TfrmMain::startFetch(FetchPurpose purpose) {
    if (fetching())
        return false;
    if (purpose == FetchPurpose::User && !settingsProblem.isEmpty()) {
        // Told once; the fetch goes on with the default server.
        const QString problem = std::exchange(settingsProblem, QString());
        UserMessages::showFetchFailure(this, problem);
    }
    auto running = std::make_unique<RunningFetch>();
    running->purpose = purpose;
    running->question = captureQuestion();
    running->askedFor = fetchRecord(std::nullopt);
    running->answer = std::make_shared<FetchedAnswer>();
    // The job owns what it uses: a copy of the question and of the options, and the answer
    // it shares with the window. It never touches the window, which may go first.
    fetchWorker.start([question = running->question, options = fetchOptions,
                       answer = running->answer](FetchWorker::Control& control) mutable {
        options.cancel = &control.cancel;
        options.receivedBytes = &control.receivedBytes;
        *answer = FetchAnswer(question, options);
    });

    running->buttonHadFocus = ui->Button1->hasFocus();
    runningFetch = std::move(running);
    ui->Button1->setEnabled(false);
    runningFetch->focusAfterStart = QApplication::focusWidget();
    setCursor(Qt::BusyCursor);
    cancelShortcut->setEnabled(true);
    showFetchProgress();
    progressTimer.start();
    return true;
}

QString TfrmMain::fetchingNote(std::uint64_t bytesReceived) {
    return tr("Henter \u2026 %1 kB (Esc avbryter)").arg(bytesReceived / 1000);
}

void TfrmMain::showFetchProgress() {
    const QString note = fetchingNote(fetchWorker.receivedBytes());
    if (note != ui->PaintBox1->progressNote())
        ui->PaintBox1->setProgressNote(note);
}

std::unique_ptr<TfrmMain::RunningFetch> TfrmMain::endFetch() {
    progressTimer.stop();
    cancelShortcut->setEnabled(false);
    ui->PaintBox1->setProgressNote(QString());
    unsetCursor();
    ui->Button1->setEnabled(true);
    // The focus back on the button when it had it and the disabling alone moved it.
    if (runningFetch->buttonHadFocus
        && QApplication::focusWidget() == runningFetch->focusAfterStart)
        ui->Button1->setFocus();
    return std::move(runningFetch);
}

void TfrmMain::cancelFetch() {
    if (!fetching())
        return;
    fetchWorker.abandon();
    const std::unique_ptr<RunningFetch> cancelled = endFetch();
    emit fetchFinished({FetchOutcome::Kind::Cancelled, cancelled->purpose, QString()});
}

void TfrmMain::fetchReturned() {
    if (!fetching())
        return;
    FetchedAnswer& answer = *runningFetch->answer;
    // A fetch that follows the cycles and fails leaves the views as they were.
    const bool fetchFailed = !answer.fetched || answer.thrown;
    if (!(runningFetch->purpose == FetchPurpose::Follow && fetchFailed)) {
        ui->SynEdit1->clearLines();
        ui->SynEdit2->clearLines();
        ui->SynEdit3->clearLines();
        setPageNote(QString());
        fetchedPage.reset();
    }
    if (!answer.fetched && !answer.thrown) {
        // The box comes while the fetch is still under way, under the busy cursor.
        const QString message = fromUtf8(answer.errorText);
        if (runningFetch->purpose == FetchPurpose::User)
            UserMessages::showFetchFailure(this, message);
        const std::unique_ptr<RunningFetch> failed = endFetch();
        emit fetchFinished({FetchOutcome::Kind::Failed, failed->purpose, message});
        return;
    }
    const std::unique_ptr<RunningFetch> done = endFetch();
    try {
        if (answer.thrown)
            std::rethrow_exception(answer.thrown);
        showAnswer(*done, answer);
    } catch (const std::exception& error) {
        emit fetchFinished({FetchOutcome::Kind::Failed, done->purpose, fromUtf8(error.what())});
        // A fetch that follows the sender shows no box for a failure of the fetch itself;
        // the error report takes every other error, as for the user's.
        if (done->purpose == FetchPurpose::Follow && answer.thrown)
            return;
        throw;
    }
    emit fetchFinished({FetchOutcome::Kind::Succeeded, done->purpose, QString()});
}

void TfrmMain::showAnswer(const RunningFetch& fetch, FetchedAnswer& answer) {
    const FetchQuestion& question = fetch.question;
    // The page's lines for SynEdit1, its spot rows of the date for SynEdit2 and their analysis
    // lines, which Button2Click shows.
    auto page = std::make_unique<SpotPagePipeline>(
        question.dateText, SpotPagePipeline::Keep{true, true}, question.side);
    shownSide = question.side;
    if (question.source == SpotSource::WsprLive) {
        // wspr.live has answered with the spots of the date alone.
        page->analyseSpotRows(std::move(answer.wsprLive.spotRows), answer.wsprLive.body,
                              answer.wsprLive.rowsBeforeLimit);
    } else {
        page->analyseWholePage(answer.page);
    }
    answer = FetchedAnswer();
    setPageNote(pageNoteOf(*page, AskedSpotCount(question.source, question.limitPosition)));
    ui->SynEdit1->setLines(page->pageLines());
    ui->SynEdit2->clearLines();
    ui->SynEdit2->appendLines(page->spotRows());
    fetchedPage = std::move(page);
    Button2Click();
    Update();
    // What the fetch asked, as it stood at the click, and the locator it found.
    FetchRecord record = fetch.askedFor;
    record.locator = ui->Locator2->text();
    record.fetchedUtc = fetchClock();
    lastFetch = std::move(record);
}

QString TfrmMain::pageNoteOf(const SpotPagePipeline& page,
                             std::optional<std::size_t> askedSpots) const {
    if (page.lacksSpotTable())
        return tr("Siden har ingen spot-tabell");
    const CutDay cut = page.cutDay(askedSpots);
    // The counts are at most a few hundred thousand; %n takes an int.
    const auto count = static_cast<int>(std::min<std::size_t>(cut.spotCount, INT_MAX));
    switch (cut.kind) {
    case CutDay::Kind::WholeDay:
        break;
    case CutDay::Kind::CutWithinDay:
        if (cut.totalSpots)
            return tr("%1 av %n spot: dagen før %2 er ikke med", "",
                      static_cast<int>(std::min<std::uint64_t>(*cut.totalSpots, INT_MAX)))
                .arg(count)
                .arg(fromUtf8(std::string(cut.oldestTimeOfDay())));
        return tr("%n nyeste spot: dagen før %1 er ikke med", "", count)
            .arg(fromUtf8(std::string(cut.oldestTimeOfDay())));
    case CutDay::Kind::AfterDate:
        return tr("De %n nyeste spot når bare tilbake til %1: velg wspr.live for eldre datoer", "",
                  count)
            .arg(fromUtf8(cut.oldestTimeStamp));
    }
    return {};
}

void TfrmMain::Button2Click() {
    // The analysis reads the rows SynEdit2 holds. "Hent logg" has analysed them already, as
    // they came; the view holds them as they came unless it could not keep their bytes (text
    // that is not UTF-8, a lone empty row), and then what it holds is analysed.
    std::unique_ptr<SpotPagePipeline> analysed = std::move(fetchedPage);
    const std::shared_ptr<const std::vector<std::string>> rows = ui->SynEdit2->sharedLines();
    if (!analysed || analysed->spotRows() != *rows) {
        analysed = std::make_unique<SpotPagePipeline>(std::string(), SpotPagePipeline::Keep{},
                                                      shownSide);
        analysed->analyseSpotRows(std::vector<std::string>(*rows));
    }
    if (const std::optional<std::string>& grid = analysed->transmitterLocator())
        ui->Locator2->setText(fromUtf8(*grid));
    // The lines of the rows before a failing one stay in the list.
    ui->SynEdit3->appendLines(analysed->analysisLines());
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
    handOverLine(ui->SynEdit3->cursorLineText());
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
    frmKalk->setDistanceCaption(tr("%1km").arg(fromUtf8(fields.distanceText)));
    frmKalk->setDirectionCaption(tr("%1 °").arg(fromUtf8(fields.bearingText)));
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
    frmStat->setLines(ui->SynEdit3->sharedLines());
    frmStat->showInFront();
}

void TfrmMain::Button6Click() {
    if (!frmCompare) {
        frmCompare = new TfrmCompare(ApplicationCompareServices(), this);
        frmCompare->setQuestionSource([this] {
            const bool fromWsprLive = source() == SpotSource::WsprLive;
            return CompareQuestion{source(),
                                   fromWsprLive ? wsprLiveBaseAddress : baseAddress,
                                   selectedPosition(ui->cbBand),
                                   selectedPosition(ui->cbLines),
                                   ui->DateTimePicker1->dateText(),
                                   fetchOptions,
                                   mapRadiusKm()};
        });
    }
    frmCompare->showWithSender(ui->leSpottedCS->text());
}

void TfrmMain::SynEdit3Change() {
    ui->PaintBox1->linesChanged();
    // A list filled anew has no line chosen; the user's own edits keep the choice.
    if (!ui->SynEdit3->hasFocus())
        ui->PaintBox1->setChosenLine(std::nullopt);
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
            frmStat->setLines(ui->SynEdit3->sharedLines());
        }
    });
}

std::unique_ptr<QMenu> TfrmMain::createMapMenu() {
    auto menu = std::make_unique<QMenu>(this);
    const QString locator = ui->Locator2->text();
    QAction* makeMap = menu->addAction(tr("Lag kart for %1").arg(locator));
    // Enabled for exactly what the map maker accepts.
    makeMap->setEnabled(IsLocator(locator.toStdString()));
    makeMap->setObjectName(QStringLiteral("makeMap"));
    QMenu* radii = menu->addMenu(tr("Kartradius"));
    auto* group = new QActionGroup(radii);
    for (const double choiceKm : MapRadiusChoicesKm) {
        QAction* choice = radii->addAction(MapCanvas::radiusLabel(choiceKm));
        choice->setCheckable(true);
        choice->setChecked(choiceKm == mapRadiusKm());
        choice->setData(choiceKm);
        group->addAction(choice);
    }
    QAction* follow = menu->addAction(tr("Kart følger senderen"));
    follow->setObjectName(QStringLiteral("followSender"));
    follow->setCheckable(true);
    follow->setChecked(mapFollowsSender());
    QAction* saveMap = menu->addAction(tr("Lagre kart som PNG\u2026"));
    saveMap->setObjectName(QStringLiteral("SaveMapPng"));
    saveMap->setEnabled(!ui->PaintBox1->shownImage().isNull());

    menu->addSeparator();
    QAction* followCycles = menu->addAction(tr("Følg"));
    followCycles->setCheckable(true);
    followCycles->setChecked(following());
    followCycles->setObjectName(QStringLiteral("followCycles"));
    const MapMarkerOptions& options = markerOptions();
    const auto addChoices
        = [](QMenu* submenu, const QString& prefix, const auto& choices, const QString& current) {
              auto* choiceGroup = new QActionGroup(submenu);
              for (const auto& [text, value] : choices) {
                  QAction* choice = submenu->addAction(text);
                  choice->setCheckable(true);
                  choice->setChecked(value == current);
                  choice->setObjectName(prefix + value);
                  choiceGroup->addAction(choice);
              }
          };
    const auto value = [](std::string_view text) {
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    };
    QMenu* colours = menu->addMenu(tr("Farge"));
    colours->setObjectName(QStringLiteral("colourMenu"));
    addChoices(colours, QStringLiteral("colour:"),
               std::vector<std::pair<QString, QString>>{
                   {tr("Rød"), value(MarkerColouringValue(MarkerColouring::Red))},
                   {tr("SNR-margin"), value(MarkerColouringValue(MarkerColouring::SnrMargin))},
                   {tr("Bånd"), value(MarkerColouringValue(MarkerColouring::Band))},
                   {tr("Alder"), value(MarkerColouringValue(MarkerColouring::Age))}},
               value(MarkerColouringValue(options.colouring)));
    QMenu* labels = menu->addMenu(tr("Etiketter"));
    labels->setObjectName(QStringLiteral("labelMenu"));
    addChoices(labels, QStringLiteral("labels:"),
               std::vector<std::pair<QString, QString>>{
                   {tr("Linjenummer"), value(MarkerLabellingValue(MarkerLabelling::Number))},
                   {tr("Kallesignal"), value(MarkerLabellingValue(MarkerLabelling::Callsign))},
                   {tr("Ingen"), value(MarkerLabellingValue(MarkerLabelling::None))}},
               value(MarkerLabellingValue(options.labelling)));
    labels->addSeparator();
    QAction* avoidOverlap = labels->addAction(tr("Unngå overlapp"));
    avoidOverlap->setCheckable(true);
    avoidOverlap->setChecked(options.avoidOverlap);
    avoidOverlap->setObjectName(QStringLiteral("avoidOverlap"));
    return menu;
}

void TfrmMain::setMarkerOptions(const MapMarkerOptions& options) {
    ui->PaintBox1->setMarkerOptions(options);
}

void TfrmMain::setFollowing(bool on) {
    if (on == following())
        return;
    if (on) {
        // New from here on: what the list holds now is the last fetch's.
        linesBeforeFetch = ui->SynEdit3->lines();
        follower.start();
    } else {
        follower.stop();
        ui->PaintBox1->setNewLines({});
    }
}

int TfrmMain::markNewLines() {
    std::vector<std::string> lines = ui->SynEdit3->lines();
    std::vector<bool> fresh = MarkNewLines(linesBeforeFetch, lines);
    const auto count = static_cast<int>(std::count(fresh.begin(), fresh.end(), true));
    ui->PaintBox1->setNewLines(std::move(fresh));
    linesBeforeFetch = std::move(lines);
    return count;
}

void TfrmMain::markerClicked(int line) {
    if (line < 0 || line >= ui->SynEdit3->lineCount())
        return;
    ui->SynEdit3->setCursorLine(line);
    ui->PaintBox1->setChosenLine(line);
    SynEdit2DblClick();
}

void TfrmMain::mapMenuChosen(const QAction* chosen) {
    if (!chosen || !chosen->isEnabled())
        return;
    if (chosen->objectName() == QLatin1String("makeMap")) {
        MakeMapClick();
    } else if (chosen->objectName() == QLatin1String("SaveMapPng")) {
        SaveMapClick();
    } else if (chosen->objectName() == QLatin1String("followCycles")) {
        setFollowing(chosen->isChecked());
    } else if (chosen->objectName() == QLatin1String("followSender")) {
        setMapFollowsSender(chosen->isChecked());
        emit mapFollowsSenderChosen(chosen->isChecked());
    } else if (const QString name = chosen->objectName(); name.startsWith(QLatin1String("colour:"))
               || name.startsWith(QLatin1String("labels:"))
               || name == QLatin1String("avoidOverlap")) {
        MapMarkerOptions options = markerOptions();
        const std::string choice = name.section(QLatin1Char(':'), 1).toStdString();
        if (name.startsWith(QLatin1String("colour:")))
            options.colouring = MarkerColouringOfValue(choice).value_or(options.colouring);
        else if (name.startsWith(QLatin1String("labels:")))
            options.labelling = MarkerLabellingOfValue(choice).value_or(options.labelling);
        else
            options.avoidOverlap = chosen->isChecked();
        if (options != markerOptions()) {
            setMarkerOptions(options);
            emit markerOptionsChosen(options);
        }
    } else if (chosen->data().isValid()) {
        const double choiceKm = chosen->data().toDouble();
        if (choiceKm != mapRadiusKm()) {
            setMapRadiusKm(choiceKm);
            emit mapRadiusChosen(choiceKm);
        }
    }
}

std::unique_ptr<QMenu> TfrmMain::createListMenu() {
    // The standard items (undo, cut, paste, select all) work on the list's document.
    ui->SynEdit3->buildDocument();
    std::unique_ptr<QMenu> menu(ui->SynEdit3->createStandardContextMenu());
    menu->addSeparator();
    QAction* saveList = menu->addAction(tr("Lagre liste som CSV\u2026"));
    saveList->setObjectName(QStringLiteral("SaveListCsv"));
    return menu;
}

void TfrmMain::SaveListClick() {
    const QString path = FileDialogs::saveFileName(
        this, tr("Lagre liste som CSV"),
        suggestedFileName(QStringLiteral("vindrosk"), ui->DateTimePicker1->dateText(), "csv"),
        tr("CSV-filer (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    const std::string text = AnalysisCsvText(*ui->SynEdit3->sharedLines(), shownSide);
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

TfrmMain::FetchRecord TfrmMain::fetchRecord(std::optional<QDateTime> fetchedUtc) const {
    return {ui->leSpottedCS->text(),     ui->Locator2->text(),
            ui->cbBand->currentText(),   fromUtf8(ui->DateTimePicker1->dateText()),
            ui->cbSource->currentText(), fetchedUtc};
}

QStringList TfrmMain::savedMapLines() const {
    const FetchRecord record = lastFetch ? *lastFetch : fetchRecord(std::nullopt);
    const QString dateText = record.dateText.isEmpty() ? tr("ingen dato") : record.dateText;
    return {tr("Sender %1 · QRA %2 · bånd %3 · %4")
                .arg(record.sender, record.locator, record.band, dateText),
            record.fetchedUtc ? tr("Kilde %1 · hentet %2 UTC")
                                    .arg(record.source,
                                         record.fetchedUtc->toUTC().toString(
                                             QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                              : tr("Kilde %1 · ikke hentet").arg(record.source)};
}

QImage TfrmMain::savedMapImage() const {
    const QImage map = ui->PaintBox1->shownImageWithNotes();
    if (map.isNull())
        return QImage();
    const QStringList lines = savedMapLines();
    // Measured in the map's own resolution, in which its notes are drawn.
    const QFontMetrics metrics(ui->PaintBox1->font(), &map);
    const int stripHeight = metrics.height() * static_cast<int>(lines.size()) + 2 * StripPaddingPx;
    QImage image(map.width(), map.height() + stripHeight, map.format());
    image.setDotsPerMeterX(map.dotsPerMeterX());
    image.setDotsPerMeterY(map.dotsPerMeterY());
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, map);
    painter.setFont(ui->PaintBox1->font());
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, map.height(), map.width() - 1, map.height());
    painter.setPen(Qt::black);
    int baseline = map.height() + StripPaddingPx + metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(QPoint(StripPaddingPx, baseline), line);
        baseline += metrics.height();
    }
    return image;
}

void TfrmMain::SaveMapClick() {
    // Taken now: the dialog's closing repaints the map area, which redraws it.
    const QImage map = savedMapImage();
    if (map.isNull())
        return; // no map is shown: nothing to save
    const QString sender = lastFetch ? lastFetch->sender : ui->leSpottedCS->text();
    const std::string dateText
        = lastFetch ? lastFetch->dateText.toStdString() : ui->DateTimePicker1->dateText();
    const QString stem = sender.isEmpty()
        ? QStringLiteral("vindrosk-kart")
        : QStringLiteral("vindrosk-") + QString::fromStdString(FileNamePart(sender.toStdString()));
    const QString path = FileDialogs::saveFileName(this, tr("Lagre kart som PNG"),
                                                   suggestedFileName(stem, dateText, "png"),
                                                   tr("PNG-bilder (*.png)"), QStringLiteral("png"));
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
        MakeAzimuthalMap(ui->Locator2->text().toStdString(), mapPicturePath().toStdString(),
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
    // A fetch still under way is cancelled and left to end on its own: the program does not
    // wait for it.
    cancelFetch();
    FormClose();
    event->accept();
}
