/*
 * Routes every Qt message through one handler that writes a timestamped line to stderr and, once a
 * folder is set, appends it to that day's file. One process-wide LogState, guarded by its mutex,
 * holds the folder, the open file and its day, and the handler that was installed before.
 * StartLogFile installs the handler, creates the folder and prunes old dated files; StopLogFile
 * restores the earlier handler and closes the file. CaughtText and LogCaught rethrow the exception
 * being handled to read its text, so they work only inside a catch block.
 */
#include "Logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <exception>

Q_LOGGING_CATEGORY(lcBase, "duomix.base")
Q_LOGGING_CATEGORY(lcSettings, "duomix.settings")
Q_LOGGING_CATEGORY(lcTitles, "duomix.titles")
Q_LOGGING_CATEGORY(lcAudio, "duomix.audio")
Q_LOGGING_CATEGORY(lcMusicDb, "duomix.musicdb")
Q_LOGGING_CATEGORY(lcPlaylist, "duomix.playlist")
Q_LOGGING_CATEGORY(lcPlayer, "duomix.player")
Q_LOGGING_CATEGORY(lcDecks, "duomix.decks")
Q_LOGGING_CATEGORY(lcViews, "duomix.views")
Q_LOGGING_CATEGORY(lcExport, "duomix.export")
Q_LOGGING_CATEGORY(lcApp, "duomix.app")
Q_LOGGING_CATEGORY(lcUi, "duomix.ui")

namespace {

// Shared by Handler, StartLogFile, StopLogFile and CurrentLogFile; every field is read and written
// under mutex. An empty folder means messages reach stderr only.
struct LogState {
    QMutex mutex;
    QString folder;
    QDate day;
    QFile file;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

// A function-local static is built on its first call, so it exists as soon as any message reaches
// the handler, and C++ makes that first construction thread-safe.
LogState& State()
{
    static LogState state;
    return state;
}

// The level word of each line; "?" covers any value outside the enum.
const char* LevelName(QtMsgType type)
{
    switch (type) {
        case QtDebugMsg:
            return "debug";
        case QtInfoMsg:
            return "info";
        case QtWarningMsg:
            return "warning";
        case QtCriticalMsg:
            return "critical";
        case QtFatalMsg:
            return "fatal";
    }
    return "?";
}

// Opens the file of the day; the caller holds the lock.
void OpenDay(LogState& state, QDate day)
{
    // Same day and the file is open: keep appending. After midnight the day differs, so the old
    // file is closed and the new day's file is opened. A failed open leaves the file closed, so
    // the next message tries again.
    if (state.file.isOpen() && state.day == day) return;
    state.file.close();
    state.day = day;
    state.file.setFileName(QDir(state.folder).filePath(Logging::LogFileName(day)));
    // Append, so a restart on the same day continues that day's file.
    if (!state.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        // Reported with fprintf rather than a Qt message, because the caller holds the mutex and a
        // Qt message would come back into Handler, which locks the same mutex.
        std::fprintf(stderr, "duomix: Protokolldatei %s kann nicht geschrieben werden: %s\n",
                     qPrintable(state.file.fileName()), qPrintable(state.file.errorString()));
    }
}

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // One timestamp serves both the line and the choice of day file, so a line stamped just before
    // midnight lands in that day's file.
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray line =
        QStringLiteral("%1 %2 %3: %4\n")
            .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                 QString::fromLatin1(LevelName(type)),
                 QString::fromLatin1(context.category ? context.category : "default"), text)
            .toUtf8();
    // Written before and outside the lock, so every message reaches stderr even when no log folder
    // is set.
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    LogState& state = State();
    {
        const QMutexLocker lock(&state.mutex);
        if (!state.folder.isEmpty()) {
            OpenDay(state, now.date());
            if (state.file.isOpen()) {
                state.file.write(line);
                // Flushed after every line, so the file is complete when the program ends
                // suddenly, including by the abort below.
                state.file.flush();
            }
        }
    }
    // A fatal message ends the program only after it has been written to both places.
    if (type == QtFatalMsg) std::abort();
}

void RemoveOldFiles(const QString& folder, QDate today)
{
    // A file is removed only when its date is before today minus kKeepDays: with 14, a file dated
    // 15 days ago goes and one dated 14 days ago stays.
    const QDate oldest = today.addDays(-Logging::kKeepDays);
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("Duomix-*.log")}, QDir::Files);
    for (const QFileInfo& info : files) {
        // The base name without ".log" has a seven-character prefix before its ISO date. Names
        // whose rest does not parse as a date are invalid and are left alone.
        const QDate day = QDate::fromString(info.completeBaseName().mid(7), Qt::ISODate);
        if (day.isValid() && day < oldest && !QFile::remove(info.filePath())) {
            qCWarning(lcBase) << "Alte Protokolldatei bleibt:" << info.filePath();
        }
    }
}

}  // namespace

namespace Logging {

QString LogFileName(QDate day)
{
    return QStringLiteral("Duomix-%1.log").arg(day.toString(Qt::ISODate));
}

bool StartLogFile(const QString& folder, QDate today)
{
    LogState& state = State();
    // The folder is created outside the lock. mkpath also succeeds when the folder already exists,
    // and an empty folder counts as failure.
    const bool made = !folder.isEmpty() && QDir().mkpath(folder);
    {
        const QMutexLocker lock(&state.mutex);
        // Closing the file and resetting the day makes the next message open the file in the new
        // folder.
        state.file.close();
        state.folder = made ? folder : QString();
        state.day = {};
        // Installed only once, because a second install would store Handler itself as the previous
        // handler.
        if (!state.installed) {
            state.previous = qInstallMessageHandler(Handler);
            state.installed = true;
        }
    }
    // The warning is logged after the lock is released, because it passes through Handler, which
    // takes the same mutex. RemoveOldFiles may log too, so it also runs unlocked.
    if (!made) {
        qCWarning(lcBase) << "Protokollordner kann nicht angelegt werden:" << folder;
        return false;
    }
    RemoveOldFiles(folder, today);
    return true;
}

void StopLogFile()
{
    LogState& state = State();
    const QMutexLocker lock(&state.mutex);
    // Restores whatever was installed before; a null previous handler means Qt's default.
    if (state.installed) qInstallMessageHandler(state.previous);
    state.installed = false;
    state.file.close();
    state.folder.clear();
}

QString CurrentLogFile()
{
    LogState& state = State();
    const QMutexLocker lock(&state.mutex);
    if (state.folder.isEmpty()) return {};
    // Built from today's date rather than from the stored day, so it names the current file even
    // before any message has opened it.
    return QDir(state.folder).filePath(LogFileName(QDate::currentDate()));
}

QString CaughtText()
{
    try {
        // Rethrows the exception being handled so that its type can be matched; called outside a
        // catch block, this ends the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unbekannte Ausnahme");
    }
}

void LogCaught(const QLoggingCategory& category, const char* where)
{
    const QString text = CaughtText();
    qCCritical(category, "%s: %s", where, qPrintable(text));
}

}  // namespace Logging
