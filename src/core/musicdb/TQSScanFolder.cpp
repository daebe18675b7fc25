/*
 * A folder walker built on opendir/readdir. Execute trims the start folder and calls Walk, which
 * recurses depth first into subfolders. Walk keeps the device and inode of each folder it enters,
 * so no folder is walked twice. Each entry's type bits come from the listing or, where it leaves
 * the type open, from fstatat. Files are then filtered by the attribute mask and by extension.
 * Matches are either collected or reported through the handlers. Sync runs the sync handler at
 * most once per SyncMessage milliseconds. The factories at the end set up the three configured
 * scanners.
 */
#include "TQSScanFolder.h"

#include "core/base/Logging.h"

#include "core/base/ProgressRunner.h"

#include "ImportChoice.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Computed once at static initialisation and copied into every scanner by MakeScanner.
const QStringList kAudioExtensions = ImportExtensions(AllFileTypes());

// Closes the folder on every exit from Walk, including an exception out of a handler.
struct DirCloser {
    DIR* dir;
    ~DirCloser()
    {
        if (dir) closedir(dir);
    }
};

}  // namespace

// AnyFile starts from 0x1FF, then each flag sets or clears its own bit. The defaults give 0x1FF
// with 0x01..0x08 cleared, that is 0x1F0.
unsigned TQSScanFolderAttributes::Mask() const
{
    unsigned mask = AnyFile ? ScanAttribute::AnyFile : 0;
    const auto apply = [&mask](bool on, unsigned bit) { mask = on ? (mask | bit) : (mask & ~bit); };
    apply(ReadOnly, ScanAttribute::ReadOnly);
    apply(Hidden, ScanAttribute::Hidden);
    apply(SysFile, ScanAttribute::SysFile);
    apply(VolumeID, ScanAttribute::VolumeID);
    apply(Directory, ScanAttribute::Directory);
    apply(Archive, ScanAttribute::Archive);
    return mask;
}

// The extension runs from the last dot, dot included. "song.Mp3" yields ".Mp3", which matches
// ".mp3". A name without a dot is rejected whenever the list is not empty.
bool TQSScanFolderOptions::AcceptsExtension(const QString& fileName) const
{
    if (FileExtensions.isEmpty()) return true;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    const QStringView extension = QStringView(fileName).mid(dot);
    return std::any_of(FileExtensions.begin(), FileExtensions.end(), [&](const QString& accepted) {
        return extension.compare(accepted, Qt::CaseInsensitive) == 0;
    });
}

namespace {

unsigned TypeBits(mode_t mode)
{
    if (S_ISDIR(mode)) return ScanAttribute::Directory;
    if (S_ISREG(mode)) return ScanAttribute::Archive;
    return ScanAttribute::SysFile;
}

unsigned HiddenBit(const QString& name)
{
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") &&
                   name != QLatin1String("..")
               ? ScanAttribute::Hidden
               : 0;
}

// The type bits of an entry of an open folder: the folder's listing names the type of most
// entries, so only links and file systems that leave it open cost a stat. 0 when it is gone.
unsigned EntryTypeBits(DIR* dir, const dirent* entry)
{
    switch (entry->d_type) {
        case DT_DIR:
            return ScanAttribute::Directory;
        case DT_REG:
            return ScanAttribute::Archive;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return ScanAttribute::SysFile;
    }
    struct stat st {};
    if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0) return 0;  // dangling link or gone
    return TypeBits(st.st_mode);
}

}  // namespace

// stat follows links, so a link gets its target's type. A dangling link yields 0.
unsigned TQSScanFolder::AttributesOf(const QString& path, const QString& name)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (stat(native.constData(), &st) != 0) return 0;  // dangling link or gone
    unsigned bits = TypeBits(st.st_mode) | HiddenBit(name);
    if (access(native.constData(), W_OK) != 0) bits |= ScanAttribute::ReadOnly;
    return bits;
}

// Trailing slashes and backslashes are dropped, but a lone "/" stays ("/music//" becomes
// "/music"). When the start is empty or not a folder, no handler runs at all.
void TQSScanFolder::Execute()
{
    QString start = Options.StartFolder;
    while (start.size() > 1 &&
           (start.endsWith(QLatin1Char('/')) || start.endsWith(QLatin1Char('\\'))))
        start.chop(1);
    if (start.isEmpty() || !QFileInfo(start).isDir()) return;
    // Reset so one scanner can run again after an abort or an earlier walk.
    aborted_ = false;
    walked_.clear();
    if (OnStartScanFolder) OnStartScanFolder(*this);
    // The first sync message waits a full interval after the start.
    lastSync_ = clock_.NowMs();
    try {
        Walk(start);
    } catch (...) {
        Logging::LogCaught(lcMusicDb(), "Ordnersuche");
    }
    if (!aborted_ && OnFinishScanFolder) OnFinishScanFolder(*this);
}

// Fires only when more than SyncMessage ms have passed. With 100, an elapsed time of 100 does not
// fire and 101 does. The time is read again after the handler, so the handler's own time does not
// count.
void TQSScanFolder::Sync()
{
    if (!OnSyncMessage) return;
    const int64_t now = clock_.NowMs();
    if (now - lastSync_ <= SyncMessage) return;
    OnSyncMessage(*this);
    lastSync_ = clock_.NowMs();
}

void TQSScanFolder::Walk(const QString& folderIn)
{
    if (aborted_) return;
    const QString folder =
        folderIn.endsWith(QLatin1Char('/')) ? folderIn : folderIn + QLatin1Char('/');

    // A folder reached again through a link is not walked twice: links may form loops.
    struct stat self {};
    // The stat follows links, so a folder reached through a link has the same id as the folder
    // itself.
    if (stat(QFile::encodeName(folder).constData(), &self) != 0) return;
    const std::pair<quint64, quint64> id{quint64(self.st_dev), quint64(self.st_ino)};
    if (std::find(walked_.begin(), walked_.end(), id) != walked_.end()) return;
    walked_.push_back(id);

    DirCloser handle{opendir(QFile::encodeName(folder).constData())};
    if (!handle.dir) return;
    const unsigned mask = Options.Attributes.Mask();
    try {
        while (!aborted_) {
            const dirent* entry = readdir(handle.dir);
            if (!entry) break;
            // Ticks once per entry read, including entries that are skipped.
            Sync();
            const unsigned type = EntryTypeBits(handle.dir, entry);
            if (type == 0) continue;
            const QString name = QFile::decodeName(entry->d_name);
            const QString path = folder + name;
            // With SubFolder off, folders are not entered. They fall through to the same attribute
            // and extension filter as files.
            if (Options.SubFolder && (type & ScanAttribute::Directory)) {
                if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
                struct stat sub {};
                if (stat(QFile::encodeName(path).constData(), &sub) != 0) continue;
                // A subfolder already walked is neither reported nor entered. Walk checks again
                // itself because the start folder reaches only that check.
                if (std::find(walked_.begin(), walked_.end(),
                              std::pair<quint64, quint64>(quint64(sub.st_dev),
                                                          quint64(sub.st_ino))) != walked_.end()) {
                    continue;
                }
                // A folder is reported before its contents.
                if (collect_)
                    collect_->push_back({path, true});
                else if (OnFindFolder)
                    OnFindFolder(*this, path);
                Walk(path);
                continue;
            }
            unsigned attributes = type | HiddenBit(name);
            // The write check is the one system call left per file; it only decides when
            // nothing else matched.
            if (!(attributes & mask) && (mask & ScanAttribute::ReadOnly) &&
                faccessat(dirfd(handle.dir), entry->d_name, W_OK, 0) != 0) {
                attributes |= ScanAttribute::ReadOnly;
            }
            if (!(attributes & mask)) continue;
            if (!Options.AcceptsExtension(name)) continue;
            // Collect mode takes precedence: the find handlers are not called while a target is
            // set.
            if (collect_)
                collect_->push_back({path, false});
            else if (OnFindFile)
                OnFindFile(*this, folder, name);
        }
    } catch (...) {
        // A failing handler ends this folder's walk; the walk above goes on.
        Logging::LogCaught(lcMusicDb(), qPrintable(folder));
    }
}

namespace {

// The sync handler keeps a reference to pump, and the scanner keeps one to clock, so both must
// outlive each use of the scanner.
TQSScanFolder MakeScanner(const Clock& clock, MessagePump& pump)
{
    TQSScanFolder scanner(clock);
    scanner.SyncMessage = 100;
    scanner.Options.FileExtensions = kAudioExtensions;
    scanner.OnSyncMessage = [&pump](TQSScanFolder&) { pump.ProcessPending(); };
    return scanner;
}

}  // namespace

TQSScanFolder MakeScanFolder(const Clock& clock, MessagePump& pump)
{
    TQSScanFolder scanner = MakeScanner(clock, pump);
    // Mask 0x1E0: folders are entered and reported but never pass as files.
    scanner.Options.Attributes.Directory = false;
    return scanner;
}

TQSScanFolder MakeScanFiles(const Clock& clock, MessagePump& pump)
{
    TQSScanFolder scanner = MakeScanner(clock, pump);
    // Mask 0x1E1 without recursion: regular files, plus read-only entries, in the start folder
    // only.
    scanner.Options.Attributes.ReadOnly = true;
    scanner.Options.Attributes.Directory = false;
    scanner.Options.SubFolder = false;
    return scanner;
}

TQSScanFolder MakeScanExportFolder(const Clock& clock, MessagePump& pump)
{
    TQSScanFolder scanner = MakeScanner(clock, pump);
    // Mask 0x10: only folders match, so only the folder tree is reported.
    scanner.Options.Attributes.Archive = false;
    scanner.Options.Attributes.AnyFile = false;
    return scanner;
}
