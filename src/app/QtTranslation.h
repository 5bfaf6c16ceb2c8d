// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the edit boxes' context menus, the standard dialogs' buttons and labels) in
// the program's language. Vindrosk speaks Norwegian whatever the user's locale, so Qt's texts
// are Norwegian too, never a mixture: Bokmål where Qt's translation in it is installed, else
// Nynorsk, which Debian ships (qt6-translations-l10n holds qtbase_nn.qm and no Bokmål file).
#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;
class QTranslator;

/// Loads Qt's translation from a folder and installs it in the application.
/// @param[in,out] application the application that owns the translator from then on.
/// @param[in] folder where Qt's .qm files lie; Qt's own translations folder by default.
/// @return the installed translator, or nullptr when the folder holds no Norwegian file
///   (Qt's texts then stay English).
QTranslator* InstallQtTranslation(QCoreApplication& application,
                                  const QString& folder
                                  = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
