// duomix-tool: the program's core without a window. "info" loads a database file and a
// playlist file exactly as the program does at start, writes nothing, and tells what it found.
// "check" tells what a load would lose or change (exit 0 clean, 1 findings, 2 unreadable);
// "restore" puts a day's backup (Backup/YYYY-MM-DD) back after asking; "import" reads a folder
// into the database; "plays" writes the play log of a period as one CSV; "render" mixes a saved
// playlist through the twin decks into a file.
#include "ToolImport.h"
#include "ToolPlays.h"
#include "ToolRender.h"
#include "ToolTerminal.h"
#include "core/base/Environment.h"
#include "core/base/FileGuard.h"
#include "core/base/TBackupRestore.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/musicdb/TLoadReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Keeps one stream on stdout for the whole run in a function-local static, so every command writes
// through the same buffer. Restore flushes it before reading the answer from stdin, so the
// question is on screen before the tool waits.
QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

// Prints the call forms to stderr and returns 2, the same code Check and Restore use when they
// refuse, so a wrong call is never mistaken for success or for findings.
int Usage()
{
    QTextStream(stderr)
        << "Aufruf: duomix-tool info DATENORDNER\n"
           "        duomix-tool info DATENBANK.dmd [PLAYLISTEN.dmp]\n"
           "        duomix-tool check DATENORDNER\n"
           "        duomix-tool restore JJJJ-MM-TT [DATENORDNER]\n"
           "        duomix-tool import ORDNER [--data DATENORDNER] [--types mp3,ogg,...] "
           "[--playlist]\n"
           "        duomix-tool plays VON BIS [--data DATENORDNER] [--out DATEI.csv]\n"
           "        duomix-tool render PLAYLISTE AUSGABE.wav|AUSGABE.flac [--data DATENORDNER] "
           "[--fade SEKUNDEN] [--titles ANZAHL]\n";
    return 2;
}

// An empty list prints nothing, not even its heading. Otherwise it prints the heading with the
// count, for example "  Übersprungene Abschnitte (2):", and then each line indented by four
// spaces.
void PrintList(const QString& title, const QStringList& lines)
{
    if (lines.isEmpty()) return;
    Out() << title << " (" << lines.size() << "):\n";
    for (const QString& line : lines) Out() << "    " << line << "\n";
}

// Passes false to Load and LoadPlaylists, as Check does, and only prints what the two report
// structures and the database hold. It returns 0 whenever the arguments are valid, even if neither
// file exists.
int Info(const QStringList& args)
{
    // No argument, or more than two, goes to Usage and exits with 2.
    if (args.isEmpty() || args.size() > 2) return Usage();
    QString databasePath = args[0];
    QString playlistPath = args.size() > 1 ? args[1] : QString();
    // A folder replaces both paths. For "info DIR other.dmp" the playlists are read from
    // DIR/DM_PL.dmp, and the second argument is ignored.
    if (QFileInfo(databasePath).isDir()) {
        const QDir folder(databasePath);
        databasePath = folder.filePath(QStringLiteral("DM_DB.dmd"));
        playlistPath = folder.filePath(QStringLiteral("DM_PL.dmp"));
    }

    DMMusicDB db;
    db.DatabasePath = databasePath;
    db.PlaylistPath = playlistPath;
    TLoadReport report;
    db.Load(&report, false);
    Out() << "Musikdatenbank: " << databasePath << "\n";
    if (!report.fileFound) {
        Out() << "  Datei nicht gefunden: das Programm beginnt mit einer leeren Datenbank.\n";
    } else {
        Out() << "  Kodierung: " << EncodingName(report.encoding) << "\n";
        Out() << "  Abschnitte: " << report.sections << "\n";
        Out() << "  Titel: " << db.Count() << "\n";
        PrintList(QStringLiteral("  Übersprungene Abschnitte"), report.skipped);
        PrintList(QStringLiteral("  Unlesbare Werte (Vorgaben bleiben)"), report.unreadable);
        if (report.migrationDue) {
            Out() << "  Beim Laden würden die Bewertungen umgekehrt (CorrectedNotes fehlt) und die "
                     "Datei neu geschrieben.\n";
        }
        if (report.rewriteDue)
            Out() << "  Beim Laden würde die Datei neu geschrieben (ClearDSP fehlt).\n";
    }

    // A database file given alone leaves playlistPath empty, so the whole playlist section is left
    // out.
    if (!playlistPath.isEmpty()) {
        TPlaylistLoadReport playlists;
        // Runs after Load so that playlist entries are matched against the titles just loaded.
        // This is why unknownTitles and keptForEmptyDatabase depend on the database section above.
        db.LoadPlaylists(&playlists, false);
        Out() << "Playlisten: " << playlistPath << "\n";
        if (!playlists.fileFound) {
            Out() << "  Datei nicht gefunden.\n";
        } else {
            Out() << "  Kodierung: " << EncodingName(playlists.encoding) << "\n";
            Out() << "  Abschnitte: " << playlists.sections << "\n";
            Out() << "  Playlisten: " << db.PlaylistCount() << "\n";
            Out() << "  Einträge: " << playlists.entries << "\n";
            if (playlists.unknownTitles > 0) {
                Out() << "  Einträge ohne Titel in der Datenbank (nur im Speicher verworfen): "
                      << playlists.unknownTitles << "\n";
            }
            PrintList(QStringLiteral("  Übersprungene Abschnitte"), playlists.skipped);
            PrintList(
                QStringLiteral("  Leere Playlisten, deren Abschnitt beim Laden gelöscht würde"),
                playlists.erased);
            PrintList(QStringLiteral("  Doppelte Playlisten (Groß-/Kleinschreibung)"),
                      playlists.duplicates);
            if (playlists.keptForEmptyDatabase > 0) {
                Out() << "  Playlisten ohne bekannte Titel, die bleiben (die Datenbank ist leer): "
                      << playlists.keptForEmptyDatabase << "\n";
            }
        }
    }
    Out().flush();
    return 0;
}

// Exit 0: a load takes everything as it is; 1: it would lose or change something; 2: a file
// exists but cannot be read.
int Check(const QStringList& args)
{
    // Takes exactly one argument, the data folder; anything else exits with 2 through Usage.
    if (args.size() != 1) return Usage();
    const QFileInfo given(args[0]);
    // The folder must be a directory that can be read and entered. Otherwise the tool exits with 2
    // before any load, and the message depends on whether the path exists at all.
    if (!given.isDir() || !given.isReadable() || !given.isExecutable()) {
        Err() << (given.exists() ? QStringLiteral("Der Datenordner \"%1\" ist nicht lesbar.\n")
                                 : QStringLiteral("Der Datenordner \"%1\" existiert nicht.\n"))
                     .arg(args[0]);
        Out() << "Ergebnis: nicht lesbar\n";
        Out().flush();
        return 2;
    }
    const QDir folder(args[0]);
    DMMusicDB db;
    db.DatabasePath = folder.filePath(QStringLiteral("DM_DB.dmd"));
    db.PlaylistPath = folder.filePath(QStringLiteral("DM_PL.dmp"));
    TLoadReport report;
    db.Load(&report, false);
    TPlaylistLoadReport playlists;
    db.LoadPlaylists(&playlists, false);
    int findings = 0;
    // Every finding is printed indented and counted; the count alone decides between exit 1 and
    // exit 0.
    const auto finding = [&](const QString& text) {
        Out() << "  " << text << "\n";
        ++findings;
    };
    Out() << "Musikdatenbank: " << db.DatabasePath << "\n";
    // An unreadable database prints the reason of each entry that FileGuard::UnreadableFiles
    // returns. Its skipped sections and unreadable values are then not reported.
    if (report.readFailed) {
        for (const auto& file : FileGuard::UnreadableFiles())
            Out() << "  NICHT LESBAR: " << file.reason << "\n";
    } else if (!report.fileFound) {
        Out() << "  Datei nicht gefunden.\n";
    } else {
        Out() << "  Titel: " << db.Count() << "\n";
        for (const QString& s : report.skipped)
            finding(QStringLiteral("Abschnitt geht verloren: ") + s);
        for (const QString& s : report.unreadable)
            finding(QStringLiteral("Unlesbarer Wert, Vorgabe gilt: ") + s);
        if (report.migrationDue)
            finding(QStringLiteral("Bewertungen würden umgekehrt (CorrectedNotes fehlt)"));
        if (report.rewriteDue)
            finding(QStringLiteral("Datei würde neu geschrieben (ClearDSP fehlt)"));
    }
    Out() << "Playlisten: " << db.PlaylistPath << "\n";
    if (playlists.readFailed) {
        Out() << "  NICHT LESBAR\n";
    } else if (!playlists.fileFound) {
        Out() << "  Datei nicht gefunden.\n";
    } else {
        Out() << "  Playlisten: " << db.PlaylistCount() << "\n";
        // Each playlist entry whose title is not in the database counts as one finding. Three such
        // entries alone give "Ergebnis: 3 Befunde" and exit 1.
        for (const QString& s : playlists.unknownEntries)
            finding(QStringLiteral("Eintrag ohne Titel in der Datenbank: ") + s);
        for (const QString& s : playlists.skipped)
            finding(QStringLiteral("Playlist übersprungen: ") + s);
        for (const QString& s : playlists.erased)
            finding(QStringLiteral("Playlist würde gelöscht (leer): ") + s);
        for (const QString& s : playlists.duplicates)
            finding(QStringLiteral("Playlist doppelt (Groß-/Kleinschreibung): ") + s);
    }
    // Unreadable takes precedence over findings. Three findings together with an unreadable
    // playlist file still print "nicht lesbar" and exit with 2.
    const bool unreadable = report.readFailed || playlists.readFailed;
    Out() << (unreadable ? "Ergebnis: nicht lesbar\n"
              : findings ? QStringLiteral("Ergebnis: %1 Befunde\n").arg(findings)
                         : QStringLiteral("Ergebnis: sauber\n"));
    Out().flush();
    return unreadable ? 2 : findings ? 1 : 0;
}

// Exit 0 restored, 1 not confirmed, 2 refused or failed (then every file is as it was).
int Restore(const QStringList& args)
{
    if (args.isEmpty() || args.size() > 2) return Usage();
    const TEnvironment env = TEnvironment::FromProcess();
    // With no folder argument, the data folder is derived from the environment's data home.
    const QString data = args.size() > 1 ? args[1] : env.DataHome() + QStringLiteral("/Duomix/3.0");
    // A backed-up settings file goes back to the settings only for the program's own data folder.
    TBackupRestore restore(data, args.size() == 1 ? env.SettingsFile() : QString());
    // The backup for the given date is checked before the running-program test, so a bad date is
    // refused even while the program runs.
    const TBackupRestore::Refusal refusal = restore.Prepare(args[0]);
    if (refusal != TBackupRestore::Refusal::None) {
        Err() << restore.RefusalText(refusal, args[0]) << "\n";
        return 2;
    }
    // Always asks about the environment's settings file, even when another data folder is given.
    if (ProgramRuns(env.SettingsFile())) {
        Err() << "Duomix läuft: bitte das Programm beenden, dann wiederherstellen.\n";
        return 2;
    }
    Out() << "Sicherung vom " << args[0] << " ersetzt:\n";
    for (const auto& item : restore.Items()) Out() << "    " << item.target << "\n";
    Out() << "Wiederherstellen? (j/n) ";
    Out().flush();
    // Only "j" or "ja", in any case and after trimming, confirms. An empty line or end of input
    // counts as no and exits with 1 without touching any file.
    const QString answer = QTextStream(stdin).readLine().trimmed();
    if (answer.compare(QStringLiteral("j"), Qt::CaseInsensitive) != 0 &&
        answer.compare(QStringLiteral("ja"), Qt::CaseInsensitive) != 0) {
        Out() << "Nichts geändert.\n";
        return 1;
    }
    QStringList targets;
    for (const auto& item : restore.Items()) targets.append(item.target);
    // The files as they are now go into today's backup first, as every write does.
    WatchForBackup(data, targets);
    QString failure;
    if (!restore.Run(&failure)) {
        Err() << "Nicht wiederhergestellt: " << failure << "\n";
        // Also lists failed backup writes next to the failure that Run reported.
        ReportFailedWrites();
        return 2;
    }
    // Even when Run succeeds, any failed write or backup turns the exit code into 2.
    if (ReportFailedWrites()) return 2;
    Out() << "Wiederhergestellt.\n";
    return 0;
}

}  // namespace

// The first argument selects the command, and the remaining arguments go to it unchanged. An
// unknown command or no command prints the usage and exits with 2.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Drops the program name, so args[0] is the command.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) return Usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("info")) return Info(args);
    if (command == QLatin1String("check")) return Check(args);
    if (command == QLatin1String("restore")) return Restore(args);
    if (command == QLatin1String("import")) return ImportCommand(args);
    if (command == QLatin1String("plays")) return PlaysCommand(args);
    if (command == QLatin1String("render")) return RenderCommand(args);
    return Usage();
}
