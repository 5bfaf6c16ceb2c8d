// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LineListView.h"

#include "app/LineNumberArea.h"
#include "retrieval/PageLines.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Space between the line numbers and the margin's edges (pixels).
constexpr int LineNumberPaddingPx = 4;

// "Courier New", or the font the system puts in its place when that resolves to a fixed
// pitch one (fontconfig maps it to a metric-compatible Courier); else the system's own.
QFont fixedPitchFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    // An installed family of that name is taken as it is. Only when it is missing does the pitch
    // of the font that replaces it decide.
    if (!QFontDatabase::families().contains(font.family()) && !QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A line of printable ASCII (space to "~"): the document keeps it as it is, with no byte
// replaced and no line end inside.
bool isPrintableAscii(const std::string& line) {
    // Bytes from 0x80 up fail whether char is signed (they are negative, below 0x20) or unsigned
    // (above 0x7E). A tab fails too, and an empty line passes.
    return std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

bool allPrintableAscii(const std::vector<std::string>& lines) {
    return std::all_of(lines.begin(), lines.end(), isPrintableAscii);
}

// Puts line ends between the lines and none after the last, so each line becomes one block: "a",
// "" and "b" give "a\n\nb", three blocks. No lines and one empty line both give an empty text. The
// bytes are read as UTF-8.
QString joinedLines(const std::vector<std::string>& lines) {
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size() + 1;
    std::string joined;
    joined.reserve(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    return QString::fromStdString(joined);
}

// The keys that move the cursor line of a list without changing or selecting text.
bool isListNavigation(const QKeyEvent* event) {
    // Arrow keys can carry the keypad modifier, which would make the comparisons with NoModifier
    // below fail.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
        return modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return modifiers == Qt::NoModifier;
    default:
        return false;
    }
}

// Whether a key changes the text or its selection, which the document does.
bool needsDocument(const QKeyEvent* event) {
    // Asks for the platform's own key bindings, so a shortcut that differs between systems is
    // still recognised.
    for (const QKeySequence::StandardKey key :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::SelectAll, QKeySequence::Delete, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine, QKeySequence::InsertParagraphSeparator,
          QKeySequence::InsertLineSeparator})
        if (event->matches(key))
            return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With Ctrl alone they move nothing in the document either.
        return (event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // With Shift (a selection) or Ctrl (by words): the document's own moves.
        return true;
    default:
        break;
    }
    // A key that would type a visible character needs the document. A modifier pressed alone has
    // no text and leaves the list as it is.
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

LineListView::LineListView(QWidget* parent) : QPlainTextEdit(parent) {
    setFont(fixedPitchFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A click on the scroll bar's track pages the list by the scroll bar's own step; the base
    // class would page its (empty) document instead. It runs after the base class's handler.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int action) {
        // In document form the base class's own paging is right.
        if (!listLines)
            return;
        QScrollBar* bar = verticalScrollBar();
        // The signal comes before the bar's value changes, so listTop is still the row from before
        // the click. With listTop 40, a page of 25 and a maximum of 50, paging down gives min(50,
        // 65) = 50.
        if (action == QAbstractSlider::SliderPageStepAdd)
            bar->setSliderPosition(std::min(bar->maximum(), listTop + bar->pageStep()));
        else if (action == QAbstractSlider::SliderPageStepSub)
            bar->setSliderPosition(std::max(0, listTop - bar->pageStep()));
    });
}

// ---- reads -------------------------------------------------------------------------------

void LineListView::settleList() const {
    // Lines with anything but printable ASCII may be changed by the document, so a reader must get
    // them from there. The conversion waits until somebody reads or shows them. After this call, a
    // non-null listLines means that listAsGiven holds, which the list code relies on when it
    // treats one byte as one column.
    if (listLines && !listAsGiven)
        buildDocument();
}

int LineListView::lineCount() const {
    settleList();
    if (listLines)
        return static_cast<int>(listLines->size());
    // An empty document still has one block, which would count as a line. A text of one empty line
    // therefore also counts as 0.
    return document()->isEmpty() ? 0 : blockCount();
}

// A position outside the lines gives an empty text in both forms, so an empty result does not tell
// whether the line exists.
std::string LineListView::lineText(int i) const {
    settleList();
    if (listLines)
        return i >= 0 && static_cast<std::size_t>(i) < listLines->size()
            ? (*listLines)[static_cast<std::size_t>(i)]
            : std::string();
    if (i < 0 || i >= lineCount())
        return {};
    return document()->findBlockByNumber(i).text().toStdString();
}

std::vector<std::string> LineListView::lines() const {
    return *sharedLines();
}

std::shared_ptr<const std::vector<std::string>> LineListView::sharedLines() const {
    settleList();
    // The view's own vector is handed out without copying. It stays unchanged for whoever holds
    // it: appendLines copies it first when it is shared, and takeLines puts a new vector in its
    // place. In document form each call builds a fresh vector instead.
    if (listLines)
        return listLines;
    auto result = std::make_shared<std::vector<std::string>>();
    if (document()->isEmpty())
        return result;
    result->reserve(static_cast<std::size_t>(blockCount()));
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        result->push_back(block.text().toStdString());
    return result;
}

std::string LineListView::cursorLineText() const {
    settleList();
    if (listLines)
        return lineText(listCursorRow);
    return textCursor().block().text().toStdString();
}

int LineListView::cursorLine() const {
    settleList();
    // With no lines at all this is still 0, so a caller must ask lineCount before taking it for a
    // real line.
    return listLines ? listCursorRow : textCursor().blockNumber();
}

void LineListView::setCursorLine(int i) {
    settleList();
    if (i < 0 || i >= lineCount())
        return;
    if (listLines) {
        moveListCursor(i, 0);
        return;
    }
    // Puts the cursor at the start of the line with nothing selected, as moveListCursor(i, 0) does
    // in list form.
    setTextCursor(QTextCursor(document()->findBlockByNumber(i)));
    ensureCursorVisible();
}

// ---- changes -----------------------------------------------------------------------------

void LineListView::appendLine(std::string_view line) {
    appendLines(std::vector<std::string>{std::string(line)});
}

void LineListView::appendLines(const std::vector<std::string>& lines) {
    // The explicit copy selects the overload that takes an rvalue. Passing lines on as it is would
    // call this same function again without end.
    appendLines(std::vector<std::string>(lines));
}

void LineListView::appendLines(std::vector<std::string>&& lines) {
    if (lines.empty())
        return;
    // The list can grow in place only while every line, old and new, is printable ASCII. One other
    // line sends the whole text to the document below.
    if (listLines && listAsGiven && allPrintableAscii(lines)) {
        // Lines handed out by sharedLines stay as they were.
        if (listLines.use_count() > 1)
            listLines = std::make_shared<std::vector<std::string>>(*listLines);
        listLines->insert(listLines->end(), std::make_move_iterator(lines.begin()),
                          std::make_move_iterator(lines.end()));
        // The margin comes first: going from 999 to 1000 lines needs another digit, which narrows
        // the viewport that the horizontal range is worked out from.
        updateLineNumberAreaWidth();
        updateListScrollBars();
        viewport()->update();
        emit textChanged();
        return;
    }
    buildDocument();
    // With nothing there yet, takeLines chooses the form anew, so a large first append can become
    // a list. It also avoids the leading line end below, which would leave an empty first line.
    if (document()->isEmpty()) {
        takeLines(std::move(lines));
        return;
    }
    // A cursor apart from the widget's own, so the insertion does not replace what the user has
    // selected.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // The text has no line end after its last line, so one is needed before the first new line.
    cursor.insertText(QStringLiteral("\n") + joinedLines(lines));
}

void LineListView::clearLines() {
    setLines(std::vector<std::string>());
}

void LineListView::replaceLines(std::string_view buffer) {
    setLines(SplitPageLines(buffer));
}

void LineListView::setLines(const std::vector<std::string>& lines) {
    setLines(std::vector<std::string>(lines));
}

void LineListView::setLines(std::vector<std::string>&& lines) {
    takeLines(std::move(lines));
}

void LineListView::setDocumentLines(const std::vector<std::string>& lines) {
    // The list goes first: setPlainText emits signals, and a receiver that reads the lines must
    // then be answered from the document.
    listLines.reset();
    caretBlink.stop();
    setPlainText(joinedLines(lines));
}

// Chooses the form for a whole new text. Fewer than ListFormFromLines lines go into the document;
// from that number on they stay in a vector that this class paints itself, and the document is
// left empty. Cursor, scroll and selection start anew in either case.
void LineListView::takeLines(std::vector<std::string>&& lines) {
    if (lines.size() < ListFormFromLines) {
        setDocumentLines(lines);
        return;
    }
    {
        // The document is emptied; the view tells of the change once, as for a new text.
        const QSignalBlocker blocker(this);
        setPlainText(QString());
    }
    // Must be tested before the next line moves the lines away.
    listAsGiven = allPrintableAscii(lines);
    listLines = std::make_shared<std::vector<std::string>>(std::move(lines));
    listTop = 0;
    listLeft = 0;
    listCursorRow = 0;
    listCursorColumn = 0;
    // -1 means that nothing is selected.
    listAnchorColumn = -1;
    // The widest line is learned as lines are measured for the scroll range or painted, never by
    // going through the whole list.
    listWidestPx = 0;
    listPressed = false;
    if (listAsGiven && hasFocus())
        caretBlink.start(QGuiApplication::styleHints()->cursorFlashTime() / 2, this);
    // A view on screen needs the document at once; a hidden one waits for settleList.
    // buildDocument blocks the view's signals, so the change is announced here.
    if (!listAsGiven && isVisible()) {
        buildDocument();
        emit textChanged();
        return;
    }
    updateLineNumberAreaWidth();
    updateListScrollBars();
    viewport()->update();
    if (lineNumberArea)
        lineNumberArea->update();
    emit textChanged();
}

// Turns the list form into the document form, and does nothing when the view is already there. It
// is const because plain reads can cause it through settleList. Text, cursor, selected word and
// scroll are carried over. The way back to a list goes through takeLines only.
void LineListView::buildDocument() const {
    if (!listLines)
        return;
    auto* self = const_cast<LineListView*>(this);
    const bool busy = isVisible();
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // listLines must be null before the document is filled: scrollContentsBy and the other
    // overrides look at it to decide whether the base class does the work. The local pointer keeps
    // the lines alive meanwhile.
    const std::shared_ptr<std::vector<std::string>> lines = std::move(listLines);
    listLines.reset();
    self->caretBlink.stop();
    {
        // Nothing a reader sees changes: the same lines, the same cursor line and scroll.
        const QSignalBlocker blocker(self);
        self->setPlainText(joinedLines(*lines));
        // One byte is one character here, so the list's columns are also document positions within
        // the line. Other lines were never shown or moved in as a list, and their cursor stays at
        // the start.
        if (listAsGiven) {
            QTextCursor cursor(document()->findBlockByNumber(listCursorRow));
            const int start = cursor.position();
            // The anchor is placed first and the cursor then moved away from it. For a line
            // starting at position 120 with anchor 4 and cursor 9, the selection runs from 124 to
            // 129.
            if (listAnchorColumn >= 0)
                cursor.setPosition(start + listAnchorColumn);
            cursor.setPosition(start + listCursorColumn,
                               listAnchorColumn >= 0 ? QTextCursor::KeepAnchor
                                                     : QTextCursor::MoveAnchor);
            self->setTextCursor(cursor);
            // Set after the cursor, so that the list's scroll has the last word. Without wrapping
            // a block is one line, and the vertical bar counts the same rows as listTop.
            verticalScrollBar()->setValue(listTop);
            horizontalScrollBar()->setValue(listLeft);
        }
    }
    // blockCountChanged and updateRequest were blocked above, so the margin and its numbers are
    // brought up to date by hand.
    self->updateLineNumberAreaWidth();
    viewport()->update();
    if (lineNumberArea)
        lineNumberArea->update();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
}

// ---- the list form's geometry and painting ------------------------------------------------

qreal LineListView::listLineHeight() const {
    // A line of the document's layout, its leading included, rounded up as the layout does.
    const QFontMetricsF metrics(font());
    // Ascent 10.2, descent 3.1 and no leading give 13.3, rounded up to 14. A negative leading
    // counts as 0.
    return std::ceil(metrics.ascent() + metrics.descent() + std::max<qreal>(0, metrics.leading()));
}

qreal LineListView::listLineWidth(const std::string& line) const {
    // The width the document's layout gives the line, with its margins.
    QTextLayout layout(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())),
                       font());
    layout.beginLayout();
    QTextLine text = layout.createLine();
    layout.endLayout();
    return text.naturalTextWidth() + 2 * document()->documentMargin();
}

qreal LineListView::listTopY() const {
    // The document's top margin shows above its first line only.
    return listTop == 0 ? document()->documentMargin() : 0;
}

int LineListView::listLineAt(int y) const {
    // Rounding down matters above the first line: with a margin of 4 and a height of 14, y = 2
    // gives row -1, which the clamp turns into 0. Scrolled to row 100, y = 30 gives 100 + 2 = 102.
    // A point below the last line gives the last line.
    const int line = listTop + static_cast<int>(std::floor((y - listTopY()) / listLineHeight()));
    return std::clamp(line, 0, std::max(0, static_cast<int>(listLines->size()) - 1));
}

// The x of the gap before a column, in viewport coordinates, so it is negative when scrolled out
// to the left. A column past the end of the line gives the line's end.
qreal LineListView::listColumnX(int line, int column) const {
    const std::string& text = (*listLines)[static_cast<std::size_t>(line)];
    const QString before = QString::fromLatin1(text.data(), std::min<int>(column, text.size()));
    return document()->documentMargin() - listLeft
        + QFontMetricsF(font()).horizontalAdvance(before);
}

int LineListView::listColumnAt(int line, int x) const {
    // The nearest gap between two characters, as a click in the document puts the cursor.
    const std::string& text = (*listLines)[static_cast<std::size_t>(line)];
    int column = 0;
    qreal best = std::abs(listColumnX(line, 0) - x);
    // x grows with the column, so the distance shrinks until the nearest gap and the search can
    // stop there. With gaps at 4, 12, 20 and 28 and a click at 21, the distances are 17, 9, 1 and
    // 7, giving column 2. A tie keeps the left gap.
    for (int c = 1; c <= static_cast<int>(text.size()); ++c) {
        const qreal distance = std::abs(listColumnX(line, c) - x);
        if (distance >= best)
            break;
        best = distance;
        column = c;
    }
    return column;
}

// Works out both ranges from the lines, then reads listTop and listLeft back from the bars, which
// may have limited them. It must run after anything that changes the lines, the viewport's size or
// the font.
void LineListView::updateListScrollBars() {
    if (!listLines || !listAsGiven)
        return;
    const int count = static_cast<int>(listLines->size());
    const qreal height = listLineHeight();
    const qreal margin = document()->documentMargin();
    int maximum = 0;
    int pageStep = 0;
    if (isVisible()) {
        // The lines that fit whole from the bottom up, as the document's layout counts them.
        // The layout lays these lines out, and so widens its range by them.
        const qreal visible = viewport()->rect().height() - margin - 1;
        qreal y = 0;
        int fit = 0;
        for (int i = count - 1; i >= 0; --i) {
            listWidestPx
                = std::max(listWidestPx, listLineWidth((*listLines)[static_cast<std::size_t>(i)]));
            // The bottom margin is counted with the last line. With 1000 lines of height 14, a
            // margin of 4 and a viewport of 300, visible is 295; 18 + 19 * 14 = 284 fits and one
            // more line does not. So fit is 20 and the maximum is 980.
            y += i == count - 1 ? height + margin : height;
            if (y > visible)
                break;
            ++fit;
        }
        maximum = std::max(0, count - fit);
        pageStep = fit;
    } else {
        // While hidden, every row may become the top one, so a scroll position survives until
        // showEvent works out the real range.
        maximum = std::max(0, count - 1);
        const int spacing = fontMetrics().lineSpacing();
        pageStep = spacing != 0 ? viewport()->height() / spacing : 0;
    }
    // Setting a range can change a bar's value at once. The flag keeps scrollContentsBy from
    // storing such a value in listTop before all is set. The old value is put back because calls
    // can be nested.
    const bool keeping = keepingScroll;
    keepingScroll = true;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, maximum);
    vertical->setPageStep(pageStep);
    vertical->setValue(std::min(listTop, maximum));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, static_cast<int>(listWidestPx) - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setValue(std::min(listLeft, horizontal->maximum()));
    keepingScroll = keeping;
    listTop = vertical->value();
    listLeft = horizontal->value();
}

// Runs a step of the base class that may set the scroll bars for its own, empty document. The
// changes are ignored while the step runs, and the list's ranges and position are then set again.
// Without this a resize could throw the list back to its top.
template <typename Step> void LineListView::keepingListScroll(Step step) {
    if (!listLines || !listAsGiven) {
        step();
        return;
    }
    const bool keeping = keepingScroll;
    keepingScroll = true;
    step();
    keepingScroll = keeping;
    updateListScrollBars();
}

void LineListView::scrollContentsBy(int dx, int dy) {
    if (!listLines) {
        QPlainTextEdit::scrollContentsBy(dx, dy);
        return;
    }
    // The bars are being set by this class or the base class, not scrolled by the user.
    if (keepingScroll)
        return;
    // The bars hold the position and the list follows them, so code that wants to scroll the list
    // sets a bar's value and lets this method update listTop.
    listTop = verticalScrollBar()->value();
    listLeft = horizontalScrollBar()->value();
    viewport()->update();
    if (lineNumberArea)
        lineNumberArea->update();
}

void LineListView::paintEvent(QPaintEvent* event) {
    settleList();
    if (!listLines) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.setClipRect(area);
    painter.setPen(palette().text().color());
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const qreal height = listLineHeight();
    const qreal margin = document()->documentMargin();
    const int count = static_cast<int>(listLines->size());
    qreal top = listTopY();
    qreal widest = listWidestPx;
    // Goes through all rows in the viewport, not just those in the area to repaint, because the
    // width of each visible row counts towards the horizontal range.
    for (int i = listTop; i < count && top <= viewport()->height(); ++i, top += height) {
        const std::string& line = (*listLines)[static_cast<std::size_t>(i)];
        const QString text = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
        widest = std::max(widest, listLineWidth(line));
        if (top + height < area.top() || top > area.bottom())
            continue;
        // A selection lies within the cursor's row only; one over several lines is left to the
        // document.
        if (i == listCursorRow && listAnchorColumn >= 0) {
            // The selected word, laid out and drawn as the document draws a selection.
            QTextLayout layout(text, font());
            layout.beginLayout();
            QTextLine laid = layout.createLine();
            laid.setLeadingIncluded(true);
            laid.setPosition(QPointF(margin, 0));
            layout.endLayout();
            const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
            QTextLayout::FormatRange selection;
            // The anchor can lie on either side of the cursor.
            selection.start = std::min(listAnchorColumn, listCursorColumn);
            selection.length = std::abs(listCursorColumn - listAnchorColumn);
            selection.format.setBackground(palette().brush(group, QPalette::Highlight));
            selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
            // The margin is already in the line's own position, so only the scroll is taken off
            // here, unlike in drawText below.
            layout.draw(&painter, QPointF(-listLeft, top), {selection}, area);
        } else {
            // drawText wants the baseline, which lies one ascent below the row's top.
            painter.drawText(QPointF(margin - listLeft, top + metrics.ascent()), text);
        }
        if (i == listCursorRow && caretShown && hasFocus())
            painter.fillRect(QRectF(listColumnX(i, listCursorColumn), top, cursorWidth(),
                                    metrics.ascent() + metrics.descent()),
                             painter.pen().brush());
    }
    // Only a new widest line sets the bars again, so an ordinary repaint leaves them alone.
    if (widest > listWidestPx) {
        // Wider lines come into view: the horizontal range grows, as the document's does.
        listWidestPx = widest;
        updateListScrollBars();
    }
}

// Every cursor move in list form comes through here. Callers may pass values out of range, such as
// row -1 or column INT_MAX, which are limited to the nearest valid one. The selection is dropped,
// and the row is scrolled into view. The column is not remembered: moving from column 40 to a line
// of 10 characters leaves it at 10.
void LineListView::moveListCursor(int line, int column) {
    const int count = static_cast<int>(listLines->size());
    if (count == 0)
        return;
    line = std::clamp(line, 0, count - 1);
    column = std::clamp(column, 0,
                        static_cast<int>((*listLines)[static_cast<std::size_t>(line)].size()));
    const bool moved = line != listCursorRow || column != listCursorColumn;
    listAnchorColumn = -1;
    listCursorRow = line;
    listCursorColumn = column;
    // The caret is shown and its timer restarted, so that it does not vanish just after a move.
    caretShown = true;
    if (hasFocus())
        caretBlink.start(QGuiApplication::styleHints()->cursorFlashTime() / 2, this);
    ensureListCursorVisible();
    viewport()->update();
    // Emitted last, when row, column and scroll agree, since a receiver may read the cursor line
    // at once.
    if (moved)
        emit cursorPositionChanged();
}

void LineListView::selectListWord() {
    // The document's own word rule, asked of a document of the one line.
    const std::string& line = (*listLines)[static_cast<std::size_t>(listCursorRow)];
    QTextDocument one(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    QTextCursor word(&one);
    word.setPosition(listCursorColumn);
    word.select(QTextCursor::WordUnderCursor);
    if (!word.hasSelection())
        return;
    // The move clears the anchor, so the anchor is set after it. A word in columns 4 to 9 gives
    // anchor 4 and cursor 9.
    moveListCursor(listCursorRow, word.position());
    listAnchorColumn = word.anchor();
    viewport()->update();
}

QString LineListView::listSelectedText() const {
    if (!listLines || listAnchorColumn < 0)
        return {};
    const std::string& line = (*listLines)[static_cast<std::size_t>(listCursorRow)];
    const int from = std::min(listAnchorColumn, listCursorColumn);
    return QString::fromLatin1(line.data() + from, std::abs(listCursorColumn - listAnchorColumn));
}

void LineListView::ensureListCursorVisible() {
    const qreal height = listLineHeight();
    // At least one row, so that a very low viewport still scrolls to the cursor. With 21 whole
    // rows and listTop 20, moving to row 50 sets the top to 50 - 21 + 1 = 30, which makes row 50
    // the last whole one.
    const int whole = std::max(
        1, static_cast<int>((viewport()->height() - document()->documentMargin()) / height));
    QScrollBar* vertical = verticalScrollBar();
    if (listCursorRow < listTop)
        vertical->setValue(listCursorRow);
    else if (listCursorRow >= listTop + whole)
        vertical->setValue(listCursorRow - whole + 1);
    const qreal x = listColumnX(listCursorRow, listCursorColumn);
    QScrollBar* horizontal = horizontalScrollBar();
    // Scrolls just far enough to bring the caret in. An x of -7.5 scrolls back by 8; an x of 650
    // in a viewport of 600 scrolls on by 51, to the last pixel column.
    if (x < 0)
        horizontal->setValue(horizontal->value() + static_cast<int>(std::floor(x)));
    else if (x >= viewport()->width())
        horizontal->setValue(horizontal->value() + static_cast<int>(x) - viewport()->width() + 1);
}

// ---- events ------------------------------------------------------------------------------

void LineListView::showEvent(QShowEvent* event) {
    // Lines that the list cannot show go into the document before the first paint. For the others,
    // the step below replaces the rough ranges of a hidden view with the real ones.
    settleList();
    keepingListScroll([&] { QPlainTextEdit::showEvent(event); });
}

void LineListView::resizeEvent(QResizeEvent* event) {
    keepingListScroll([&] { QPlainTextEdit::resizeEvent(event); });
    // The number area lies in the margin beside the viewport, where no layout places it, so it
    // must follow each resize.
    if (lineNumberArea) {
        const QRect area = contentsRect();
        lineNumberArea->setGeometry(area.left(), area.top(), lineNumberAreaWidth(), area.height());
    }
}

void LineListView::changeEvent(QEvent* event) {
    // A new font changes the row height, and the list's ranges are worked out again after the base
    // class has handled it.
    keepingListScroll([&] { QPlainTextEdit::changeEvent(event); });
}

void LineListView::keyPressEvent(QKeyEvent* event) {
    settleList();
    if (listLines && isListNavigation(event)) {
        // At least 1, so that the page keys still move when the page step is 0.
        const int page = std::max(1, verticalScrollBar()->pageStep());
        const bool withControl = event->modifiers() & Qt::ControlModifier;
        const int last = static_cast<int>(listLines->size()) - 1;
        const int length
            = static_cast<int>((*listLines)[static_cast<std::size_t>(listCursorRow)].size());
        switch (event->key()) {
        case Qt::Key_Up:
            moveListCursor(listCursorRow - 1, listCursorColumn);
            break;
        case Qt::Key_Down:
            moveListCursor(listCursorRow + 1, listCursorColumn);
            break;
        case Qt::Key_Left:
            if (listCursorColumn > 0)
                moveListCursor(listCursorRow, listCursorColumn - 1);
            else if (listCursorRow > 0)
                moveListCursor(listCursorRow - 1, INT_MAX);
            break;
        case Qt::Key_Right:
            if (listCursorColumn < length)
                moveListCursor(listCursorRow, listCursorColumn + 1);
            else if (listCursorRow < last)
                moveListCursor(listCursorRow + 1, 0);
            break;
        case Qt::Key_PageUp:
            // Scrolling before moving keeps the cursor at the same height in the window: top 40
            // and cursor 45 become 60 and 65 with a page of 20. The cursor move alone would scroll
            // only as far as needed.
            verticalScrollBar()->setValue(listTop - page);
            moveListCursor(listCursorRow - page, listCursorColumn);
            break;
        case Qt::Key_PageDown:
            verticalScrollBar()->setValue(listTop + page);
            moveListCursor(listCursorRow + page, listCursorColumn);
            break;
        case Qt::Key_Home:
            moveListCursor(withControl ? 0 : listCursorRow, 0);
            break;
        case Qt::Key_End:
            moveListCursor(withControl ? last : listCursorRow, INT_MAX);
            break;
        default:
            break;
        }
        event->accept();
        return;
    }
    if (listLines && event->matches(QKeySequence::Copy)) {
        // The double-clicked word, if any: the list holds no other selection.
        if (listAnchorColumn >= 0)
            QGuiApplication::clipboard()->setText(listSelectedText());
        // Accepted even with nothing selected; the clipboard then keeps what it had.
        event->accept();
        return;
    }
    // The document takes over with the same cursor and selection, so the base class applies this
    // very key where the user sees the caret. Other keys leave the list form in place.
    if (listLines && needsDocument(event))
        buildDocument();
    QPlainTextEdit::keyPressEvent(event);
}

void LineListView::inputMethodEvent(QInputMethodEvent* event) {
    // An event without text, neither committed nor being composed, changes nothing and need not
    // cost the list form.
    if (!event->commitString().isEmpty() || !event->preeditString().isEmpty())
        buildDocument();
    QPlainTextEdit::inputMethodEvent(event);
}

void LineListView::moveListCursorTo(QPoint at) {
    const int line = listLineAt(at.y());
    moveListCursor(line, listColumnAt(line, at.x()));
}

void LineListView::mousePressEvent(QMouseEvent* event) {
    settleList();
    if (listLines) {
        if (event->button() == Qt::LeftButton) {
            const QPoint at = event->position().toPoint();
            // The cursor moves before clicked() is emitted, so a receiver reads the line that was
            // clicked. In document form the base class's handler comes first for the same reason.
            moveListCursorTo(at);
            listPressPos = at;
            listPressed = true;
            emit clicked();
        }
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void LineListView::mouseMoveEvent(QMouseEvent* event) {
    if (listLines) {
        // A small shake of the hand during a click stays a click and keeps the list form.
        if (!listPressed || !(event->buttons() & Qt::LeftButton)
            || (event->position().toPoint() - listPressPos).manhattanLength()
                < QApplication::startDragDistance())
            return;
        // A selection by the mouse: the document takes over, pressed where the list was.
        buildDocument();
        listPressed = false;
        // The base class never saw the real press, so it gets one at the old point and starts its
        // selection there. The scroll was carried over, so that point is still over the same
        // character. Calling the base class directly keeps clicked() from being emitted twice.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(listPressPos),
                          viewport()->mapToGlobal(QPointF(listPressPos)), Qt::LeftButton,
                          Qt::LeftButton, event->modifiers());
        QPlainTextEdit::mousePressEvent(&press);
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

void LineListView::mouseReleaseEvent(QMouseEvent* event) {
    if (listLines) {
        // Once a drag has turned the list into a document, the release goes to the base class
        // below, which ends the selection it began.
        listPressed = false;
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

void LineListView::mouseDoubleClickEvent(QMouseEvent* event) {
    settleList();
    if (listLines) {
        if (event->button() == Qt::LeftButton) {
            // The move drops any old selection, so the word is selected after it, and both are
            // done before doubleClicked() is emitted.
            moveListCursorTo(event->position().toPoint());
            selectListWord();
            emit doubleClicked();
        }
        event->accept();
        return;
    }
    // The base class first puts the text cursor on the line that was double-clicked.
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void LineListView::contextMenuEvent(QContextMenuEvent* event) {
    // The standard menu's actions work on the document.
    buildDocument();
    QPlainTextEdit::contextMenuEvent(event);
}

void LineListView::dragEnterEvent(QDragEnterEvent* event) {
    // Done when the drag enters, so that the base class already has the real lines while the
    // pointer moves over them. At the drop the call then normally finds nothing to do.
    buildDocument();
    QPlainTextEdit::dragEnterEvent(event);
}

void LineListView::dropEvent(QDropEvent* event) {
    buildDocument();
    QPlainTextEdit::dropEvent(event);
}

void LineListView::insertFromMimeData(const QMimeData* source) {
    buildDocument();
    QPlainTextEdit::insertFromMimeData(source);
}

void LineListView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (listLines) {
        // The caret starts visible, and the timer then turns it on and off for half the flash time
        // each.
        caretShown = true;
        caretBlink.start(QGuiApplication::styleHints()->cursorFlashTime() / 2, this);
        viewport()->update();
    }
}

void LineListView::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    caretBlink.stop();
    caretShown = false;
    if (listLines)
        viewport()->update();
}

void LineListView::timerEvent(QTimerEvent* event) {
    // The base class has timers of its own, which must still reach it.
    if (event->timerId() != caretBlink.timerId()) {
        QPlainTextEdit::timerEvent(event);
        return;
    }
    // The list may have become a document since the timer was started; the base class draws its
    // own caret there.
    if (!listLines) {
        caretBlink.stop();
        return;
    }
    caretShown = !caretShown;
    viewport()->update();
}

// ---- the line numbers ----------------------------------------------------------------------

void LineListView::setLineNumbersShown(bool shown) {
    // The pointer itself records whether the numbers are shown. Returning here keeps a repeated
    // call from connecting the signals twice.
    if (shown == (lineNumberArea != nullptr))
        return;
    if (shown) {
        lineNumberArea = new LineNumberArea(this);
        connect(this, &QPlainTextEdit::blockCountChanged, this,
                &LineListView::updateLineNumberAreaWidth);
        connect(this, &QPlainTextEdit::updateRequest, this, &LineListView::updateLineNumberArea);
        lineNumberArea->show();
    } else {
        // Disconnected before the area is deleted, because updateLineNumberArea uses the pointer
        // without testing it. The pointer is null before the last call below, which then sets the
        // margin to 0.
        disconnect(this, &QPlainTextEdit::blockCountChanged, this,
                   &LineListView::updateLineNumberAreaWidth);
        disconnect(this, &QPlainTextEdit::updateRequest, this, &LineListView::updateLineNumberArea);
        delete lineNumberArea;
        lineNumberArea = nullptr;
    }
    updateLineNumberAreaWidth();
}

int LineListView::lineNumberAreaWidth() const {
    if (!lineNumberArea)
        return 0;
    int digits = 1;
    const int count = listLines ? static_cast<int>(listLines->size()) : blockCount();
    // One digit for each division by ten: 1234, 123, 12, 1 gives four. With digits 8 pixels wide,
    // the area is 2 * 4 + 4 * 8 = 40 pixels.
    for (int largest = qMax(1, count); largest >= 10; largest /= 10)
        ++digits;
    return 2 * LineNumberPaddingPx + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void LineListView::lineNumberAreaPaintEvent(QPaintEvent* event) {
    QPainter painter(lineNumberArea);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());
    const int width = lineNumberArea->width() - LineNumberPaddingPx;

    if (listLines) {
        const qreal height = listLineHeight();
        const int count = static_cast<int>(listLines->size());
        // Starts from the same top and adds the same height as paintEvent, so each number stays
        // beside its line.
        qreal top = listTopY();
        for (int i = listTop; i < count && qRound(top) <= event->rect().bottom();
             ++i, top += height) {
            if (qRound(top) + qRound(height) >= event->rect().top())
                painter.drawText(0, qRound(top), width, fontMetrics().height(), Qt::AlignRight,
                                 QString::number(i + 1));
        }
        return;
    }
    QTextBlock block = firstVisibleBlock();
    // The block's place is turned from document into viewport coordinates once; after that each
    // block starts where the one before it ended.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, width, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

void LineListView::updateLineNumberAreaWidth() {
    // Changing the margin resizes the viewport, so the list's scroll is kept across it. The result
    // is the same width that the area itself is given below.
    keepingListScroll([&] { setViewportMargins(lineNumberAreaWidth(), 0, 0, 0); });
    if (lineNumberArea) {
        const QRect area = contentsRect();
        lineNumberArea->setGeometry(area.left(), area.top(), lineNumberAreaWidth(), area.height());
    }
}

void LineListView::updateLineNumberArea(const QRect& rect, int dy) {
    // In list form the numbers are repainted by the list's own code when it scrolls or gets new
    // lines.
    if (listLines)
        return;
    if (dy != 0)
        lineNumberArea->scroll(0, dy);
    else
        lineNumberArea->update(0, rect.y(), lineNumberArea->width(), rect.height());
    // An update of the whole viewport can mean a new font, so the width is worked out again.
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth();
}
