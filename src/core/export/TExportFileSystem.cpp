#include "TExportFileSystem.h"

#include "core/base/Logging.h"

#include <QFile>
#include <QStorageInfo>

#include <sys/statvfs.h>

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

bool TExportFileSystem::Commit(const QString& temporaryPath, const QString& targetPath)
{
    // rename() replaces the old file in one step, so the target is never missing or half.
    if (std::rename(QFile::encodeName(temporaryPath).constData(),
                    QFile::encodeName(targetPath).constData()) == 0)
        return true;
    qCWarning(lcExport) << "cannot rename" << temporaryPath << "to" << targetPath
                        << std::strerror(errno);
    return false;
}
