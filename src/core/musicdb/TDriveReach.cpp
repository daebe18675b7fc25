/*
 * Decides whether the folder of a title's file lies on an absent drive, from the mount table,
 * fstab and a list of container folders. Mount points are read lazily, once each, into Mounted and
 * Configured, and each folder's answer is remembered in known_, so later asks for the same folder
 * do not look at the disk again. A folder that exists as a directory is always reachable.
 */
#include "TDriveReach.h"

#include "core/base/FileGuard.h"
#include "core/titles/TitleValues.h"

#include <QDir>
#include <QFileInfo>

namespace {

// "\040" (blank), "\011" (tab), "\012", "\134" (backslash) as the kernel writes them.
QString Unescaped(QStringView field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == u'\\' && i + 3 < field.size() && field[i + 1].isDigit() &&
            field[i + 2].isDigit() && field[i + 3].isDigit()) {
            // Three octal digits make one character: "\040" gives 4 * 8 = 32, a blank.
            out += QChar((field[i + 1].unicode() - '0') * 64 + (field[i + 2].unicode() - '0') * 8 +
                         (field[i + 3].unicode() - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Takes the blank-separated field at index of each line and keeps it only when, unescaped and
// cleaned, it is an absolute path; lines too short are skipped.
QStringList Field(const QString& text, int index, bool skipComments)
{
    QStringList out;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || (skipComments && trimmed.startsWith(u'#'))) continue;
        const QStringList parts = trimmed.simplified().split(u' ');  // blanks and tabs
        if (parts.size() <= index) continue;
        const QString point = QDir::cleanPath(Unescaped(parts[index]));
        if (point.startsWith(u'/')) out << point;
    }
    return out;
}

QString ReadText(const QString& path)
{
    const FileReadResult read = FileGuard::Read(path);
    return read.status == FileReadStatus::Ok ? QString::fromUtf8(read.bytes) : QString();
}

bool Below(const QString& path, const QString& folder)
{
    // Appending the slash keeps "/mnt2" from counting as below "/mnt"; the root holds every path.
    return path == folder || folder == u"/" || path.startsWith(folder + u'/');
}

bool EmptyFolder(const QString& folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                QDir::System);
}

}  // namespace

QStringList TDriveReach::MountPointsOfMountInfo(const QString& text)
{
    // Field 4 of a mountinfo line is the mount point.
    return Field(text, 4, false);
}

QStringList TDriveReach::MountPointsOfFstab(const QString& text)
{
    // Field 1 of an fstab line is the mount point; lines starting with "#" are comments.
    return Field(text, 1, true);
}

bool TDriveReach::Unreachable(const QString& filePath)
{
    // A path of the Windows program: its drive is not here.
    if (IsWindowsPath(filePath)) return true;
    return FolderUnreachable(QDir::cleanPath(QFileInfo(filePath).absolutePath()));
}

bool TDriveReach::IsMounted(const QString& folder)
{
    if (!Mounted)
        Mounted = MountPointsOfMountInfo(ReadText(QStringLiteral("/proc/self/mountinfo")));
    return Mounted->contains(folder);
}

bool TDriveReach::FolderUnreachable(const QString& folder)
{
    const auto it = known_.constFind(folder);
    if (it != known_.constEnd()) return *it;
    bool unreachable = false;
    if (!QFileInfo(folder).isDir()) {
        if (!Configured) Configured = MountPointsOfFstab(ReadText(QStringLiteral("/etc/fstab")));
        // A mount point the system knows, not mounted now: the drive is absent.
        for (const QString& point : *Configured) {
            // The root is skipped, being above every folder.
            if (point != u"/" && Below(folder, point) && !IsMounted(point)) unreachable = true;
        }
        // Below a container the drive is its first folder (".../mnt/DISK") or, in a container
        // of users' drive folders (".../media/USER/DISK"), its second.
        for (const QString& container : MountContainers) {
            const QString c = QDir::cleanPath(container);
            if (unreachable || folder == c || !Below(folder, c)) continue;
            // For container "/media" and folder "/media/USER/DISK/x", rest is USER, DISK, x: first
            // is "/media/USER" and, since the container does not end in "/mnt", second is
            // "/media/USER/DISK"; under "/mnt" only first counts.
            const QStringList rest = folder.mid(c.size() + 1).split(u'/');
            const QString first = c + u'/' + rest[0];
            const bool usersFolders = !c.endsWith(u"/mnt") && rest.size() > 1;
            const QString second = usersFolders ? first + u'/' + rest[1] : QString();
            if (IsMounted(first) || (usersFolders && IsMounted(second))) continue;
            const auto absent = [](const QString& drive) {
                return !QFileInfo(drive).isDir() || EmptyFolder(drive);  // or nothing mounted
            };
            // When neither is mounted, a drive folder that is missing or empty counts as absent.
            unreachable = absent(first) || (usersFolders && absent(second));
        }
    }
    known_.insert(folder, unreachable);
    return unreachable;
}
