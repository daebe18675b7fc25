/*
 * Resolves the program's folders from a TEnvironment snapshot: data and config bases come from the
 * XDG variables, else from HOME, and the settings file and the single-instance socket name build
 * on the config base.
 */
#include "Environment.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

// The same rule the Windows program had for its APPDATA folder, plus XDG's "absolute only".
bool UsableBase(const QString& value)
{
    // Empty, relative and 2048-character-or-longer values are not usable, so a relative XDG
    // variable falls through to HOME.
    return !value.isEmpty() && value.size() < 2048 && QDir::isAbsolutePath(value);
}

}  // namespace

TEnvironment TEnvironment::FromProcess()
{
    TEnvironment env;
    env.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    env.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    env.home = qEnvironmentVariable("HOME");
    env.executableDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return env;
}

QString StripTrailingSeparators(QString folder)
{
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
    return folder;
}

QString TEnvironment::DataHome() const
{
    if (UsableBase(xdgDataHome)) return StripTrailingSeparators(xdgDataHome);
    if (UsableBase(home)) return StripTrailingSeparators(home) + QStringLiteral("/.local/share");
    return {};
}

QString TEnvironment::ConfigHome() const
{
    if (UsableBase(xdgConfigHome)) return StripTrailingSeparators(xdgConfigHome);
    if (UsableBase(home)) return StripTrailingSeparators(home) + QStringLiteral("/.config");
    // With neither variable usable the config base falls back to the temporary folder instead of
    // staying empty as DataHome does.
    return QDir::tempPath();
}

QString TEnvironment::SettingsFile() const
{
    return ConfigHome() + QStringLiteral("/Kelvo/Duomix/3.0/settings.ini");
}

QString TEnvironment::InstanceName(const QString& settingsFile)
{
    // The folder is hashed: socket names are short, and it may hold any character.
    const QByteArray folder = QFileInfo(settingsFile).absolutePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex();
    // The user id and the first 16 hex digits of the folder's SHA-1 keep the sockets apart per
    // user and per settings folder.
    return QStringLiteral("duomix-3-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash.left(16)));
}
