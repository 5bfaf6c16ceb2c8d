// SPDX-License-Identifier: GPL-3.0-or-later
// The program's language and Qt's own texts (the edit boxes' context menus, the standard
// dialogs' buttons and labels) in it, never a mixture. Vindrosk speaks Norwegian whatever the
// user's locale, so Qt's texts are Norwegian too: Bokmål where Qt's translation in it is
// installed, else Nynorsk, which Debian ships (qt6-translations-l10n holds qtbase_nn.qm and no
// Bokmål file). In English the windows' texts come from the program's English translation and
// Qt's own texts are its built-in English ones.
#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;
class QTranslator;

/// The languages the windows are shown in; Norwegian is the language of the sources.
enum class ProgramLanguage { Norwegian, English };

/// Loads Qt's translation from a folder and installs it in the application.
/// @param[in,out] application the application that owns the translator from then on.
/// @param[in] folder where Qt's .qm files lie; Qt's own translations folder by default.
/// @return the installed translator, or nullptr when the folder holds no Norwegian file
///   (Qt's texts then stay English).
QTranslator* InstallQtTranslation(QCoreApplication& application,
                                  const QString& folder
                                  = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

/// Installs the program's own translation, built into the program, for a language: for
/// Norwegian the plural forms of its %n texts (the sources hold one form), for English
/// every text.
/// @param[in,out] application the application that owns the translator from then on.
/// @return the installed translator, or nullptr when none could be loaded.
QTranslator* InstallProgramTranslation(QCoreApplication& application, ProgramLanguage language);
