// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line text view used as an editable list of lines: the fetched page, the spot rows
// and the analysis list of the main window. Lines are never wrapped, so a line of the list is
// a line on the screen. Bulk changes go to the document in one piece, so filling the view
// with tens of thousands of lines stays quick.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    /// Text of the line that holds the text cursor; empty text for an empty view.
    [[nodiscard]] std::string cursorLineText() const;

    void appendLine(std::string_view line);
    /// Appends the lines after the last one, in one change of the document.
    void appendLines(const std::vector<std::string>& lines);
    void clearLines();
    /// Replaces every line by the lines of a page body, split at CR LF, LF and CR.
    void replaceLines(std::string_view buffer);
    /// Replaces every line by the given ones, in one change of the document.
    void setLines(const std::vector<std::string>& lines);

    /// Whether lines set while the view is hidden wait aside until something needs them (a view
    /// the program keeps hidden, SynEdit1): the text document is built from them at the first
    /// read through this class, the first show, or the next change, and every read gives what
    /// it gives without. Only a large list (DeferredFromLines lines or more) waits. While every
    /// line waiting is printable ASCII, which the document keeps as it is, the line count and
    /// the lines are read from the list itself, and the document is not built for them. Off
    /// by default. Code that goes to the document itself must call cursorLineText (or show the
    /// view) first.
    void setDeferredWhileHidden(bool deferred);
    /// The least number of lines that waits aside in a hidden view; a shorter list is cheap
    /// to hand to the document at once.
    static constexpr std::size_t DeferredFromLines = 10000;

    /// Shows or hides the margin that numbers every line from 1.
    void setLineNumbersShown(bool shown);
    [[nodiscard]] int lineNumberAreaWidth() const;
    void lineNumberAreaPaintEvent(QPaintEvent* event);

signals:
    void clicked();
    void doubleClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateLineNumberAreaWidth();
    void updateLineNumberArea(const QRect& rect, int dy);

    // Hands the lines waiting aside to the document (logically const: the view holds them
    // either way).
    void buildDeferred() const;

    LineNumberArea* lineNumberArea = nullptr;
    bool deferWhileHidden = false;
    // Lines set while hidden, not yet in the document (setDeferredWhileHidden).
    mutable std::optional<std::vector<std::string>> deferredLines;
    // Every line waiting aside is printable ASCII: the document would hold them as they are.
    bool deferredAsGiven = false;
};
