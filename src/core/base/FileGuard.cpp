/*
 * Keeps one process-wide record, under a single mutex, of files that could not be read, of each
 * watched file's backup day, and of failed writes and copies. Read fills the unreadable set
 * through NoteUnreadable; CanWrite and BeforeWrite consult it, so a file once unreadable gets no
 * copy and is refused to writers that ask. BeforeWrite makes at most one copy per file per day and
 * prunes old day folders, while NoteWrite and NoteFailure keep a failure until a later success of
 * the same kind. Listeners and the test day are copied under the lock and called after it is
 * released.
 */
#include "FileGuard.h"

#include "Logging.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// One instance for the whole process, reached through S(); every field is read and written only
// while mutex is held.
struct State {
    std::mutex mutex;
    QHash<QString, QString> unreadable;  // absolute path -> reason
    // Keeps first-seen order for UnreadableFiles, since the QHash has none.
    QStringList unreadableOrder;
    std::function<void(const FileGuard::Unreadable&)> listener;
    std::function<FileGuard::ReadFault(const QString&)> fault;
    QHash<QString, QString> watched;  // absolute path -> backup folder
    QHash<QString, QDate> backedUp;   // absolute path -> the day its copy was made
    std::function<QDate()> today;
    // Failed writes and copies, oldest first; key: "w" or "b" + absolute path.
    QStringList failedOrder;
    QHash<QString, FileGuard::FailedWrite> failed;
    std::function<void()> failureListener;
};

State& S()
{
    static State state;
    return state;
}

// All maps key on the absolute path, so a relative and an absolute spelling of the same file share
// one entry.
QString Key(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

QString ErrorText(int error)
{
    switch (error) {
        case EACCES:
        case EPERM:
            return QStringLiteral("keine Berechtigung zum Lesen");
        case EISDIR:
            return QStringLiteral("an ihrer Stelle steht ein Ordner");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("zu viele offene Dateien");
        case EIO:
            return QStringLiteral("Ein-/Ausgabefehler beim Lesen");
        // Any other errno is shown with its number and the system's text for it.
        default:
            return QStringLiteral("Fehler %1: %2")
                .arg(error)
                .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

void NoteUnreadable(const QString& path, const QString& reason)
{
    // The listener is copied under the lock and called after it is released, since std::mutex is
    // not recursive and a listener calling back into FileGuard would otherwise block.
    std::function<void(const FileGuard::Unreadable&)> listener;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        const QString key = Key(path);
        // Only the first reason per file is kept; a repeat is neither logged nor reported.
        if (s.unreadable.contains(key)) return;
        s.unreadable.insert(key, reason);
        s.unreadableOrder.append(key);
        listener = s.listener;
    }
    qCCritical(lcBase).noquote() << "Datei nicht lesbar, bleibt in diesem Lauf unverändert:" << path
                                 << "-" << reason;
    if (listener) listener({path, reason});
}

QDate Today()
{
    std::function<QDate()> today;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        today = s.today;
    }
    return today ? today() : QDate::currentDate();
}

// Keeps or forgets a failure; tells the listener when the list changed.
void NoteFailure(const QString& path, bool backup, bool ok, const QString& reason)
{
    // The prefix keeps a failed backup copy and a failed write of the same file as separate
    // entries.
    const QString key = (backup ? QLatin1Char('b') : QLatin1Char('w')) + Key(path);
    std::function<void()> listener;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        if (ok) {
            // A success for a file with no recorded failure changes nothing and stays silent; only
            // a recovery is logged and reported.
            if (!s.failed.remove(key)) return;
            s.failedOrder.removeOne(key);
        } else {
            const bool known = s.failed.contains(key);
            s.failed.insert(key, {path, reason, backup});
            // A repeated failure updates the reason but keeps its place in the order and is not
            // logged or reported again.
            if (known) return;
            s.failedOrder.append(key);
        }
        listener = s.failureListener;
    }
    if (!ok) {
        qCCritical(lcBase).noquote()
            << (backup ? "Sicherung fehlgeschlagen:" : "Nicht gespeichert:") << path << "-"
            << reason;
    } else {
        qCInfo(lcBase).noquote() << (backup ? "Sicherung nachgeholt:" : "Wieder gespeichert:")
                                 << path;
    }
    if (listener) listener();
}

// Notes the file unreadable with the reason wrapped for MessageText, and hands the bare reason
// back to the caller.
FileReadResult Failed(const QString& path, const QString& reason)
{
    NoteUnreadable(path, QStringLiteral("sie kann nicht gelesen werden (%1)").arg(reason));
    FileReadResult result;
    result.status = FileReadStatus::Failed;
    result.reason = reason;
    return result;
}

}  // namespace

namespace FileGuard {

FileReadResult Read(const QString& path)
{
    ReadFault fault;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        // The test fault is decided once per call, under the lock, before the file is opened.
        if (s.fault) fault = s.fault(path);
    }
    const QByteArray native = QFile::encodeName(path);
    FileReadResult result;
    // An OpenFails fault acts like a failed open: ENOENT gives Missing with no bytes and no note,
    // any other error fails and notes the file.
    if (fault.kind == ReadFault::OpenFails) {
        if (fault.error == ENOENT) return result;
        return Failed(path, ErrorText(fault.error));
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return result;  // missing: an empty start is right
        return Failed(path, ErrorText(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return Failed(path, ErrorText(error));
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return Failed(path, ErrorText(EISDIR));
    }
    // Only regular files have a size to check against; pipes and devices get -1 and are read to
    // end of file without a check.
    const qint64 expected = S_ISREG(info.st_mode) ? qint64(info.st_size) : -1;
    QByteArray bytes;
    if (expected > 0) bytes.reserve(expected);
    char buffer[65536];
    qint64 total = 0;
    for (;;) {
        qint64 want = qint64(sizeof buffer);
        if (fault.kind == ReadFault::StopsAfter) {
            // StopsAfter caps each read so exactly after bytes arrive; then a non-zero error fails
            // like a read error, while 0 ends the loop as if the file ended there.
            want = std::min(want, fault.after - total);
            if (want <= 0) {
                if (fault.error != 0) {
                    ::close(fd);
                    return Failed(path, ErrorText(fault.error));
                }
                break;  // an early end of file
            }
        }
        const ssize_t got = ::read(fd, buffer, size_t(want));
        if (got < 0) {
            // A read interrupted by a signal is simply retried.
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return Failed(path, ErrorText(error));
        }
        if (got == 0) break;
        bytes.append(buffer, got);
        total += got;
    }
    ::close(fd);
    // A short read of a regular file fails instead of passing as a smaller file: a 1000-byte file
    // stopped after 400 gives "nur 400 von 1000 Bytes gelesen". A file that grew while being read
    // is accepted whole.
    if (expected >= 0 && total < expected) {
        return Failed(path, QStringLiteral("nur %1 von %2 Bytes gelesen").arg(total).arg(expected));
    }
    result.status = FileReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

void HoldUnchanged(const QString& path, const QString& reason)
{
    NoteUnreadable(path, reason);
}

bool IsUnreadable(const QString& path)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.unreadable.contains(Key(path));
}

bool CanWrite(const QString& path)
{
    // Files noted unreadable and files held unchanged are refused alike; each refusal logs a
    // warning.
    if (!IsUnreadable(path)) return true;
    qCWarning(lcBase).noquote() << "Nicht geschrieben, die Datei war nicht lesbar:" << path;
    return false;
}

std::vector<Unreadable> UnreadableFiles()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<Unreadable> out;
    // Paths come back as their absolute keys, not as first given.
    for (const QString& key : s.unreadableOrder) out.push_back({key, s.unreadable.value(key)});
    return out;
}

QString MessageText(const Unreadable& file)
{
    return QStringLiteral(
               "Die Datei \"%1\" bleibt in diesem Lauf unverändert: %2.\r\n\r\n"
               "Änderungen daran werden nicht gespeichert. Bitte beheben Sie den Fehler und "
               "starten Sie Duomix neu; die Datei selbst ist nicht verloren.")
        .arg(file.path, file.reason);
}

void SetUnreadableListener(std::function<void(const Unreadable&)> listener)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

void WatchForBackup(const QStringList& paths, const QString& backupFolder)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    for (const QString& path : paths) {
        if (!path.isEmpty()) s.watched.insert(Key(path), backupFolder);
    }
}

QStringList BackupDays(const QString& backupFolder)
{
    QStringList days;
    for (const QString& name : QDir(backupFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (IsBackupDayName(name)) days.append(name);
    }
    // Day names in ISO form sort the same as strings and as dates, so descending order puts the
    // newest first.
    std::sort(days.begin(), days.end(), std::greater<>());
    return days;
}

bool IsBackupDayName(const QString& name)
{
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern alone would accept an impossible month or day, such as month 13; the date check
    // rejects those.
    return day.match(name).hasMatch() && QDate::fromString(name, Qt::ISODate).isValid();
}

bool BeforeWrite(const QString& path)
{
    const QString key = Key(path);
    const QDate today = Today();
    QString folder;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        // An unreadable file gets no copy; CanWrite refuses writing it anyway.
        if (s.unreadable.contains(key)) return true;
        folder = s.watched.value(key);
        // Unwatched files and files already copied today return at once; a file never copied
        // yields an invalid QDate, which never equals today.
        if (folder.isEmpty() || s.backedUp.value(key) == today) return true;
    }
    const auto done = [&] {
        State& s = S();
        std::lock_guard lock(s.mutex);
        s.backedUp.insert(key, today);
    };
    const auto fail = [&](const QString& reason) {
        NoteFailure(path, true, false, reason);
        return false;
    };
    // Marking it done stops further attempts today, and NoteFailure with ok clears an earlier
    // failed copy of this file.
    if (!QFileInfo::exists(path)) {
        done();  // nothing to keep: the first state of the day is "no file"
        NoteFailure(path, true, true, {});
        return true;
    }
    const QString dayFolder = folder + QLatin1Char('/') + today.toString(Qt::ISODate);
    const QString target = dayFolder + QLatin1Char('/') + QFileInfo(path).fileName();
    if (!QFileInfo::exists(target)) {  // an existing copy is the day's first state
        const FileReadResult read = Read(path);
        // A failed read has already noted the file unreadable, so later writes are refused and no
        // backup failure is recorded.
        if (read.status != FileReadStatus::Ok) return true;  // unreadable: never written
        if (!QDir().mkpath(dayFolder))
            return fail(
                QStringLiteral("der Ordner \"%1\" kann nicht angelegt werden").arg(dayFolder));
        QSaveFile copy(target);
        // errno is cleared so the check below sees only what this attempt set: EFBIG or ENOSPC
        // chooses the disk-full text, anything else QSaveFile's error string.
        errno = 0;
        if (!copy.open(QIODevice::WriteOnly) || copy.write(read.bytes) != read.bytes.size() ||
            !copy.commit()) {
            const int error = errno;
            return fail(QStringLiteral("\"%1\" kann nicht geschrieben werden (%2)")
                            .arg(target, error == EFBIG || error == ENOSPC
                                             ? QStringLiteral("kein Speicherplatz")
                                             : copy.errorString()));
        }
        // Old day folders are pruned only after a new copy: with 16 day folders, indexes 14 and
        // 15, the two oldest, are removed.
        const QStringList days = BackupDays(folder);
        for (qsizetype i = kKeepBackupDays; i < days.size(); ++i)
            QDir(folder + QLatin1Char('/') + days[i]).removeRecursively();
    }
    // A fresh copy and one found already in place both end today's backup for this file and clear
    // a recorded backup failure.
    done();
    NoteFailure(path, true, true, {});
    return true;
}

void NoteWrite(const QString& path, bool written, const QString& reason)
{
    // A failure without a reason still gets a text, so the status bar and the message never show
    // an empty reason.
    NoteFailure(path, false, written,
                reason.isEmpty() && !written ? QStringLiteral("Schreibfehler") : reason);
}

std::vector<FailedWrite> FailedWrites()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<FailedWrite> out;
    for (const QString& key : s.failedOrder) out.push_back(s.failed.value(key));
    return out;
}

QString FailureMessageText(const FailedWrite& failure)
{
    if (failure.backup) {
        return QStringLiteral(
                   "Die tägliche Sicherung der Datei \"%1\" ist fehlgeschlagen: %2.\r\n\r\n"
                   "Die Datei selbst wird weiter gespeichert; die Sicherung wird beim nächsten "
                   "Speichern erneut versucht.")
            .arg(failure.path, failure.reason);
    }
    return QStringLiteral(
               "Die Datei \"%1\" konnte nicht gespeichert werden: %2.\r\n\r\n"
               "Die Änderungen sind nur im Speicher. Bitte beheben Sie den Fehler (z.B. "
               "Speicherplatz freigeben); beim nächsten Speichern wird es erneut versucht.")
        .arg(failure.path, failure.reason);
}

QString FailureStatusText()
{
    QStringList files, backups;
    // Entries are reduced to file names without duplicates, so the same name failing in two
    // folders appears once.
    for (const FailedWrite& failure : FailedWrites()) {
        const QString name = QFileInfo(failure.path).fileName();
        QStringList& list = failure.backup ? backups : files;
        if (!list.contains(name)) list.append(name);
    }
    // Short, for the status bar: a file not written matters more than its missing backup.
    if (!files.isEmpty()) return QStringLiteral("Nicht gespeichert: ") + files.join(u", ");
    if (!backups.isEmpty())
        return QStringLiteral("Sicherung fehlgeschlagen: ") + backups.join(u", ");
    return {};
}

void SetFailureListener(std::function<void()> listener)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.failureListener = std::move(listener);
}

void SetTodayForTests(std::function<QDate()> today)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.today = std::move(today);
}

void SetReadFaultForTests(std::function<ReadFault(const QString& path)> fault)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.fault = std::move(fault);
}

void ResetForTests()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.unreadable.clear();
    s.unreadableOrder.clear();
    s.listener = nullptr;
    s.fault = nullptr;
    s.watched.clear();
    s.backedUp.clear();
    s.today = nullptr;
    s.failedOrder.clear();
    s.failed.clear();
    s.failureListener = nullptr;
}

}  // namespace FileGuard
