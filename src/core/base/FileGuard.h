#pragma once

#include <QByteArray>
#include <QDate>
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
// Before the first write of each calendar day to a file under backup, a copy of the file as it
// was goes to the backup folder (one folder per day "YYYY-MM-DD", the newest kKeepBackupDays
// kept), also in a program that runs for days. A copy that fails is tried again before the next
// write and reported (FailedWrites).
//
// Every write that fails is kept, with its reason, until a later write of the same file succeeds
// (FailedWrites): the window tells the operator once and shows it in the status bar meanwhile,
// the tool ends with a non-zero exit.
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
// file is not watched, missing, unreadable or copied already today. False when a due copy failed
// (the write goes on; the copy is tried again before the next one).
bool BeforeWrite(const QString& path);
// "YYYY-MM-DD" folders of backupFolder, newest first.
QStringList BackupDays(const QString& backupFolder);
// A day folder name: exactly "YYYY-MM-DD" and a real date.
bool IsBackupDayName(const QString& name);

// --- failed writes
// The writers report every attempt to replace a file: a failure is kept until a later write of
// the same file succeeds. reason: German, e.g. "kein Speicherplatz".
void NoteWrite(const QString& path, bool written, const QString& reason = {});
struct FailedWrite {
    QString path;
    QString reason;
    bool backup = false;  // the day's copy failed, not the file's own write
};
// Oldest first.
std::vector<FailedWrite> FailedWrites();
// "Die Datei ... konnte nicht gespeichert werden ..." for the operator, once per failure.
QString FailureMessageText(const FailedWrite& failure);
// The status bar while writes are failed: "Nicht gespeichert: DM_DB.dmd"; empty when none.
QString FailureStatusText();
// Called (on the writing thread, which may be the database's writer thread) whenever
// FailedWrites changes.
void SetFailureListener(std::function<void()> listener);

// --- tests
struct ReadFault {
    enum Kind { None, OpenFails, StopsAfter } kind = None;
    qint64 after = 0;  // StopsAfter: bytes delivered before the read stops
    int error = 0;     // errno of the failing open or read; 0 with StopsAfter = early end of file
};
// Decides per path whether its next reads fail; null for none.
void SetReadFaultForTests(std::function<ReadFault(const QString& path)> fault);
// The calendar day of the backups; null for the clock's.
void SetTodayForTests(std::function<QDate()> today);
// Forgets unreadable files, failed writes, backups done and the listeners.
void ResetForTests();

}  // namespace FileGuard
