// The playlist loader over a small database, then the playlist writers.
#include "FuzzFiles.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/musicdb/TPlaylistFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Two titles under one header give the playlists known file names; sizeof kDb - 1 leaves out
    // the literal's closing zero byte.
    static const uint8_t kDb[] =
        "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[/m/a.mp3]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n"
        "[/m/b.mp3]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n";
    DMMusicDB db;
    db.DatabasePath = FuzzFile("DM_DB.dmd", kDb, sizeof kDb - 1);
    db.PlaylistPath = FuzzFile("DM_PL.dmp", data, size);
    // The database is loaded before the playlists so that playlist entries can resolve to its
    // titles.
    db.Load(nullptr, false);
    TPlaylistLoadReport report;
    db.LoadPlaylists(&report, true);
    // Only a loaded playlist is edited and has its section renamed in the playlist file.
    if (db.PlaylistCount() > 0) {
        DMPlayList* first = db.PlaylistAt(0);
        first->AddTitle(db.TitleAt(0), true);
        TPlaylistFile(db.PlaylistPath).RenameSection(first->Name(), QStringLiteral("x"));
    }
    // Purging a file exercises the removal of a title from every loaded playlist.
    db.PurgeFilesFromPlaylists({QStringLiteral("/m/b.mp3")});
    return 0;
}
