#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Whether a missing title lies on a drive or share that is just not there now (a USB disk left
// at home, a NAS that is off) rather than on one whose files were deleted. Such titles are kept
// by the missing-files check: one forgotten disk must not wipe the catalogue with its ratings and
// play counts. Window thread only; answers are kept per folder for one check.
class TDriveReach {
public:
    // Folders that hold the mount points of removable drives and shares.
    QStringList MountContainers = {QStringLiteral("/media"), QStringLiteral("/run/media"),
                                   QStringLiteral("/mnt")};

    // The file's folder is missing, and the nearest folder above it that exists is an empty one
    // (a mount point with nothing mounted), the file system's root, a mount container or a
    // folder right inside one (the user's folder of removable drives).
    bool Unreachable(const QString& filePath);

private:
    bool FolderUnreachable(const QString& folder);
    QHash<QString, bool> known_;
};
