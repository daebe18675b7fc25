#pragma once

#include "core/base/Clock.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class MessagePump;

// Attribute bits of a directory entry, as the Windows program knew them, mapped onto Linux:
//   0x01 read-only  the user may not write the entry (access W_OK fails)
//   0x02 hidden     the name begins with "."
//   0x04 system     not a regular file or folder: device, FIFO, socket
//   0x08 volume id  never set
//   0x10 directory  a folder
//   0x20 archive    a regular file
// Symbolic links are followed and carry the bits of their target; a dangling link has none.
namespace ScanAttribute {
inline constexpr unsigned ReadOnly = 0x01;
inline constexpr unsigned Hidden = 0x02;
inline constexpr unsigned SysFile = 0x04;
inline constexpr unsigned VolumeID = 0x08;
inline constexpr unsigned Directory = 0x10;
inline constexpr unsigned Archive = 0x20;
inline constexpr unsigned AnyFile = 0x1FF;
}  // namespace ScanAttribute

struct TQSScanFolderAttributes {
    bool ReadOnly = false;
    bool Hidden = false;
    bool SysFile = false;
    bool VolumeID = false;
    bool Directory = true;
    bool Archive = true;
    bool AnyFile = true;

    unsigned Mask() const;
};

struct TQSScanFolderOptions {
    TQSScanFolderAttributes Attributes;
    QString StartFolder;
    QStringList FileExtensions;  // with leading point; letter case ignored; empty accepts all
    bool SubFolder = true;

    bool AcceptsExtension(const QString& fileName) const;
};

// Walks a folder depth first, in the file system's order, and reports matching files and the
// subfolders it enters. Runs on the caller's thread; OnSyncMessage keeps the window alive.
class TQSScanFolder {
public:
    explicit TQSScanFolder(const Clock& clock) : clock_(clock) {}

    int SyncMessage = 100;
    TQSScanFolderOptions Options;

    std::function<void(TQSScanFolder&)> OnStartScanFolder;
    std::function<void(TQSScanFolder&)> OnFinishScanFolder;
    std::function<void(TQSScanFolder&)> OnAbortScanFolder;  // never fired
    std::function<void(TQSScanFolder&, const QString& folder, const QString& fileName)> OnFindFile;
    std::function<void(TQSScanFolder&, const QString& folder)> OnFindFolder;
    std::function<void(TQSScanFolder&)> OnSyncMessage;

    void Execute();
    // Stops the walk at the next entry; safe from any event handler.
    void Abort() { aborted_ = true; }
    bool Aborted() const { return aborted_; }

    // Collect mode: found entries are appended here instead of being reported.
    struct Found {
        QString path;
        bool folder = false;
    };
    void SetCollectTarget(std::vector<Found>* target) { collect_ = target; }

    // The attribute word of an entry (see ScanAttribute); 0 when it cannot be read.
    static unsigned AttributesOf(const QString& path, const QString& name);

private:
    void Walk(const QString& folder);
    void Sync();

    const Clock& clock_;
    bool aborted_ = false;
    int64_t lastSync_ = 0;
    std::vector<Found>* collect_ = nullptr;
    std::vector<std::pair<quint64, quint64>> walked_;  // device and inode of every folder entered
};

// The three scanners of the main window; each pumps pending messages on its sync tick.
TQSScanFolder MakeScanFolder(const Clock& clock, MessagePump& pump);  // import
TQSScanFolder MakeScanFiles(const Clock& clock, MessagePump& pump);   // export panel file list
TQSScanFolder MakeScanExportFolder(const Clock& clock, MessagePump& pump);  // export target tree
