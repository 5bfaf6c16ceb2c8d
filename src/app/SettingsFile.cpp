// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SettingsFile.h"

#include "app/StartOptions.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

/// Where QSettings keeps the user's settings of an organisation and application on Unix.
QString userSettingsPath() {
    // The path is needed before any QSettings exists, so that the file's type can be checked
    // first. It must name the file that QSettings opens for the same organisation and application.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/") + StartOptions::SettingsOrganisation + QStringLiteral("/")
        + StartOptions::SettingsApplication + QStringLiteral(".conf");
}

// Narrower than the test in open(), which refuses only Other: a folder is opened but never written
// to.
bool writable(SettingsFile::Type type) {
    return type == SettingsFile::Type::Missing || type == SettingsFile::Type::Regular;
}

} // namespace

SettingsFile::Type SettingsFile::typeOf(const QString& path) {
    const QFileInfo file(path);
    // QFileInfo follows links, so a link to nothing counts as Missing.
    if (!file.exists())
        return Type::Missing;
    if (file.isFile())
        return Type::Regular;
    return file.isDir() ? Type::Folder : Type::Other;
}

SettingsFile::SettingsFile() {
    open(userSettingsPath(), false);
}

SettingsFile::SettingsFile(const QString& path) {
    open(path, true);
}

SettingsFile::~SettingsFile() = default;

void SettingsFile::open(const QString& settingsPath, bool ownPath) {
    path = settingsPath;
    opened = typeOf(path) != Type::Other;
    if (!opened) {
        // Settings read from nowhere: no file is opened, none is ever written.
        stored = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
        return;
    }
    stored = ownPath ? std::make_unique<QSettings>(path, QSettings::IniFormat)
                     : std::make_unique<QSettings>(StartOptions::SettingsOrganisation,
                                                   StartOptions::SettingsApplication);
    // From here on path is the name QSettings itself uses, so that store() checks the very file
    // that sync() writes.
    path = stored->fileName();
}

QString SettingsFile::problem() const {
    // The settings held in this case have no file behind them, so the reason must come from here.
    if (!opened)
        return QStringLiteral("Cannot read the settings file ") + path
            + QStringLiteral(": it is not a regular file; the default server is used");
    return StartOptions::settingsProblem(*stored);
}

QString SettingsFile::store(const QString& key, const QVariant& value) {
    // The type is looked up again at each store, since the file can be replaced while the program
    // runs.
    if (opened && writable(typeOf(path))) {
        if (problem().isEmpty()) {
            stored->setValue(key, value);
            // Writing at once keeps the write close to the check above, instead of leaving it to
            // QSettings' later automatic sync.
            stored->sync();
        }
        return {};
    }
    // The old value is returned as the flag is set: false at the first refusal, which goes on to
    // the message, and true afterwards, whatever the key.
    if (std::exchange(refusalTold, true))
        return {};
    return QStringLiteral("Cannot store the settings in %1: it is not a regular file").arg(path);
}
