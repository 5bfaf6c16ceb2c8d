// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line text view used as an editable list of lines: the fetched page, the spot rows
// and the analysis list of the main window. Lines are never wrapped, so a line of the list is
// a line on the screen.
//
// A large list (ListFormFromLines lines or more) is kept as a list of lines rather than as a
// text document, which costs some 3 µs a line to build: the view paints the lines it shows
// from the list, in the same font, margins and line numbers as the document would, and every
// read comes from the list. Clicking, double-clicking and moving the cursor line with the
// keys work on the list. The first edit (typing, paste, cut, a drop, an input method), a
// selection, or a caller that needs the document itself (buildDocument) turns the list into
// the document once, and from then on the view is an ordinary QPlainTextEdit.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QBasicTimer>
#include <QPlainTextEdit>

class LineNumberArea;

class LineListView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit LineListView(QWidget* parent = nullptr);

    /// Number of lines; 0 for an empty view.
    [[nodiscard]] int lineCount() const;
    /// Text of line i (from 0) as UTF-8; empty text outside 0..lineCount()-1.
    [[nodiscard]] std::string lineText(int i) const;
    /// All lines, in order, as UTF-8.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// All lines, as lines() gives them, without a copy while the view holds a list; the
    /// lines handed out stay as they are when the view changes afterwards.
    [[nodiscard]] std::shared_ptr<const std::vector<std::string>> sharedLines() const;
    /// Text of the line that holds the text cursor; empty text for an empty view.
    [[nodiscard]] std::string cursorLineText() const;
    /// Number (from 0) of the line that holds the text cursor.
    [[nodiscard]] int cursorLine() const;
    /// Puts the text cursor at the start of line i (from 0) and scrolls it into view; a line
    /// outside 0..lineCount()-1 changes nothing.
    void setCursorLine(int i);

    void appendLine(std::string_view line);
    /// Appends the lines after the last one, in one change.
    void appendLines(const std::vector<std::string>& lines);
    void appendLines(std::vector<std::string>&& lines);
    void clearLines();
    /// Replaces every line by the lines of a page body, split at CR LF, LF and CR.
    void replaceLines(std::string_view buffer);
    /// Replaces every line by the given ones, in one change.
    void setLines(const std::vector<std::string>& lines);
    void setLines(std::vector<std::string>&& lines);

    /// The least number of lines kept as a list. Only lines of printable ASCII, which the
    /// document would hold as they are, are read and painted from the list itself; a large
    /// list with other lines waits as a list until the first read, paint or change and is
    /// then handed to the document, so every read gives what the document gives.
    static constexpr std::size_t ListFormFromLines = 10000;
    /// Whether the view holds its lines as a list, not (yet) in its document.
    [[nodiscard]] bool holdsList() const { return listLines != nullptr; }
    /// Hands a list the view holds to its document (with a busy cursor), the text cursor on
    /// the same line and the same scroll position; for code that goes to document(),
    /// textCursor() or the standard context menu itself. Does nothing without a list.
    void buildDocument() const;

    /// Shows or hides the margin that numbers every line from 1.
    void setLineNumbersShown(bool shown);
    [[nodiscard]] int lineNumberAreaWidth() const;
    void lineNumberAreaPaintEvent(QPaintEvent* event);

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void updateLineNumberAreaWidth();
    void updateLineNumberArea(const QRect& rect, int dy);
    void setDocumentLines(const std::vector<std::string>& lines);
    // Takes the lines as a list (large) or into the document.
    void takeLines(std::vector<std::string>&& lines);
    // A list of lines the document would not hold as they are goes to the document before
    // anything reads or shows it (logically const: the view holds them either way).
    void settleList() const;

    // The list form's geometry: the height of a line, the top of the first line shown, the
    // lines that fit, and the scroll bars' ranges as the document would give them.
    [[nodiscard]] qreal listLineHeight() const;
    [[nodiscard]] qreal listLineWidth(const std::string& line) const;
    [[nodiscard]] qreal listTopY() const;
    [[nodiscard]] int listLineAt(int y) const;
    [[nodiscard]] int listColumnAt(int line, int x) const;
    [[nodiscard]] qreal listColumnX(int line, int column) const;
    void updateListScrollBars();
    void moveListCursor(int line, int column);
    // Puts the cursor where a click at this point of the viewport puts it.
    void moveListCursorTo(QPoint at);
    // Selects the word at the cursor, as a double-click in the document does.
    void selectListWord();
    [[nodiscard]] QString listSelectedText() const;
    void ensureListCursorVisible();
    // Runs a step of the base class that sets the scroll bars from the (empty) document, and
    // puts the list's ranges and position back.
    template <typename Step> void keepingListScroll(Step step);

    LineNumberArea* lineNumberArea = nullptr;
    // The list form: the lines, when the view holds them as a list; null otherwise.
    mutable std::shared_ptr<std::vector<std::string>> listLines;
    // Every line of the list is printable ASCII: the document would hold them as they are.
    bool listAsGiven = false;
    int listTop = 0; // first line shown
    int listLeft = 0; // horizontal scroll (pixels)
    int listCursorRow = 0;
    int listCursorColumn = 0; // in characters (bytes: the list is ASCII)
    // The other end of a selection within the cursor line (the double-clicked word); -1 for
    // none.
    int listAnchorColumn = -1;
    // The widest line painted so far (pixels, margins included), as the document's layout
    // widens its scroll range as it lays out the lines it shows.
    qreal listWidestPx = 0;
    bool keepingScroll = false;
    QPoint listPressPos;
    bool listPressed = false;
    QBasicTimer caretBlink;
    bool caretShown = false;
};
