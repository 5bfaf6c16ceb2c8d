// The command line of the program, in the usual GNU form: --server URL for one run's server
// base address, --help and --version.
#pragma once

#include <optional>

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

    Action action = Action::Run;
    /// The --server value, when given.
    std::optional<QString> serverOverride;
    /// What to print: the help text, the version line, or the error for a bad command line.
    QString output;
};
