// SPDX-License-Identifier: GPL-3.0-or-later
// The modal message boxes the program shows: the fetch failure box, the save failure box and
// the general error report. Each goes through a replaceable function, so tests can record what
// would be shown instead of blocking in a modal loop.
#pragma once

#include <functional>

#include <QString>

class QWidget;

class UserMessages {
public:
    /// The user's answer to the general error report.
    enum class Choice { Ignore, Abort };

    using FetchFailureBox = std::function<void(QWidget* parent, const QString& text)>;
    using SaveFailureBox = std::function<void(QWidget* parent, const QString& text)>;
    using ErrorReportBox = std::function<Choice(const QString& caption, const QString& text)>;
    using ProgramEnd = std::function<void(int exitStatus)>;

    /// A modal error box with the single button OK.
    static void showFetchFailure(QWidget* parent, const QString& text);
    /// A modal error box with the single button OK, for a file that could not be written.
    static void showSaveFailure(QWidget* parent, const QString& text);
    /// A modal error box with the buttons OK (Ignore) and Abort.
    static Choice showErrorReport(const QString& caption, const QString& text);
    /// Ends the program at once with the given exit status.
    static void endProgram(int exitStatus);

    /// Replaces a box or the program end; an empty function restores the standard one.
    static void setFetchFailureBox(FetchFailureBox box);
    static void setSaveFailureBox(SaveFailureBox box);
    static void setErrorReportBox(ErrorReportBox box);
    static void setProgramEnd(ProgramEnd end);
};
