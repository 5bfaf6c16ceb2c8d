// A multi-line text view used as an editable list of lines: the fetched page, the spot rows
// and the analysis list of the main window. Lines are never wrapped, so a line of the list is
// a line on the screen. Bulk changes go to the document in one piece, so filling the view
// with tens of thousands of lines stays quick.
#pragma once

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

    /// Shows or hides the margin that numbers every line from 1.
    void setLineNumbersShown(bool shown);
    [[nodiscard]] int lineNumberAreaWidth() const;
    void lineNumberAreaPaintEvent(QPaintEvent* event);

signals:
    void clicked();
    void doubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateLineNumberAreaWidth();
    void updateLineNumberArea(const QRect& rect, int dy);

    LineNumberArea* lineNumberArea = nullptr;
};
