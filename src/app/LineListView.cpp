// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LineListView.h"

#include "app/LineNumberArea.h"
#include "retrieval/PageLines.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTextBlock>

namespace {

// Space between the line numbers and the margin's edges (pixels).
constexpr int LineNumberPaddingPx = 4;

// "Courier New", or the font the system puts in its place when that resolves to a fixed
// pitch one (fontconfig maps it to a metric-compatible Courier); else the system's own.
QFont fixedPitchFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    if (!QFontDatabase::families().contains(font.family()) && !QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A line of printable ASCII (space to "~"): the document keeps it as it is, with no byte
// replaced and no line end inside.
bool isPrintableAscii(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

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

} // namespace

LineListView::LineListView(QWidget* parent) : QPlainTextEdit(parent) {
    setFont(fixedPitchFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void LineListView::setDeferredWhileHidden(bool deferred) {
    deferWhileHidden = deferred;
    if (!deferred)
        buildDeferred();
}

void LineListView::buildDeferred() const {
    if (!deferredLines)
        return;
    const std::vector<std::string> lines = std::move(*deferredLines);
    deferredLines.reset();
    const_cast<LineListView*>(this)->setPlainText(joinedLines(lines));
}

int LineListView::lineCount() const {
    if (deferredLines && deferredAsGiven)
        return static_cast<int>(deferredLines->size());
    buildDeferred();
    return document()->isEmpty() ? 0 : blockCount();
}

std::string LineListView::lineText(int i) const {
    if (deferredLines && deferredAsGiven)
        return i >= 0 && static_cast<std::size_t>(i) < deferredLines->size()
            ? (*deferredLines)[static_cast<std::size_t>(i)]
            : std::string();
    buildDeferred();
    if (i < 0 || i >= lineCount())
        return {};
    return document()->findBlockByNumber(i).text().toStdString();
}

std::vector<std::string> LineListView::lines() const {
    if (deferredLines && deferredAsGiven)
        return *deferredLines;
    buildDeferred();
    std::vector<std::string> result;
    if (document()->isEmpty())
        return result;
    result.reserve(static_cast<std::size_t>(blockCount()));
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        result.push_back(block.text().toStdString());
    return result;
}

std::string LineListView::cursorLineText() const {
    buildDeferred();
    return textCursor().block().text().toStdString();
}

void LineListView::appendLine(std::string_view line) {
    appendLines({std::string(line)});
}

void LineListView::appendLines(const std::vector<std::string>& lines) {
    if (lines.empty())
        return;
    buildDeferred();
    if (document()->isEmpty()) {
        setLines(lines);
        return;
    }
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n") + joinedLines(lines));
}

void LineListView::clearLines() {
    deferredLines.reset();
    clear();
}

void LineListView::replaceLines(std::string_view buffer) {
    setLines(SplitPageLines(buffer));
}

void LineListView::setLines(const std::vector<std::string>& lines) {
    if (deferWhileHidden && !isVisible() && lines.size() >= DeferredFromLines) {
        // A large list for a view nobody sees: the document (some 3 µs a line) is built
        // when something needs it, which for the program's hidden page view is never.
        clear();
        deferredLines = lines;
        deferredAsGiven = std::all_of(lines.begin(), lines.end(), isPrintableAscii);
        return;
    }
    deferredLines.reset();
    setPlainText(joinedLines(lines));
}

void LineListView::setLineNumbersShown(bool shown) {
    if (shown == (lineNumberArea != nullptr))
        return;
    if (shown) {
        lineNumberArea = new LineNumberArea(this);
        connect(this, &QPlainTextEdit::blockCountChanged, this,
                &LineListView::updateLineNumberAreaWidth);
        connect(this, &QPlainTextEdit::updateRequest, this, &LineListView::updateLineNumberArea);
        lineNumberArea->show();
    } else {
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
    for (int largest = qMax(1, blockCount()); largest >= 10; largest /= 10)
        ++digits;
    return 2 * LineNumberPaddingPx + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void LineListView::lineNumberAreaPaintEvent(QPaintEvent* event) {
    QPainter painter(lineNumberArea);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());

    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int width = lineNumberArea->width() - LineNumberPaddingPx;
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, width, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

void LineListView::showEvent(QShowEvent* event) {
    buildDeferred();
    QPlainTextEdit::showEvent(event);
}

void LineListView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    if (lineNumberArea) {
        const QRect area = contentsRect();
        lineNumberArea->setGeometry(area.left(), area.top(), lineNumberAreaWidth(), area.height());
    }
}

void LineListView::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void LineListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class first puts the text cursor on the line that was double-clicked.
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void LineListView::updateLineNumberAreaWidth() {
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
    if (lineNumberArea) {
        const QRect area = contentsRect();
        lineNumberArea->setGeometry(area.left(), area.top(), lineNumberAreaWidth(), area.height());
    }
}

void LineListView::updateLineNumberArea(const QRect& rect, int dy) {
    if (dy != 0)
        lineNumberArea->scroll(0, dy);
    else
        lineNumberArea->update(0, rect.y(), lineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth();
}
