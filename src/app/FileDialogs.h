// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs the program opens. Each goes through a replaceable function, so tests can
// answer with a path of their choosing instead of blocking in a modal dialog.
#pragma once

#include <functional>

#include <QString>

class QWidget;

class FileDialogs {
public:
    /// Asks where to save a file.
    ///
    /// @param[in] parent the window the dialog belongs to.
    /// @param[in] caption the dialog's title.
    /// @param[in] suggestedPath the file name (and folder) offered at first.
    /// @param[in] filter the file types offered, e.g. "CSV-filer (*.csv)".
    /// @param[in] suffix added to a name typed without one, e.g. "csv".
    /// @return the chosen path; empty text when the user cancelled.
    using SaveFileNameDialog = std::function<QString(QWidget* parent, const QString& caption,
                                                     const QString& suggestedPath,
                                                     const QString& filter, const QString& suffix)>;

    [[nodiscard]] static QString saveFileName(QWidget* parent, const QString& caption,
                                              const QString& suggestedPath, const QString& filter,
                                              const QString& suffix);

    /// Replaces the dialog; an empty function restores the standard one.
    static void setSaveFileNameDialog(SaveFileNameDialog dialog);
};
