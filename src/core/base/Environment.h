#pragma once

#include <QString>

// What start-up takes from outside the program: environment variables and the executable's
// place. Tests build one by hand so that no test touches the real home folder.
struct TEnvironment {
    QString xdgDataHome;
    QString xdgConfigHome;
    QString home;
    QString executableDir;

    static TEnvironment FromProcess();

    // Base of the data folder: XDG_DATA_HOME when usable, else HOME/.local/share, else empty.
    QString DataHome() const;
    QString ConfigHome() const;
    // $XDG_CONFIG_HOME/Kelvo/Duomix/3.0/settings.ini
    QString SettingsFile() const;
    // The local socket name the running program listens on for this user and settings file.
    static QString InstanceName(const QString& settingsFile);
};

// Removes trailing "/" (and "\" from files of the Windows program) from a stored folder.
QString StripTrailingSeparators(QString folder);
