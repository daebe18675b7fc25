#include "TExportFileSystem.h"

#include "core/base/Logging.h"

#include <QFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::optional<TExportFileSystem::Storage> TExportFileSystem::StorageOf(const QString& folder) const
{
    const QStorageInfo info(folder);
    if (!info.isValid() || !info.isReady() || info.bytesTotal() <= 0) return std::nullopt;
    Storage storage;
    storage.name = QString::fromLocal8Bit(info.device());
    if (storage.name.isEmpty()) storage.name = info.rootPath();
    storage.size = info.bytesTotal();
    storage.free = info.bytesAvailable();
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
