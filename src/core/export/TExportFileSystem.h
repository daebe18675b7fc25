#pragma once

#include <QIODevice>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <mutex>
#include <optional>

// The export's view of the disk. Tests replace the storage figures and the target device to
// reach a full stick or a failing write; the export job calls it from its worker thread.
class TExportFileSystem {
public:
    struct Storage {
        QString name;  // device, or the mount point when the device has no name
        qint64 size = 0;
        qint64 free = 0;
    };

    virtual ~TExportFileSystem() = default;

    // The storage the folder lives on; nothing when it cannot be determined.
    virtual std::optional<Storage> StorageOf(const QString& folder) const;
    // A new file for writing, replacing an existing one; nothing (and a log line) on failure.
    virtual std::unique_ptr<QIODevice> CreateTarget(const QString& path);
    // Moves a completed copy onto its final name, replacing what is there.
    virtual bool Commit(const QString& temporaryPath, const QString& targetPath);

private:
    mutable std::mutex nameMutex_;
    mutable QString namedFolder_;
    mutable QString storageName_;
};
