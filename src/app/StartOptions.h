// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of the program, in the usual GNU form: --server URL and --wsprlive-server
// URL for one run's server base addresses, --source for one run's spot source, --lang for one
// run's language, --help and --version; and what the settings hold for the choices the
// command line does not make.
#pragma once

#include "app/QtTranslation.h"

#include "retrieval/SpotSource.h"

#include <optional>

class SettingsFile;

#include <QSettings>
#include <QString>
#include <QStringList>

class StartOptions {
public:
    enum class Action { Run, ShowHelp, ShowVersion, Fail };

    /// Exit status for a command line that cannot be understood.
    static constexpr int UsageExitStatus = 2;
    /// Where the base address is kept between runs: organisation and application of the
    /// QSettings, and the key.
    static inline const QString SettingsOrganisation = QStringLiteral("Vindrosk");
    static inline const QString SettingsApplication = QStringLiteral("Vindrosk");
    static inline const QString ServerBaseAddressKey = QStringLiteral("ServerBaseAddress");
    static inline const QString WsprLiveBaseAddressKey = QStringLiteral("WsprLiveBaseAddress");
    /// The source last chosen in "Kilde": "wsprnet" or "wsprlive".
    static inline const QString SourceKey = QStringLiteral("Source");
    /// The language of the windows: "nb" (Norwegian) or "en" (English).
    static inline const QString LanguageKey = QStringLiteral("Language");
    /// Whether "Som mottaker" was last on: "true" or "false".
    static inline const QString AsReceiverKey = QStringLiteral("AsReceiver");

    /// @param[in] arguments the program's arguments, the program's name first.
    [[nodiscard]] static StartOptions parse(const QStringList& arguments);

    /// Whether the arguments ask for --help or --version, which need no window system.
    [[nodiscard]] static bool asksForTextOnly(const QStringList& arguments);
    /// Whether any argument is one of Qt's own start-up options (-platform, -style, ...),
    /// which only the application object understands and removes.
    [[nodiscard]] static bool mentionsToolkitOptions(const QStringList& arguments);

    /// The base address for this run: the --server value when given, else the stored one,
    /// else the built-in default. The --server value is never stored.
    [[nodiscard]] QString serverBaseAddress(const QSettings& settings) const;
    /// wspr.live's base address for this run, as serverBaseAddress: --wsprlive-server, the
    /// stored WsprLiveBaseAddress, the built-in default.
    [[nodiscard]] QString wsprLiveBaseAddress(const QSettings& settings) const;
    /// The source for this run: --source, else the stored Source, else WSPRnet. A stored
    /// word that names no source counts as none.
    [[nodiscard]] SpotSource source(const QSettings& settings) const;
    /// The language for this run: --lang, else the stored Language, else Norwegian, whatever
    /// the system's locale. A stored word that names no language counts as none.
    [[nodiscard]] ProgramLanguage language(const QSettings& settings) const;
    /// The language a word of --lang or Language names ("nb", "en"), if any.
    [[nodiscard]] static std::optional<ProgramLanguage> languageOfWord(const QString& word);

    /// Why the settings file cannot be read, as the user is told: "Cannot read the settings
    /// file FILE: REASON; the default server is used", or empty text when it can be read (or
    /// does not exist). While it cannot be read, nothing of it is used and nothing is stored.
    [[nodiscard]] static QString settingsProblem(const QSettings& settings);
    /// Stores the source chosen in "Kilde", as SettingsFile::store stores a value: not in a
    /// settings file that cannot be read (writing would replace what the user has in it), nor
    /// in anything but a regular file.
    /// @return the message to show once when it cannot be stored (SettingsFile::store).
    [[nodiscard]] static QString storeSource(SettingsFile& settings, SpotSource source);
    /// Whether "Som mottaker" is on at start: the stored AsReceiver, off when none is stored
    /// or the settings file cannot be read.
    [[nodiscard]] static bool asReceiver(const QSettings& settings);
    /// Stores the state of "Som mottaker", as storeSource stores the source.
    [[nodiscard]] static QString storeAsReceiver(SettingsFile& settings, bool asReceiver);

    Action action = Action::Run;
    /// The --server value, when given.
    std::optional<QString> serverOverride;
    /// The --wsprlive-server value, when given.
    std::optional<QString> wsprLiveServerOverride;
    /// The --source value, when given.
    std::optional<SpotSource> sourceOverride;
    /// The --lang value, when given.
    std::optional<ProgramLanguage> languageOverride;
    /// Whether --follow was given: the map's "Følg" is on from the start.
    bool follow = false;
    /// What to print: the help text, the version line, or the error for a bad command line.
    QString output;
};
