// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileDialogs.h"

#include <utility>

#include <QFileDialog>

namespace {

// Made on first use and empty until a replacement is set; empty means the standard dialog. It is
// one shared object for the whole program, with no lock around it.
FileDialogs::SaveFileNameDialog& saveFileNameDialog() {
    static FileDialogs::SaveFileNameDialog dialog;
    return dialog;
}

} // namespace

QString FileDialogs::saveFileName(QWidget* parent, const QString& caption,
                                  const QString& suggestedPath, const QString& filter,
                                  const QString& suffix) {
    if (saveFileNameDialog())
        return saveFileNameDialog()(parent, caption, suggestedPath, filter, suffix);
    QFileDialog dialog(parent, caption, suggestedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    // The suffix has already been added to the name read here. Cancelling and an empty selection
    // give the same answer, an empty text, so callers need one test only.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void FileDialogs::setSaveFileNameDialog(SaveFileNameDialog dialog) {
    saveFileNameDialog() = std::move(dialog);
}
