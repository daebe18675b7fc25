// duomix-tool: the program's core without a window. "info" loads a database file and a
// playlist file exactly as the program does at start, writes nothing, and tells what it found.
#include "core/musicdb/DMMusicDB.h"
#include "core/musicdb/TLoadReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

int Usage()
{
    QTextStream(stderr) << "Aufruf: duomix-tool info DATENORDNER\n"
                           "        duomix-tool info DATENBANK.dmd [PLAYLISTEN.dmp]\n";
    return 2;
}

void PrintList(const QString& title, const QStringList& lines)
{
    if (lines.isEmpty()) return;
    Out() << title << " (" << lines.size() << "):\n";
    for (const QString& line : lines) Out() << "    " << line << "\n";
}

int Info(const QStringList& args)
{
    if (args.isEmpty() || args.size() > 2) return Usage();
    QString databasePath = args[0];
    QString playlistPath = args.size() > 1 ? args[1] : QString();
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

    if (!playlistPath.isEmpty()) {
        TPlaylistLoadReport playlists;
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
        }
    }
    Out().flush();
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) return Usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("info")) return Info(args);
    return Usage();
}
