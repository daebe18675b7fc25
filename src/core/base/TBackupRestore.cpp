/*
 * Restores one day's backup as a single all-or-nothing step. Prepare validates the day name and
 * folder and fills items_ with source and target pairs, and Run uses that list without checking
 * the day again, so Prepare must come first. Run works in three phases: it reads every backup file
 * and every current target, then writes every temporary file to disk, and only then renames each
 * one over its target. A failed rename puts back the targets renamed before it, from the bytes
 * read in the first phase. A process-wide hook, guarded by a mutex, lets tests make chosen renames
 * fail.
 */
#include "TBackupRestore.h"

#include "FileGuard.h"
#include "Logging.h"
#include "TTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <mutex>
#include <optional>

namespace {

// Guards renameFault, which tests can set from any thread while Run reads it.
std::mutex faultMutex;
std::function<bool(const QString&)> renameFault;

// True only when a test hook is set and it picks this target, so without a hook every rename is
// really tried.
bool RenameFails(const QString& target)
{
    std::lock_guard lock(faultMutex);
    return renameFault && renameFault(target);
}

// Flushes the directory entry so a rename survives a crash; if the folder cannot be opened, the
// sync is skipped without a report.
void SyncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

TBackupRestore::TBackupRestore(QString dataFolder, QString settingsFile)
    : dataFolder_(std::move(dataFolder)), settingsFile_(std::move(settingsFile))
{
}

// A refused Prepare leaves items_ empty and dayFolder_ either empty or naming the refused folder,
// so a Run that follows it changes nothing.
TBackupRestore::Refusal TBackupRestore::Prepare(const QString& day)
{
    items_.clear();
    dayFolder_.clear();
    // The name is checked before it becomes part of a path, so a day such as ".." never reaches
    // filePath.
    if (!FileGuard::IsBackupDayName(day)) return Refusal::BadDayName;
    const QString backup = QDir(dataFolder_).filePath(QStringLiteral("Backup"));
    if (!FileGuard::BackupDays(backup).contains(day)) return Refusal::NoSuchDay;
    dayFolder_ = QDir(backup).filePath(day);
    // A symlinked day folder counts as absent, so the restore never reads from outside the backup
    // folder.
    if (QFileInfo(dayFolder_).isSymLink()) return Refusal::NoSuchDay;
    const QString settingsName = QFileInfo(settingsFile_).fileName();
    const QDir folder(dayFolder_);
    // Only plain files directly in the day folder are restored, hidden ones included and sorted by
    // name; subfolders and symlinks are left out.
    for (const QString& name :
         folder.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name)) {
        // For example, with settingsFile_ "/home/u/.config/app.ini", a backed-up "app.ini" goes
        // back to that path, while "list.txt" goes to dataFolder_/list.txt.
        const QString target = !settingsFile_.isEmpty() && name == settingsName
                                   ? settingsFile_
                                   : QDir(dataFolder_).filePath(name);
        items_.push_back({folder.filePath(name), target});
    }
    return items_.empty() ? Refusal::EmptyDay : Refusal::None;
}

// Builds the German message for the operator; None gives an empty string.
QString TBackupRestore::RefusalText(Refusal refusal, const QString& day) const
{
    switch (refusal) {
        case Refusal::None:
            return {};
        case Refusal::BadDayName:
            return QStringLiteral("\"%1\" ist kein Tag der Sicherung (erwartet: JJJJ-MM-TT).")
                .arg(day);
        case Refusal::NoSuchDay:
            return QStringLiteral("Keine Sicherung vom %1 in %2.")
                .arg(day, QDir(dataFolder_).filePath(QStringLiteral("Backup")));
        case Refusal::EmptyDay:
            return QStringLiteral("Die Sicherung vom %1 enthält keine Datei.").arg(day);
    }
    // Reached only by an enum value that no case names.
    return {};
}

// Returns true only after every target has been replaced; on false, failure receives the reason
// when it is not null.
bool TBackupRestore::Run(QString* failure)
{
    // Records the reason for the caller, logs it, and returns false, so each exit path is a single
    // return.
    const auto fail = [failure](const QString& text) {
        if (failure) *failure = text;
        qCWarning(lcBase).noquote() << "Wiederherstellung abgebrochen:" << text;
        return false;
    };
    struct Step {
        QByteArray bytes;               // the backup's
        std::optional<QByteArray> old;  // the target's now; none when it does not exist
        QString temporary;              // written beside the target
    };
    // Holds one step per item, in the same order, so steps[i] always belongs to items_[i].
    std::vector<Step> steps(items_.size());
    const auto removeTemporaries = [&steps](size_t from) {
        for (size_t i = from; i < steps.size(); ++i) {
            if (!steps[i].temporary.isEmpty()) QFile::remove(steps[i].temporary);
        }
    };
    // Phase one touches nothing. A target that does not exist yet is fine and leaves old empty,
    // while an unreadable target, or one FileGuard will not let be written, stops the restore
    // before any file is written.
    for (size_t i = 0; i < items_.size(); ++i) {
        const FileReadResult source = FileGuard::Read(items_[i].source);
        if (source.status != FileReadStatus::Ok)
            return fail(
                QStringLiteral("Die Sicherung \"%1\" ist nicht lesbar.").arg(items_[i].source));
        steps[i].bytes = source.bytes;
        const FileReadResult now = FileGuard::Read(items_[i].target);
        if (now.status == FileReadStatus::Failed || !FileGuard::CanWrite(items_[i].target)) {
            return fail(QStringLiteral("Die Datei \"%1\" ist nicht lesbar (%2); nichts wurde "
                                       "geändert.")
                            .arg(items_[i].target, now.reason));
        }
        if (now.status == FileReadStatus::Ok) steps[i].old = now.bytes;
    }
    // Every file beside its target, on the disk, before the first one is replaced.
    for (size_t i = 0; i < items_.size(); ++i) {
        const QString target = items_[i].target;
        // Creates the target's folder, because a target that is missing now may also lack its
        // folder.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The temporary sits in the target's own folder so that the later rename stays on one file
        // system. A dot-prefixed name such as "/d/.list.txt.restore-a1B2c3" keeps it hidden.
        QTemporaryFile file(QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                            QFileInfo(target).fileName() + QStringLiteral(".restore-XXXXXX"));
        // Keeps the file after this QTemporaryFile is destroyed at the end of the iteration,
        // because the rename in phase three needs it.
        file.setAutoRemove(false);
        bool ok = file.open();
        // The name is recorded as soon as the file exists, so a write failure below still gets
        // this temporary removed.
        if (ok) steps[i].temporary = file.fileName();
        // The fsync puts the bytes on disk before any target is replaced, so no rename can expose
        // a file that is only partly written.
        ok = ok && file.write(steps[i].bytes) == steps[i].bytes.size() && file.flush() &&
             ::fsync(file.handle()) == 0;
        if (!ok) {
            const QString reason = file.errorString();
            file.close();
            // Removes the temporaries made so far, including this one; later steps have none yet.
            removeTemporaries(0);
            return fail(QStringLiteral("\"%1\" kann nicht geschrieben werden (%2); nichts wurde "
                                       "geändert.")
                            .arg(target, reason));
        }
    }
    // FileGuard is told about every target before the first rename, so all the replaced files are
    // handled before anything changes.
    for (const Item& item : items_) FileGuard::BeforeWrite(item.target);
    for (size_t i = 0; i < items_.size(); ++i) {
        const QString& target = items_[i].target;
        // std::rename replaces an existing target in one step, so each target is always either the
        // old file or the new one.
        const bool renamed =
            !RenameFails(target) && std::rename(QFile::encodeName(steps[i].temporary).constData(),
                                                QFile::encodeName(target).constData()) == 0;
        if (renamed) continue;
        const QString reason = QStringLiteral("\"%1\" kann nicht ersetzt werden").arg(target);
        // Back to the files as they were.
        bool back = true;
        // Undoes only the targets before i, since they are the only ones already replaced. A
        // target that had no file before is removed again. The write or remove is evaluated before
        // "&& back", so every target is still tried after one of them fails.
        for (size_t j = 0; j < i; ++j) {
            if (steps[j].old) {
                back = WriteFileAtomically(items_[j].target, *steps[j].old) && back;
            } else {
                back = QFile::remove(items_[j].target) && back;
            }
        }
        // Temporaries before i were used up by their renames; this step's and the later ones are
        // still on disk.
        removeTemporaries(i);
        return fail(back ? reason + QStringLiteral("; alle Dateien sind wie vorher.")
                         : reason + QStringLiteral("; ACHTUNG: nicht alle Dateien konnten "
                                                   "zurückgesetzt werden."));
    }
    // Each folder is synced after all the renames and each write is reported as done, in that
    // order.
    for (const Item& item : items_) {
        SyncFolderOf(item.target);
        FileGuard::NoteWrite(item.target, true);
    }
    return true;
}

// Replaces the hook under the mutex; an empty function turns fault injection off.
void TBackupRestore::SetRenameFaultForTests(std::function<bool(const QString& target)> fails)
{
    std::lock_guard lock(faultMutex);
    renameFault = std::move(fails);
}
