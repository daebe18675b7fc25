#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Whether a missing title lies on a drive or share that is just not there now (a USB disk left
// at home, a NAS that is off) rather than on one whose files were deleted. Such titles are kept
// by the missing-files check: one forgotten disk must not wipe the catalogue with its ratings and
// play counts. But only those: a title is kept only when its mount point or drive is absent, never
// because some folder above it happens to be empty. Window thread only; answers are kept per
// folder for one check.
class TDriveReach {
public:
    // Folders that hold the mount points of removable drives and shares: below one, the drive is
    // the first or second folder (".../media/DISK", ".../media/USER/DISK").
    QStringList MountContainers = {QStringLiteral("/media"), QStringLiteral("/run/media"),
                                   QStringLiteral("/mnt")};
    // Mount points now mounted, and those the system knows (fstab); read from /proc/self/mountinfo
    // and /etc/fstab unless set (tests set them).
    std::optional<QStringList> Mounted;
    std::optional<QStringList> Configured;

    // The file's drive is absent: a drive letter of the Windows program; a mount point the system
    // knows that is not mounted now; below a mount container, a drive folder that is missing or
    // an empty, unmounted mount point.
    bool Unreachable(const QString& filePath);

    // The mount points of a mountinfo or fstab text (field 5 or 2, "\040" and friends decoded).
    static QStringList MountPointsOfMountInfo(const QString& text);
    static QStringList MountPointsOfFstab(const QString& text);

private:
    bool FolderUnreachable(const QString& folder);
    bool IsMounted(const QString& folder);
    QHash<QString, bool> known_;
};
