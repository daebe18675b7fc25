#include "TExportFileSystem.h"

#include "core/base/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::optional<TExportFileSystem::Storage> TExportFileSystem::StorageOf(const QString& folder) const
{
    // The figures come from statvfs at every call (an export asks before every file); the
    // device name needs the mount table, read once per folder.
    struct statvfs figures {};
    if (::statvfs(QFile::encodeName(folder).constData(), &figures) != 0) return std::nullopt;
    Storage storage;
    storage.size = qint64(figures.f_blocks) * qint64(figures.f_frsize);
    storage.free = qint64(figures.f_bavail) * qint64(figures.f_frsize);
    if (storage.size <= 0) return std::nullopt;
    const std::lock_guard lock(nameMutex_);
    if (folder != namedFolder_) {
        const QStorageInfo info(folder);
        storageName_ = QString::fromLocal8Bit(info.device());
        if (storageName_.isEmpty()) storageName_ = info.rootPath();
        namedFolder_ = folder;
    }
    storage.name = storageName_;
    return storage;
}

std::unique_ptr<QIODevice> TExportFileSystem::CreateTarget(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcExport) << "cannot create" << path << file->errorString();
        return nullptr;
    }
    return file;
}

QString TExportFileSystem::PartFileOf(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".duomix-part");
}

namespace {

bool SyncPath(const QString& path, bool wholeDevice)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = (wholeDevice ? ::syncfs(fd) : ::fsync(fd)) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool TExportFileSystem::Sync(const QString& folder)
{
    // The copies are synced one by one as they are closed; this flushes the folders made and the
    // names renamed on the whole device of the target.
    if (SyncPath(folder, true)) return true;
    qCWarning(lcExport) << "cannot sync" << folder << std::strerror(errno);
    return false;
}

int TExportFileSystem::RemovePartFiles(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral(".*.duomix-part")},
                                             QDir::Files | QDir::Hidden | QDir::System)) {
        if (QFile::remove(dir.filePath(name))) {
            ++removed;
            qCInfo(lcExport) << "left-over part file removed:" << dir.filePath(name);
        } else {
            qCWarning(lcExport) << "cannot remove the left-over part file" << dir.filePath(name);
        }
    }
    return removed;
}

bool TExportFileSystem::Commit(const QString& temporaryPath, const QString& targetPath)
{
    // rename() replaces the old file in one step, so the target is never missing or half.
    if (std::rename(QFile::encodeName(temporaryPath).constData(),
                    QFile::encodeName(targetPath).constData()) == 0) {
        if (!SyncPath(QFileInfo(targetPath).absolutePath(), false))
            qCWarning(lcExport) << "cannot sync the folder of" << targetPath;
        return true;
    }
    qCWarning(lcExport) << "cannot rename" << temporaryPath << "to" << targetPath
                        << std::strerror(errno);
    return false;
}
