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
    // Moves a completed copy onto its final name, replacing what is there, and syncs the folder
    // so the new name is on the device.
    virtual bool Commit(const QString& temporaryPath, const QString& targetPath);
    // Everything written below the folder reaches the device (a stick pulled right after the
    // run holds whole files); false when the device reports an error.
    virtual bool Sync(const QString& folder);
    // Removes the hidden part files (".name.duomix-part") a crashed run left in the folder;
    // answers how many.
    virtual int RemovePartFiles(const QString& folder);

    // The hidden name a copy is written under until it is complete.
    static QString PartFileOf(const QString& target);

private:
    mutable std::mutex nameMutex_;
    mutable QString namedFolder_;
    mutable QString storageName_;
};
