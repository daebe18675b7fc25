// Issue 31, mends 2 and 7: no playlist entry is erased by an import or by a load against an
// empty catalogue; sections whose names differ only in letter case are one playlist with the
// entries of both, and every writer treats them so.
#include "core/musicdb/TFolderImport.h"
#include "core/musicdb/TLoadReport.h"
#include "core/musicdb/TPlaylistFile.h"
#include "core/settings/TIniImage.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

QStringList Paths(const DMPlayList* playlist)
{
    QStringList out;
    for (int i = 0; playlist && i < playlist->TitleCount(); ++i)
        out << playlist->TitleAt(i)->FileName;
    return out;
}

// A data folder with the playlist file but no database: the load and an import that starts a new
// catalogue leave every playlist entry in the file, and the playlist whose titles the import
// brings is whole afterwards.
TEST(PlaylistEntriesKept, AnImportIntoAnEmptyCatalogueErasesNoPlaylistEntry)
{
    const struct {
        const char* name;
        bool addToOld;
    } cases[] = {{"new catalogue", false}};  // an empty catalogue is always started anew
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MusicDBRig rig;
        RecordingWait wait;
        INI_IMAGE ini;
        const QString music = rig.dir.filePath("Musik");
        WriteAll(music + "/a.wav", "kein Ton");
        WriteAll(music + "/b.wav", "kein Ton");
        const QByteArray playlists =
            ("[~~LAST~~]\r\nFavorite=1\r\nTitle_0=" + music + "/a.wav\r\nTitle_1=" + music +
             "/b.wav\r\n[Party]\r\nFavorite=0\r\nTitle_0=/anderswo/c.mp3\r\n")
                .toUtf8();
        MusicDBRig::Write(rig.PlPath(), playlists);
        TLoadReport loaded;
        rig.db->Load(&loaded);
        TPlaylistLoadReport report;
        rig.db->LoadPlaylists(&report);
        EXPECT_TRUE(report.erased.isEmpty());
        EXPECT_EQ(report.keptForEmptyDatabase, 2);
        EXPECT_EQ(MusicDBRig::Read(rig.PlPath()), playlists) << "the load wrote nothing";

        TFolderImport import({*rig.db, rig.questions, rig.progress, wait, rig.pump, rig.clock},
                             ini);
        import.Run(TImportChoice{music + "/", c.addToOld, ini.System.FileTypes});
        ASSERT_EQ(import.Imported(), 2);
        EXPECT_EQ(MusicDBRig::Read(rig.PlPath()), playlists) << "the import wrote no playlist";
        EXPECT_EQ(Paths(rig.db->FindPlaylist(u"~~LAST~~")),
                  (QStringList{music + "/a.wav", music + "/b.wav"}));
    }
}

// Mend 7: sections whose names differ only in letter case.
TEST(PlaylistEntriesKept, SectionsDifferingInLetterCaseAreOnePlaylist)
{
    MusicDBRig rig;
    for (const char* path : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"}) rig.Add(path);
    MusicDBRig::Write(rig.PlPath(),
                      "[Party]\r\nFavorite=1\r\nTitle_0=/m/a.mp3\r\nTitle_1=/m/b.mp3\r\n"
                      "[Andere]\r\nTitle_0=/m/d.mp3\r\n"
                      "[PARTY]\r\nFavorite=0\r\nTitle_0=/m/c.mp3\r\n");
    TPlaylistLoadReport report;
    rig.db->LoadPlaylists(&report);
    ASSERT_EQ(rig.db->PlaylistCount(), 2);
    DMPlayList* party = rig.db->FindPlaylist(u"party");
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->Name(), QString("Party"));
    EXPECT_EQ(Paths(party), (QStringList{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
    EXPECT_TRUE(party->Favorite);
    ASSERT_EQ(report.duplicates.size(), 1);
    EXPECT_TRUE(report.duplicates.front().startsWith("PARTY"));

    // A rewrite leaves one section; the entries do not double at the next start.
    party->RemoveTitle(rig.db->FindTitle(u"/m/b.mp3"), true);
    EXPECT_EQ(
        MusicDBRig::Text(rig.PlPath()),
        "[Party]\nFavorite=1\nTitle_0=/m/a.mp3\nTitle_1=/m/c.mp3\n[Andere]\nTitle_0=/m/d.mp3\n");
    rig.Reopen();
    for (const char* path : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"}) rig.Add(path);
    rig.db->LoadPlaylists();
    EXPECT_EQ(Paths(rig.db->FindPlaylist(u"Party")), (QStringList{"/m/a.mp3", "/m/c.mp3"}));
}

TEST(PlaylistEntriesKept, RenameAndEraseReachEverySectionOfTheName)
{
    const QByteArray file =
        "[Party]\r\nTitle_0=/m/a.mp3\r\n[x]\r\nTitle_0=/m/a.mp3\r\n"
        "[party]\r\nTitle_0=/m/b.mp3\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("DM_PL.dmp");
    MusicDBRig::Write(path, file);
    ASSERT_TRUE(TPlaylistFile(path).RenameSection("PARTY", "Feier"));
    EXPECT_EQ(MusicDBRig::Text(path),
              "[Feier]\nTitle_0=/m/a.mp3\n[x]\nTitle_0=/m/a.mp3\n[Feier]\nTitle_0=/m/b.mp3\n");
    ASSERT_TRUE(TPlaylistFile(path).EraseSection("feier"));
    EXPECT_EQ(MusicDBRig::Text(path), "[x]\nTitle_0=/m/a.mp3\n");
}

}  // namespace
