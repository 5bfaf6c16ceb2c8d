#include "StartOptions.h"

#include "VindroskVersion.h"
#include "retrieval/SpotQuery.h"

#include <QCommandLineParser>

namespace {

const QString ProgramName = QStringLiteral("vindrosk");

QString helpText() {
    return QStringLiteral(
               "Usage: vindrosk [OPTION]...\n"
               "Fetch the WSPR spots of one transmitter, list their distances and bearings and\n"
               "plot them on an azimuthal map.\n"
               "\n"
               "      --server URL   use URL (scheme and host, for example http://host:8080) as\n"
               "                     the spot database's server for this run only\n"
               "  -h, --help         display this help and exit\n"
               "      --version      output version information and exit\n"
               "\n"
               "Without --server the address stored in the setting ServerBaseAddress\n"
               "(organisation and application \"Vindrosk\") is used, and when none is stored\n"
               "%1.\n")
        .arg(QString::fromUtf8(DefaultServerBaseAddress.data(),
                               static_cast<qsizetype>(DefaultServerBaseAddress.size())));
}

} // namespace

StartOptions StartOptions::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("display this help and exit"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("output version information and exit"));
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("the spot database's server for this run"),
                                    QStringLiteral("URL"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(server);

    StartOptions options;
    if (!parser.parse(arguments.isEmpty() ? QStringList{ProgramName} : arguments)) {
        options.action = Action::Fail;
        options.output = ProgramName + QStringLiteral(": ") + parser.errorText()
            + QStringLiteral("\nTry 'vindrosk --help' for more information.\n");
        return options;
    }
    if (parser.isSet(help)) {
        options.action = Action::ShowHelp;
        options.output = helpText();
        return options;
    }
    if (parser.isSet(version)) {
        options.action = Action::ShowVersion;
        options.output = QStringLiteral("vindrosk (Vindrosk) " VINDROSK_VERSION "\n");
        return options;
    }
    if (!parser.positionalArguments().isEmpty()) {
        options.action = Action::Fail;
        options.output = ProgramName + QStringLiteral(": unexpected argument '")
            + parser.positionalArguments().constFirst()
            + QStringLiteral("'\nTry 'vindrosk --help' for more information.\n");
        return options;
    }
    if (parser.isSet(server))
        options.serverOverride = parser.value(server);
    return options;
}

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
        if (!name.startsWith(QLatin1Char('-')))
            continue;
        name.remove(0, name.startsWith(QLatin1String("--")) ? 2 : 1);
        name = name.section(QLatin1Char('='), 0, 0);
        if (toolkitOptions.contains(name))
            return true;
    }
    return false;
}

QString StartOptions::serverBaseAddress(const QSettings& settings) const {
    if (serverOverride)
        return *serverOverride;
    const QString fallback = QString::fromUtf8(
        DefaultServerBaseAddress.data(), static_cast<qsizetype>(DefaultServerBaseAddress.size()));
    return settings.value(ServerBaseAddressKey, fallback).toString();
}
