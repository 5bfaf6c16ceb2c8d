// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartOptions.h"

#include "app/SettingsFile.h"

#include "VindroskVersion.h"
#include "retrieval/SpotQuery.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// Turns the command line into a StartOptions value and joins it with the stored settings to give
// each choice for one run. The parsing stops at the first thing that decides the outcome: a syntax
// error, then help, version, a stray argument, an unknown source, an unknown language. A getter
// that has an override looks there first, then in the settings, then at a built-in default, and a
// settings file that cannot be read counts as holding nothing. Two scans of the raw arguments need
// no parser, so the caller can use them before the application object exists.
const QString ProgramName = QStringLiteral("vindrosk");

// The length is passed on because a string_view need not end in a null character.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Both addresses go in through one arg call, which replaces the two placeholders in a single pass.
// With two chained calls, a "%2F" inside the first address would be taken for the second
// placeholder.
QString helpText() {
    return QStringLiteral(
               "Usage: vindrosk [OPTION]...\n"
               "Fetch the WSPR spots of one transmitter, list their distances and bearings and\n"
               "plot them on an azimuthal map.\n"
               "\n"
               "      --server URL   use URL (scheme and host, for example http://host:8080) as\n"
               "                     the spot database's server for this run only\n"
               "      --wsprlive-server URL\n"
               "                     use URL as wspr.live's server for this run only\n"
               "      --source SOURCE\n"
               "                     ask SOURCE for the spots in this run: wsprnet (the spot\n"
               "                     database's query page) or wsprlive (wspr.live)\n"
               "      --lang LANGUAGE\n"
               "                     show the windows in LANGUAGE in this run: nb (Norwegian,\n"
               "                     the default) or en (English)\n"
               "      --follow       start with the map's \"F\u00F8lg\" on: \"Hent logg\" once\n"
               "                     every WSPR cycle, 40 s after each even UTC minute\n"
               "  -h, --help         display this help and exit\n"
               "      --version      output version information and exit\n"
               "\n"
               "Without --server the address stored in the setting ServerBaseAddress\n"
               "(organisation and application \"Vindrosk\") is used, and when none is stored\n"
               "%1; likewise WsprLiveBaseAddress and %2 for --wsprlive-server. Without\n"
               "--source the source last chosen in \"Kilde\" (the setting Source) is used.\n"
               "Without --lang the setting Language (nb or en) chooses the language.\n")
        .arg(fromView(DefaultServerBaseAddress), fromView(DefaultWsprLiveBaseAddress));
}

// Whether the settings can be used; a file that cannot be read is not. The file is read at
// the first look at a value, and only then does the status tell how that went.
bool readable(const QSettings& settings) {
    (void)settings.contains(StartOptions::SourceKey);
    // A settings file that does not exist leaves the status at NoError, so it counts as readable
    // and its values are simply absent.
    return settings.status() == QSettings::NoError;
}

} // namespace

// Neither prints nor exits nor reads the settings, so it can be called more than once in a start,
// before and after Qt has taken its own options out. The overrides are meant for use only while
// action is Run: an early return leaves them unfilled, and output then holds the text to print.
StartOptions StartOptions::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // A single dash then introduces a whole word: -help means --help and is not split into the
    // letters h, e, l and p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("display this help and exit"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("output version information and exit"));
    // The third argument, the value's name, is what makes an option take a value. Without it, as
    // for help and follow, the option is a plain flag; with it, a --server at the end of the line
    // with no URL after it is a parse error.
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("the spot database's server for this run"),
                                    QStringLiteral("URL"));
    const QCommandLineOption wsprLiveServer(QStringLiteral("wsprlive-server"),
                                            QStringLiteral("wspr.live's server for this run"),
                                            QStringLiteral("URL"));
    const QCommandLineOption source(QStringLiteral("source"),
                                    QStringLiteral("the spot source for this run"),
                                    QStringLiteral("SOURCE"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(server);
    parser.addOption(wsprLiveServer);
    const QCommandLineOption language(QStringLiteral("lang"),
                                      QStringLiteral("the windows' language for this run"),
                                      QStringLiteral("LANGUAGE"));
    const QCommandLineOption follow(QStringLiteral("follow"),
                                    QStringLiteral("start with the map's Følg on"));
    parser.addOption(source);
    parser.addOption(language);
    parser.addOption(follow);

    StartOptions options;
    // The parser's parse reports a bad line by its return value, where its process would print and
    // exit by itself. It needs at least the program's name in the list, so an empty list is
    // replaced by one that holds just that.
    if (!parser.parse(arguments.isEmpty() ? QStringList{ProgramName} : arguments)) {
        options.action = Action::Fail;
        options.output = ProgramName + QStringLiteral(": ") + parser.errorText()
            + QStringLiteral("\nTry 'vindrosk --help' for more information.\n");
        return options;
    }
    // Tested before the words and stray arguments are, so "--help --source nonsense" still shows
    // the help. An unknown option has already failed above.
    if (parser.isSet(help)) {
        options.action = Action::ShowHelp;
        options.output = helpText();
        return options;
    }
    if (parser.isSet(version)) {
        options.action = Action::ShowVersion;
        options.output
            = QStringLiteral("vindrosk (Vindrosk) " VINDROSK_VERSION "\n" VINDROSK_VERSION_NOTICE);
        return options;
    }
    // The program takes no operands. What follows a bare "--" also ends up here, so "vindrosk --
    // --help" fails with --help as the unexpected argument. Only the first one is quoted.
    if (!parser.positionalArguments().isEmpty()) {
        options.action = Action::Fail;
        options.output = ProgramName + QStringLiteral(": unexpected argument '")
            + parser.positionalArguments().constFirst()
            + QStringLiteral("'\nTry 'vindrosk --help' for more information.\n");
        return options;
    }
    options.follow = parser.isSet(follow);
    // Filled only when the option is given, so that the getter can tell "not given" from a value.
    // The address is not checked here, and of several --server options the last one counts.
    if (parser.isSet(server))
        options.serverOverride = parser.value(server);
    if (parser.isSet(wsprLiveServer))
        options.wsprLiveServerOverride = parser.value(wsprLiveServer);
    if (parser.isSet(source)) {
        const QString word = parser.value(source);
        // An empty result marks an unknown word, so a failed lookup leaves no source behind. There
        // is no return in this branch; the language step looks at action instead.
        options.sourceOverride = SpotSourceOfWord(word.toStdString());
        if (!options.sourceOverride) {
            options.action = Action::Fail;
            options.output = ProgramName + QStringLiteral(": unknown source '") + word
                + QStringLiteral("'; accepted: wsprnet, wsprlive\n"
                                 "Try 'vindrosk --help' for more information.\n");
        }
    }
    // The test of action keeps the first error: with both an unknown source and an unknown
    // language, the message about the source stays in output instead of being overwritten.
    if (options.action == Action::Run && parser.isSet(language)) {
        const QString word = parser.value(language);
        options.languageOverride = languageOfWord(word);
        if (!options.languageOverride) {
            options.action = Action::Fail;
            options.output = ProgramName + QStringLiteral(": unknown language '") + word
                + QStringLiteral("'; accepted: nb, en\n"
                                 "Try 'vindrosk --help' for more information.\n");
        }
    }
    return options;
}

// The comparison is exact, so "EN" and "en_GB" name no language. The command line and the stored
// setting both come through here and therefore accept the same words; parse makes an error of an
// empty result, while language falls back to Norwegian.
std::optional<ProgramLanguage> StartOptions::languageOfWord(const QString& word) {
    if (word == QLatin1String("nb"))
        return ProgramLanguage::Norwegian;
    if (word == QLatin1String("en"))
        return ProgramLanguage::English;
    return std::nullopt;
}

// Compares whole arguments with fixed spellings, starting at 1 to pass over the program's name.
// The spellings repeat the names parse gives its help and version options, so a change there has
// to be made here too.
bool StartOptions::asksForTextOnly(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")
            || argument == QLatin1String("--version"))
            return true;
    }
    return false;
}

// Looks at names only and does not know which arguments are values of other options, so "--server
// -style" also counts as a mention. In main a true result merely puts off the report of a bad
// command line until the application object exists.
bool StartOptions::mentionsToolkitOptions(const QStringList& arguments) {
    static const QStringList toolkitOptions = {"platform",
                                               "platformpluginpath",
                                               "platformtheme",
                                               "plugin",
                                               "qwindowgeometry",
                                               "qwindowicon",
                                               "qwindowtitle",
                                               "reverse",
                                               "session",
                                               "style",
                                               "stylesheet",
                                               "widgetcount",
                                               "display",
                                               "geometry",
                                               "title",
                                               "name",
                                               "visual",
                                               "ncols",
                                               "cmap",
                                               "nograb",
                                               "dograb",
                                               "sync",
                                               "qmljsdebugger",
                                               "qwindowstate"};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        if (name == QLatin1String("--"))
            break;
        // Values such as the "fusion" of "-style fusion" are passed over; the option before them
        // has already matched.
        if (!name.startsWith(QLatin1Char('-')))
            continue;
        // Both -style=fusion and --style=fusion become "style=fusion" here and "style" on the next
        // line. The list is searched for whole names without dashes, so neither part may remain.
        name.remove(0, name.startsWith(QLatin1String("--")) ? 2 : 1);
        name = name.section(QLatin1Char('='), 0, 0);
        if (toolkitOptions.contains(name))
            return true;
    }
    return false;
}

// The override returns before the settings are touched, so with --server the state of the settings
// file does not matter.
QString StartOptions::serverBaseAddress(const QSettings& settings) const {
    if (serverOverride)
        return *serverOverride;
    const QString fallback = fromView(DefaultServerBaseAddress);
    // The fallback given to value replaces only a missing key; an address that is stored comes
    // back as it stands.
    return readable(settings) ? settings.value(ServerBaseAddressKey, fallback).toString()
                              : fallback;
}

// Keeps the order of serverBaseAddress with a key and an override of its own, so one server can be
// replaced without the other.
QString StartOptions::wsprLiveBaseAddress(const QSettings& settings) const {
    if (wsprLiveServerOverride)
        return *wsprLiveServerOverride;
    const QString fallback = fromView(DefaultWsprLiveBaseAddress);
    return readable(settings) ? settings.value(WsprLiveBaseAddressKey, fallback).toString()
                              : fallback;
}

SpotSource StartOptions::source(const QSettings& settings) const {
    if (sourceOverride)
        return *sourceOverride;
    if (!readable(settings))
        return DefaultSpotSource;
    // The word read here is the one storeSource writes, so SpotSourceOfWord has to understand what
    // SpotSourceWord produces.
    const std::string stored = settings.value(SourceKey).toString().toStdString();
    return SpotSourceOfWord(stored).value_or(DefaultSpotSource);
}

ProgramLanguage StartOptions::language(const QSettings& settings) const {
    if (languageOverride)
        return *languageOverride;
    if (!readable(settings))
        return ProgramLanguage::Norwegian;
    // A missing key reads as empty text, which is neither "nb" nor "en", so it takes the same way
    // to Norwegian as an unknown word.
    return languageOfWord(settings.value(LanguageKey).toString())
        .value_or(ProgramLanguage::Norwegian);
}

bool StartOptions::asReceiver(const QSettings& settings) {
    return readable(settings) && settings.value(AsReceiverKey, false).toBool();
}

// Writes under the key asReceiver reads, and hands the message of the store back for the caller to
// show.
QString StartOptions::storeAsReceiver(SettingsFile& settings, bool asReceiver) {
    return settings.store(AsReceiverKey, asReceiver);
}

QString StartOptions::settingsProblem(const QSettings& settings) {
    if (readable(settings))
        return {};
    const QFileInfo file(settings.fileName());
    QString reason;
    // A format error is known from QSettings itself; the other reasons are found by looking at the
    // path after the failed read. The folder test comes before the permission test, so a folder
    // without read permission is still called a folder, and the last branch takes whatever
    // remains.
    if (settings.status() == QSettings::FormatError)
        reason = QStringLiteral("it is not in INI format");
    else if (file.isDir())
        reason = QStringLiteral("it is a folder");
    else if (file.exists() && !file.isReadable())
        reason = QStringLiteral("permission denied");
    else
        reason = QStringLiteral("it cannot be opened");
    return QStringLiteral("Cannot read the settings file ") + settings.fileName()
        + QStringLiteral(": ") + reason + QStringLiteral("; the default server is used");
}

// Stores the word and not the enumerator's number, so the order of the enumerators can change
// without altering what a stored setting means.
QString StartOptions::storeSource(SettingsFile& settings, SpotSource source) {
    return settings.store(SourceKey, fromView(SpotSourceWord(source)));
}
