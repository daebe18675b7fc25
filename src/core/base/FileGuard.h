#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// The one door through which the operator's files are read and written.
//
// A file that exists but cannot be read completely (no permission, an I/O error, too many open
// files, a folder in its place, a read that stops short of the file's size) is never taken for
// an empty file: the read fails, the file is noted as unreadable, and every later write to it
// in this run is refused, so the file stays byte for byte as it is until the operator mends it.
// The writers (IniDocument::Save, WriteFileAtomically) ask CanWrite before they touch a file.
//
// Before the first write of a run to a file under backup, a copy of the file as it was goes to
// the backup folder (one folder per day "YYYY-MM-DD", the newest kKeepBackupDays kept).
//
// Thread-safe: the database's writer thread reads and writes through here too.

enum class FileReadStatus { Ok, Missing, Failed };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Missing;
    QByteArray bytes;
    QString reason;  // German, for the operator; empty when Ok or Missing
};

namespace FileGuard {

inline constexpr int kKeepBackupDays = 14;

// Reads the whole file. Failed also notes the file as unreadable (see above).
FileReadResult Read(const QString& path);

// False for a file noted as unreadable in this run (and logged once per refusal).
bool CanWrite(const QString& path);
bool IsUnreadable(const QString& path);
// Refuses every later write to a readable file too, e.g. the playlists of an unreadable
// database. reason completes "Die Datei ... bleibt in diesem Lauf unverändert: <reason>".
void HoldUnchanged(const QString& path, const QString& reason);

struct Unreadable {
    QString path;
    QString reason;
};
std::vector<Unreadable> UnreadableFiles();
// "Die Datei ... kann nicht gelesen werden (Grund). ..." for the operator.
QString MessageText(const Unreadable& file);
// Called (on the thread that read) the first time a file turns out unreadable.
void SetUnreadableListener(std::function<void(const Unreadable&)> listener);

// Files whose first write of a run is preceded by a backup copy into backupFolder.
void WatchForBackup(const QStringList& paths, const QString& backupFolder);
// Called by the writers just before they replace a file; copies it when due. Harmless when the
// file is not watched, missing, unreadable or copied already in this run.
void BeforeWrite(const QString& path);
// "YYYY-MM-DD" folders of backupFolder, newest first.
QStringList BackupDays(const QString& backupFolder);

// --- tests
struct ReadFault {
    enum Kind { None, OpenFails, StopsAfter } kind = None;
    qint64 after = 0;  // StopsAfter: bytes delivered before the read stops
    int error = 0;     // errno of the failing open or read; 0 with StopsAfter = early end of file
};
// Decides per path whether its next reads fail; null for none.
void SetReadFaultForTests(std::function<ReadFault(const QString& path)> fault);
// Forgets unreadable files, backups done and the listener.
void ResetForTests();

}  // namespace FileGuard
