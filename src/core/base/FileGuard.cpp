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

struct State {
    std::mutex mutex;
    QHash<QString, QString> unreadable;  // absolute path -> reason
    QStringList unreadableOrder;
    std::function<void(const FileGuard::Unreadable&)> listener;
    std::function<FileGuard::ReadFault(const QString&)> fault;
    QHash<QString, QString> watched;  // absolute path -> backup folder
    QSet<QString> backedUp;
};

State& S()
{
    static State state;
    return state;
}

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
        default:
            return QStringLiteral("Fehler %1: %2")
                .arg(error)
                .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

void NoteUnreadable(const QString& path, const QString& reason)
{
    std::function<void(const FileGuard::Unreadable&)> listener;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        const QString key = Key(path);
        if (s.unreadable.contains(key)) return;
        s.unreadable.insert(key, reason);
        s.unreadableOrder.append(key);
        listener = s.listener;
    }
    qCCritical(lcBase).noquote() << "Datei nicht lesbar, bleibt in diesem Lauf unverändert:" << path
                                 << "-" << reason;
    if (listener) listener({path, reason});
}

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
        if (s.fault) fault = s.fault(path);
    }
    const QByteArray native = QFile::encodeName(path);
    FileReadResult result;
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
    const qint64 expected = S_ISREG(info.st_mode) ? qint64(info.st_size) : -1;
    QByteArray bytes;
    if (expected > 0) bytes.reserve(expected);
    char buffer[65536];
    qint64 total = 0;
    for (;;) {
        qint64 want = qint64(sizeof buffer);
        if (fault.kind == ReadFault::StopsAfter) {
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
    if (!IsUnreadable(path)) return true;
    qCWarning(lcBase).noquote() << "Nicht geschrieben, die Datei war nicht lesbar:" << path;
    return false;
}

std::vector<Unreadable> UnreadableFiles()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<Unreadable> out;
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
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    QStringList days;
    for (const QString& name : QDir(backupFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (day.match(name).hasMatch()) days.append(name);
    }
    std::sort(days.begin(), days.end(), std::greater<>());
    return days;
}

void BeforeWrite(const QString& path)
{
    const QString key = Key(path);
    QString folder;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        if (s.backedUp.contains(key) || s.unreadable.contains(key)) return;
        folder = s.watched.value(key);
        if (folder.isEmpty()) return;
        s.backedUp.insert(key);
    }
    if (!QFileInfo::exists(path)) return;
    const QString dayFolder =
        folder + QLatin1Char('/') + QDate::currentDate().toString(Qt::ISODate);
    const QString target = dayFolder + QLatin1Char('/') + QFileInfo(path).fileName();
    if (QFileInfo::exists(target)) return;  // today's copy is the day's first state
    const FileReadResult read = Read(path);
    if (read.status != FileReadStatus::Ok) return;
    if (!QDir().mkpath(dayFolder)) {
        qCWarning(lcBase).noquote() << "Sicherungsordner nicht anlegbar:" << dayFolder;
        return;
    }
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(read.bytes) != read.bytes.size() ||
        !copy.commit()) {
        qCWarning(lcBase).noquote() << "Sicherung nicht geschrieben:" << target;
        return;
    }
    const QStringList days = BackupDays(folder);
    for (qsizetype i = kKeepBackupDays; i < days.size(); ++i)
        QDir(folder + QLatin1Char('/') + days[i]).removeRecursively();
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
}

}  // namespace FileGuard
