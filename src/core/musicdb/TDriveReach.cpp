#include "TDriveReach.h"

#include <QDir>
#include <QFileInfo>

bool TDriveReach::Unreachable(const QString& filePath)
{
    return FolderUnreachable(QFileInfo(filePath).absolutePath());
}

bool TDriveReach::FolderUnreachable(const QString& folder)
{
    const auto it = known_.constFind(folder);
    if (it != known_.constEnd()) return *it;
    bool unreachable = false;
    if (!QFileInfo(folder).isDir()) {
        QString above = folder;
        while (!QFileInfo(above).isDir()) {
            const QString up = QFileInfo(above).absolutePath();
            if (up == above) break;
            above = up;
        }
        const QDir existing(above);
        const QString cleaned = QDir::cleanPath(existing.absolutePath());
        const QString parent = QFileInfo(cleaned).absolutePath();
        unreachable =
            existing.isRoot() ||
            existing.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString& container : MountContainers) {
            const QString c = QDir::cleanPath(container);
            if (cleaned == c || parent == c) unreachable = true;
        }
    }
    known_.insert(folder, unreachable);
    return unreachable;
}
