/*
 * Tests how the music database loads, edits and saves its playlist file, using a rig that gives
 * each test a fresh database and file paths. PlaylistRig registers four catalogue titles so
 * playlist entries can resolve against them, and its helpers read back playlist names and entry
 * paths. Each test writes raw file text, calls load or edit methods, then checks both memory and
 * the file contents. The expected texts show two save styles: whole-section rewrites numbered from
 * zero with a Favorite line, and write-through appends keyed by the entry's one-based position.
 */
#include "core/musicdb/DMPlayList.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Each instance registers the same four titles, so every test starts with a, b, c and d in the
// catalogue and an untouched playlist file.
struct PlaylistRig : MusicDBRig {
    PlaylistRig()
    {
        // Only these four paths resolve on load; any other path, such as the /gone/ ones below,
        // counts as an unknown title.
        for (const char* p : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"}) Add(p);
    }
    // T builds "/m/<name>.mp3" and returns whatever FindTitle gives, so a name that was never
    // added, like T("x"), yields nullptr.
    TPlayerTitle* T(const char* name) { return db->FindTitle(QString("/m/%1.mp3").arg(name)); }
    QStringList Names() const
    {
        QStringList out;
        // Names come back in the database's list order, which the tests use to check both
        // membership and position.
        for (int i = 0; i < db->PlaylistCount(); ++i) out.append(db->PlaylistAt(i)->Name());
        return out;
    }
    static QStringList Titles(const DMPlayList& p)
    {
        QStringList out;
        // Entries are compared by their stored path text, not by record pointer, so a repeated
        // title shows up once per entry.
        for (const auto& e : p.Entries) out.append(e.path);
        return out;
    }
};

TEST(PlaylistStore, LoadResolvesTitlesInLineOrderAndErasesPlaylistsLeftEmpty)
{
    PlaylistRig rig;
    // The file mixes a kept list with one unknown title, a section with only a flag, a section
    // whose keys are out of numeric order, a section with no keys, and one whose only title is
    // unknown.
    MusicDBRig::Write(
        rig.PlPath(),
        "[~~LAST~~]\r\nFavorite=1\r\nTitle_0=/m/A.MP3\r\nTitle_1=/gone/x.mp3\r\n"
        "[Only the flag]\r\nFavorite=1\r\n"
        "[Party\\2009\\Sommer]\r\nTitle_5=/m/c.mp3\r\nTitle_1=/m/a.mp3\r\nTitle_3=/m/c.mp3\r\n"
        "[No keys]\r\n"
        "[All gone]\r\nFavorite=0\r\nTitle_0=/gone/y.mp3\r\n");
    TPlaylistLoadReport report;
    rig.db->LoadPlaylists(&report);
    // Only sections left with at least one resolved title are loaded, in file order.
    EXPECT_EQ(rig.Names(), (QStringList{"~~LAST~~", "Party\\2009\\Sommer"}));
    // Lookup by name ignores letter case.
    const DMPlayList* last = rig.db->FindPlaylist(u"~~last~~");
    EXPECT_TRUE(last->Favorite);
    EXPECT_EQ(last->TitleAt(0), rig.T("a")) << "letter case ignored";
    EXPECT_EQ(last->TitleCount(), 1);
    // Entries follow line order (Title_5, Title_1, Title_3), not key order, and the repeated c
    // stays twice.
    EXPECT_EQ(PlaylistRig::Titles(*rig.db->PlaylistAt(1)),
              (QStringList{"/m/c.mp3", "/m/a.mp3", "/m/c.mp3"}));
    // Sections that resolve to no title are erased and reported by name; a header with no keys is
    // reported as skipped instead.
    EXPECT_EQ(report.erased, (QStringList{"Only the flag", "All gone"}));
    // One unknown path each from the first and last sections.
    EXPECT_EQ(report.unknownTitles, 2);
    EXPECT_EQ(report.skipped, QStringList{"No keys: keine Einträge"});

    // Loading rewrote the file: erased sections are gone, while an unresolved line inside a kept
    // section stays.
    const QString file = MusicDBRig::Text(rig.PlPath());
    EXPECT_FALSE(file.contains("[Only the flag]"));
    EXPECT_FALSE(file.contains("[All gone]"));
    EXPECT_TRUE(file.contains("Title_1=/gone/x.mp3")) << "single missing titles stay in the file";
}

TEST(PlaylistStore, RewriteNumbersFromZeroKeepsThePlaceAndErasesWhenEmpty)
{
    PlaylistRig rig;
    // Keys 7 and 9 are not contiguous, so the save below shows renumbering.
    MusicDBRig::Write(rig.PlPath(),
                      "[A]\r\nTitle_7=/m/a.mp3\r\nTitle_9=/m/b.mp3\r\n[B]\r\nTitle_0=/m/c.mp3\r\n");
    rig.db->LoadPlaylists();
    DMPlayList* a = rig.db->FindPlaylist(u"A");
    a->AddTitle(rig.T("d"), false);
    a->Favorite = true;
    // The section is rewritten in place as Title_0..Title_2 with the Favorite line, and B stays
    // after A.
    ASSERT_TRUE(a->Save(false));
    EXPECT_EQ(MusicDBRig::Text(rig.PlPath()),
              "[A]\nFavorite=1\nTitle_0=/m/a.mp3\nTitle_1=/m/b.mp3\nTitle_2=/m/d.mp3\n"
              "[B]\nTitle_0=/m/c.mp3\n");
    DMPlayList* b = rig.db->FindPlaylist(u"B");
    b->RemoveTitle(rig.T("a"), true);  // not in it: nothing happens
    EXPECT_EQ(b->TitleCount(), 1);
    // Removing the last entry with write-through deletes B's section from the file.
    b->RemoveTitle(rig.T("c"), true);
    EXPECT_FALSE(MusicDBRig::Text(rig.PlPath()).contains("[B]"));
    // B is no longer in the file and is not saved, so its flag change never reaches disk; only A
    // is rewritten.
    b->Favorite = true;
    a->Favorite = false;
    ASSERT_TRUE(a->Save(true));
    EXPECT_TRUE(MusicDBRig::Text(rig.PlPath()).startsWith("[A]\nFavorite=0\nTitle_0"));
}

TEST(PlaylistStore, AWindows1252FileKeepsItsCodePage)
{
    PlaylistRig rig;
    TPlayerTitle* umlaut = rig.Add(QStringLiteral("/m/Männer.mp3"));
    // The file is single-byte text rather than UTF-8, yet the Unicode name and path below must
    // still match it.
    MusicDBRig::Write(rig.PlPath(), "[F\xFCr Dich]\r\nTitle_0=/m/M\xE4nner.mp3\r\n");
    rig.db->LoadPlaylists();
    DMPlayList* playlist = rig.db->FindPlaylist(QStringLiteral("Für Dich"));
    ASSERT_NE(playlist, nullptr);
    EXPECT_EQ(playlist->TitleAt(0), umlaut);
    // The appended line keeps the CRLF ending and single-byte encoding; its key is Title_2 because
    // a is now the second entry, even though the file holds only Title_0.
    playlist->AddTitle(rig.T("a"), true);
    EXPECT_EQ(MusicDBRig::Read(rig.PlPath()),
              "[F\xFCr Dich]\r\nTitle_0=/m/M\xE4nner.mp3\r\nTitle_2=/m/a.mp3\r\n");
}

TEST(PlaylistStore, AddPlaylistAppendsASectionOnlyWithTitles)
{
    PlaylistRig rig;
    auto empty = rig.db->NewPlaylist("Leer");
    DMPlayList* raw = empty.get();
    // An empty playlist is handed back to the caller, not registered, and no file is created.
    EXPECT_EQ(rig.db->AddPlaylist(std::move(empty)).get(), raw) << "an empty playlist comes back";
    EXPECT_EQ(rig.db->PlaylistCount(), 0);
    EXPECT_FALSE(QFile::exists(rig.PlPath()));

    MusicDBRig::Write(rig.PlPath(), "[Neu]\r\nTitle_0=/m/old.mp3\r\n[X]\r\nTitle_0=/m/b.mp3\r\n");
    auto fresh = rig.db->NewPlaylist("Neu");
    fresh->AddTitle(rig.T("b"), false);
    fresh->AddTitle(rig.T("a"), false);
    // A null return means the database took ownership; the file's old [Neu] section is dropped and
    // a fresh one is appended after [X], numbered from zero.
    EXPECT_EQ(rig.db->AddPlaylist(std::move(fresh)), nullptr);
    // X is only in the file, since nothing was loaded, so Neu is the only playlist in memory.
    EXPECT_EQ(rig.Names(), QStringList{"Neu"});
    EXPECT_EQ(MusicDBRig::Text(rig.PlPath()),
              "[X]\nTitle_0=/m/b.mp3\n[Neu]\nFavorite=0\nTitle_0=/m/b.mp3\nTitle_1=/m/a.mp3\n");
}

TEST(PlaylistStore, WriteThroughNumbersFromOneAndTouchesNothingElse)
{
    PlaylistRig rig;
    MusicDBRig::Write(rig.PlPath(), "[Other]\r\nTitle_0=/m/a.mp3\r\n");
    // NewPlaylist neither registers the playlist nor writes anything yet.
    auto playlist = rig.db->NewPlaylist("Stats");
    // Each write-through add appends one line; the first add creates the section after [Other],
    // and the keys run 1, 2, 3 by position, with no Favorite line.
    for (const char* t : {"a", "b", "a"}) playlist->AddTitle(rig.T(t), true);
    EXPECT_EQ(MusicDBRig::Text(rig.PlPath()),
              "[Other]\nTitle_0=/m/a.mp3\n[Stats]\nTitle_1=/m/a.mp3\nTitle_2=/m/b.mp3\nTitle_3=/m/"
              "a.mp3\n");
    // A null title is ignored.
    playlist->AddTitle(nullptr, true);
    EXPECT_EQ(playlist->TitleCount(), 3);
}

TEST(PlaylistStore, RenameChangesOnlyTheHeaderLine)
{
    PlaylistRig rig;
    const QByteArray before =
        "[B]\r\nTitle_0=/m/c.mp3\r\n[a]\r\nFavorite=1\r\nTitle_0=/m/a.mp3\r\n";
    MusicDBRig::Write(rig.PlPath(), before);
    rig.db->LoadPlaylists();
    DMPlayList* a = rig.db->FindPlaylist(u"A");
    // The new name contains a backslash and differs from the old one in more than case.
    a->SetName("B\\A");
    EXPECT_EQ(rig.db->FindPlaylist(u"b\\a"), a);
    EXPECT_EQ(rig.db->FindPlaylist(u"a"), nullptr);
    // Only the header bytes change; CRLF endings and the other section stay as they were.
    EXPECT_EQ(MusicDBRig::Read(rig.PlPath()), QByteArray(before).replace("[a]", "[B\\A]"));

    // A header that is not in the file changes only memory.
    MusicDBRig::Write(rig.PlPath(), "[B]\r\nTitle_0=/m/c.mp3\r\n");
    // The file no longer holds [a] or [B\A], so the rename updates only the in-memory name.
    a->SetName("C");
    EXPECT_EQ(a->Name(), "C");
    EXPECT_EQ(MusicDBRig::Read(rig.PlPath()), "[B]\r\nTitle_0=/m/c.mp3\r\n");
}

TEST(PlaylistStore, PurgeRemovesEveryLineAndOneEntryPerLineFromEachPlaylist)
{
    PlaylistRig rig;
    MusicDBRig::Write(
        rig.PlPath(),
        "[P1]\r\nFavorite=0\r\nTitle_0=/m/a.mp3\r\nTitle_1=/m/b.mp3\r\nTitle_2=/M/A.mp3\r\n"
        "[P2]\r\nFavorite=1\r\nTitle_0=/m/a.mp3\r\n[P3]\r\nTitle_0=/m/c.mp3\r\n");
    rig.db->LoadPlaylists();
    // Matching ignores case, so both the a line and the /M/A line leave P1.
    rig.db->PurgeFilesFromPlaylists({"/m/a.mp3"});
    EXPECT_EQ(PlaylistRig::Titles(*rig.db->FindPlaylist(u"P1")), QStringList{"/m/b.mp3"});
    EXPECT_EQ(rig.db->FindPlaylist(u"P2")->TitleCount(), 0);
    // P2 is empty but still registered, while its section is gone from the file.
    EXPECT_EQ(rig.db->PlaylistCount(), 3) << "emptied playlists stay for the caller";
    // The remaining P1 line keeps its key Title_1; purging does not renumber.
    EXPECT_EQ(MusicDBRig::Text(rig.PlPath()),
              "[P1]\nFavorite=0\nTitle_1=/m/b.mp3\n[P3]\nTitle_0=/m/c.mp3\n");
}

TEST(PlaylistStore, RemoveEverywhereDropsPlaylistsTheRemovalEmptied)
{
    PlaylistRig rig;
    MusicDBRig::Write(rig.PlPath(),
                      "[P1]\r\nTitle_0=/m/a.mp3\r\nTitle_1=/m/b.mp3\r\n[P2]\r\nTitle_0=/m/a.mp3\r\n"
                      "[P3]\r\nTitle_0=/m/a.mp3\r\n");
    rig.db->LoadPlaylists();
    // The last playlist is registered at the end of the list without a section in the file.
    DMPlayList* fresh = rig.db->CreateLastPlaylist();  // empty, no section yet
    QStringList offered;
    // The handler is asked once for each playlist the removal emptied; refusing keeps P3
    // registered.
    rig.db->OnDeletePlaylist = [&](DMPlayList& p, bool& allow) {
        offered << p.Name();
        allow = p.Name() != "P3";
    };
    rig.db->RemoveFromPlaylists(rig.T("a"));
    rig.db->OnDeletePlaylist = nullptr;
    // Playlists are offered from the end of the list backwards, and the last playlist is not
    // offered because the removal did not empty it.
    EXPECT_EQ(offered, (QStringList{"P3", "P2"}));
    EXPECT_EQ(rig.Names(), (QStringList{"P1", "P3", "~~LAST~~"}));
    EXPECT_EQ(rig.db->PlaylistAt(2), fresh);
    // P1 is rewritten from zero with a Favorite line; the P2 and P3 sections are gone from the
    // file even though P3 stays in memory.
    EXPECT_EQ(MusicDBRig::Text(rig.PlPath()), "[P1]\nFavorite=0\nTitle_0=/m/b.mp3\n");
}

TEST(PlaylistStore, EraseUnregistersAndForgetsTheStatisticsPlaylist)
{
    PlaylistRig rig;
    // The first counted play creates the statistics playlist.
    rig.db->CountPlay(*rig.T("a"));
    DMPlayList* stats = rig.db->StatisticsPlaylist;
    ASSERT_NE(stats, nullptr);
    // ErasePlaylist hands ownership back, clears the StatisticsPlaylist pointer and removes its
    // section.
    auto taken = rig.db->ErasePlaylist(stats);
    EXPECT_EQ(taken.get(), stats);
    EXPECT_EQ(rig.db->StatisticsPlaylist, nullptr);
    EXPECT_FALSE(MusicDBRig::Text(rig.PlPath()).contains("__Statistik"));
}

TEST(PlaylistStore, JingleAndLastPlaylistsLiveInMemoryUntilSaved)
{
    PlaylistRig rig;
    DMPlayList* jingle = rig.db->JinglePlaylist();
    // The jingle playlist is created once, and later calls return the same object.
    EXPECT_EQ(rig.db->JinglePlaylist(), jingle);
    // A null title list is refused and no file is created.
    EXPECT_FALSE(rig.db->SetJingleTitles(nullptr));
    EXPECT_FALSE(QFile::exists(rig.PlPath()));
    // The null entry is skipped, so the section lists only b and a, numbered from zero.
    const TTitleList titles{rig.T("b"), nullptr, rig.T("a")};
    EXPECT_TRUE(rig.db->SetJingleTitles(&titles));
    EXPECT_EQ(MusicDBRig::Text(rig.PlPath()),
              "[~~JINGLE~~]\nFavorite=0\nTitle_0=/m/b.mp3\nTitle_1=/m/a.mp3\n");
    EXPECT_EQ(rig.db->CreateLastPlaylist()->Name(), "~~LAST~~");
}

}  // namespace
