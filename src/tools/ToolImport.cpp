/*
 * Runs the folder import from the command line. It parses the arguments and refuses when the
 * folder is missing or when the program already runs on the same settings file. It then loads the
 * database and playlists from the data folder and hands a TImportChoice to TFolderImport, with
 * terminal versions of the question, progress, wait and clock services. Ctrl+C during the run
 * turns into a cancel. The outcome after the final flush decides the exit code.
 */
#include "ToolImport.h"
#include "ToolTerminal.h"

#include "core/base/Clock.h"
#include "core/base/Environment.h"
#include "core/base/FileGuard.h"
#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/musicdb/TFolderImport.h"
#include "core/settings/TIniImage.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

int Usage()
{
    Err() << "Aufruf: duomix-tool import ORDNER [--data DATENORDNER] [--types mp3,ogg,...] "
             "[--playlist]\n";
    return 2;
}

}  // namespace

int ImportCommand(const QStringList& args)
{
    if (args.isEmpty()) return Usage();
    const TEnvironment env = TEnvironment::FromProcess();
    QString folder;
    // Default data folder under the user's data home; --data replaces it.
    QString data = env.DataHome() + QStringLiteral("/Duomix/3.0");
    QStringList types;
    bool playlist = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size()) {
            data = args[++i];
        } else if (args[i] == QLatin1String("--types") && i + 1 < args.size()) {
            // Lowercased and split on commas with empty pieces dropped, so "MP3,,ogg" gives mp3
            // and ogg.
            types = args[++i].toLower().split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (args[i] == QLatin1String("--playlist")) {
            playlist = true;
        } else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            folder = args[i];
        } else {
            return Usage();
        }
    }
    if (!QFileInfo(folder).isDir()) {
        Err() << "Verzeichnis nicht gefunden: " << folder << "\n";
        return 2;
    }
    // The running program owns its files; two writers would lose one side's changes.
    if (ProgramRuns(env.SettingsFile())) {
        Err() << "Duomix läuft: bitte das Programm beenden oder dort importieren.\n";
        return 2;
    }

    TImportChoice choice;
    choice.folder = QDir(folder).absolutePath() + QLatin1Char('/');
    // Without --types the choice keeps its default file types; with it, each type key is on
    // exactly when listed, so unknown names in the list switch nothing on.
    if (!types.isEmpty()) {
        for (size_t i = 0; i < choice.fileTypes.size(); ++i)
            choice.fileTypes[i] = types.contains(QLatin1String(kFileTypeKeys[i]));
    }
    PrintingQuestions questions;
    TerminalProgress progress;
    TerminalWait wait;
    NoPump pump;
    SteadyClock clock;
    QDir().mkpath(data);
    DMMusicDB db(TMusicDBServices{&questions, &progress, &pump, &clock});
    db.DatabasePath = data + QStringLiteral("/DM_DB.dmd");
    db.PlaylistPath = data + QStringLiteral("/DM_PL.dmp");
    WatchForBackup(data, {db.DatabasePath, db.PlaylistPath, env.SettingsFile()});
    db.Load();
    // An import erases no playlist entry: the playlists are read, never written back here.
    db.LoadPlaylists(nullptr, false);
    if (FileGuard::IsUnreadable(db.DatabasePath) || FileGuard::IsUnreadable(db.PlaylistPath)) {
        for (const FileGuard::Unreadable& file : FileGuard::UnreadableFiles())
            Err() << FileGuard::MessageText(file) << "\n";
        return 2;
    }
    // Set from whether the database already holds any titles.
    choice.addToOld = db.Count() > 0;
    INI_IMAGE ini;
    ini.System.SaveNewImportAsPlaylist = playlist;

    bool cancelled = false;
    TFolderImport import({db, questions, progress, wait, pump, clock}, ini);
    {
        // SIGINT is caught only while the import runs, and interruptSeen is read before the
        // catcher restores the default handler.
        const InterruptCatcher catcher;
        import.Run(choice);
        cancelled = interruptSeen;
    }
    // The "nothing new" line appears only for a run that was not cancelled.
    if (import.Imported() == 0 && !cancelled)
        QTextStream(stdout) << "Keine neuen Titel in " << folder << "\n";
    // Pending writes are flushed first, so the failure check below sees the state after the last
    // write.
    db.FlushWrites();
    // A failed write is no success: the operator's files do not hold the import.
    if (ReportFailedWrites() || !import.Saved()) {
        Err() << "Der Import wurde NICHT vollständig gespeichert.\n";
        return 2;
    }
    // A saved but interrupted import still exits 1, not 0.
    return cancelled ? 1 : 0;
}
