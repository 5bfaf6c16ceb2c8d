// SPDX-License-Identifier: GPL-3.0-or-later
// The program's settings file (QSettings, INI format), looked at before it is opened and
// before every write: a FIFO or a device in its place is never opened (a FIFO with no writer
// would block the start for ever), and the file is written only where it is missing or a
// regular file (a symlink counts as what it leads to), so nothing else in its place is ever
// replaced. Otherwise a new choice holds for the run only, and the user is told once.
#pragma once

#include <memory>

#include <QSettings>
#include <QString>
#include <QVariant>

class SettingsFile {
public:
    /// What stands at a path, looked at without opening it; a symlink is followed.
    enum class Type { Missing, Regular, Folder, Other };
    [[nodiscard]] static Type typeOf(const QString& path);

    /// The settings of organisation and application "Vindrosk", where QSettings keeps them
    /// ($XDG_CONFIG_HOME/Vindrosk/Vindrosk.conf).
    SettingsFile();
    /// The settings in the INI file at path.
    explicit SettingsFile(const QString& path);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    /// The settings to read from: the file's, or none at all when it was not opened (it was
    /// neither missing, a regular file nor a folder at the start).
    [[nodiscard]] const QSettings& settings() const { return *stored; }
    [[nodiscard]] const QString& fileName() const { return path; }

    /// Why the settings cannot be read, as the user is told: "Cannot read the settings file
    /// FILE: REASON; the default server is used" (StartOptions::settingsProblem); empty text
    /// when they can be read (or the file is missing).
    [[nodiscard]] QString problem() const;

    /// Stores a value, where the file is missing or a regular file that could be read. A file
    /// that cannot be read is left alone, as its problem has been told.
    /// @return "Cannot store the settings in FILE: it is not a regular file" the first time the
    ///   file is found to be something else (or was not opened); empty text otherwise.
    [[nodiscard]] QString store(const QString& key, const QVariant& value);

private:
    void open(const QString& settingsPath, bool ownPath);

    QString path;
    bool opened = false;
    std::unique_ptr<QSettings> stored;
    bool refusalTold = false;
};
