/*
 * Tests the title catalogue: case-insensitive sorted storage, the queue of new titles and its
 * commit, refusal of bad paths, removal with confirmation, folder grouping, change and
 * removal-mark lists, and clearing. Records are built as unique_ptr with Record, and AddTitle
 * takes ownership only when it accepts one. TTitleRef and TPlayListRef holders are checked to turn
 * false once their record is removed or cleared.
 */
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TPlayerTitle> Record(const QString& path)
{
    auto record = std::make_unique<TPlayerTitle>();
    record->FileName = path;
    return record;
}

// Paths are listed in catalogue order, so the result shows the sort.
QStringList Paths(const DMMusicDB& db)
{
    QStringList out;
    for (int i = 0; i < db.Count(); ++i) out.append(db.TitleAt(i)->FileName);
    return out;
}

TEST(DMMusicDB, TitlesStaySortedWithoutLetterCaseAndAreFoundThatWay)
{
    MusicDBRig rig;
    DMMusicDB& db = *rig.db;
    for (const char* path : {"/m/b.mp3", "/m/C.mp3", "/m/a.mp3"}) {
        auto r = Record(path);
        ASSERT_TRUE(db.AddTitle(r));
    }
    // Added titles wait in the new-title queue, in the order they were added, until
    // CommitNewTitles.
    EXPECT_EQ(db.Count(), 0) << "added titles wait for the commit";
    EXPECT_EQ(db.NewTitleAt(0)->FileName, "/m/b.mp3") << "new titles keep their order";
    db.CommitNewTitles();
    EXPECT_EQ(db.NewTitleCount(), 0);
    auto late = Record("/m/B2.mp3");
    ASSERT_TRUE(db.AddTitle(late));
    db.CommitNewTitles();
    // The sort ignores case, so B2 falls between b and C.
    EXPECT_EQ(Paths(db), (QStringList{"/m/a.mp3", "/m/b.mp3", "/m/B2.mp3", "/m/C.mp3"}));

    // Lookup ignores case, and out-of-range indexes on both sides return nullptr.
    EXPECT_EQ(db.FindTitle(u"/M/c.MP3"), db.TitleAt(3));
    EXPECT_EQ(db.FindTitle(u"/m/d.mp3"), nullptr);
    EXPECT_EQ(db.TitleAt(-1), nullptr);
    EXPECT_EQ(db.TitleAt(db.Count()), nullptr);
}

TEST(DMMusicDB, AddTitleRefusesKnownPathsDuplicatesAndLineBreaks)
{
    MusicDBRig rig;
    DMMusicDB& db = *rig.db;
    rig.Add("/m/a.mp3");
    const struct {
        QString path;
        bool added;
    } cases[] = {
        {"/M/A.mp3", false},  // in Titles already
        {"/m/new.mp3", true},
        {"/m/NEW.mp3", false},  // the same path twice before a commit
        {"/m/line\nbreak.mp3", false},
        {"/m/carriage\rreturn.mp3", false},
    };
    for (const auto& c : cases) {
        auto r = Record(c.path);
        EXPECT_EQ(db.AddTitle(r), c.added) << c.path.toStdString();
        // An accepted record leaves the caller's pointer null, while a refused one stays with the
        // caller.
        EXPECT_EQ(r == nullptr, c.added) << "a refused record stays with the caller";
    }
    EXPECT_EQ(db.Count(), 1);
    EXPECT_EQ(db.NewTitleCount(), 1);
}

TEST(DMMusicDB, DroppedNewTitlesGoBackAndCanBeAddedAgain)
{
    MusicDBRig rig;
    DMMusicDB& db = *rig.db;
    for (const char* path : {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3"}) {
        auto r = Record(path);
        db.AddTitle(r);
    }
    // Titles from index 1 on come back in reverse, so dropped[1] is /m/2.mp3, which is no longer
    // queued and can be added again.
    auto dropped = db.DropNewTitlesFrom(1);
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0]->FileName, "/m/3.mp3") << "last first";
    EXPECT_EQ(db.NewTitleCount(), 1);
    EXPECT_TRUE(db.AddTitle(dropped[1]));
}

TEST(DMMusicDB, RemoveTitleAsksOnlyWhileAskOnDeleteIsSet)
{
    MusicDBRig rig;
    DMMusicDB& db = *rig.db;
    TPlayerTitle* a = rig.Add("/m/a.mp3");
    TPlayerTitle* b = rig.Add("/m/b.mp3");
    TTitleRef held = a;
    int asked = 0;
    bool allow = false;
    // The handler counts each question and answers with the current allow value.
    db.OnDeleteTitle = [&](TPlayerTitle&, bool alsoFromPlaylists, bool& ok) {
        ++asked;
        EXPECT_TRUE(alsoFromPlaylists);
        ok = allow;
    };
    // A refusal makes removal return false and leaves the count at 2.
    EXPECT_FALSE(db.RemoveTitle(a, true));
    EXPECT_EQ(db.Count(), 2);
    allow = true;
    EXPECT_TRUE(db.RemoveTitle(a, true));
    EXPECT_FALSE(held) << "a holder sees the record gone";
    db.AskOnDelete = false;
    // With AskOnDelete off, b goes without a question, so asked stays at 2.
    EXPECT_TRUE(db.RemoveTitle(b, true));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(db.Count(), 0);
    // A null title is refused.
    EXPECT_FALSE(db.RemoveTitle(nullptr, false));
}

TEST(DMMusicDB, FolderMapGroupsTitlesByFolderWithItsSeparator)
{
    MusicDBRig rig;
    for (const char* path : {"/m/rock/a.mp3", "/m/pop/b.mp3", "/m/rock/c.mp3"}) rig.Add(path);
    // Keys are folder paths ending in their separator, and each folder keeps its titles in path
    // order.
    const TFolderMap map = rig.db->FolderMap();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("/m/pop/").size(), 1u);
    ASSERT_EQ(map.at("/m/rock/").size(), 2u);
    EXPECT_EQ(map.at("/m/rock/")[1]->FileName, "/m/rock/c.mp3");
}

TEST(DMMusicDB, ChangedAndMarkedTitlesAreListed)
{
    MusicDBRig rig;
    TPlayerTitle* a = rig.Add("/m/a.mp3");
    TPlayerTitle* b = rig.Add("/m/b.mp3");
    EXPECT_FALSE(rig.db->AnyChanged());
    EXPECT_TRUE(rig.db->ChangedTitles().empty());
    b->Changed = true;
    // The removal mark does not count as a change, so ChangedTitles lists only b.
    a->RemovalMark = true;
    EXPECT_TRUE(rig.db->AnyChanged());
    EXPECT_EQ(rig.db->ChangedTitles(), TTitleList{b});
    EXPECT_EQ(rig.db->MarkedTitles(), TTitleList{a});
}

TEST(DMMusicDB, ClearFreesTitlesAndPlaylistsAfterTellingTheOwner)
{
    MusicDBRig rig;
    TTitleRef title = rig.Add("/m/a.mp3");
    TPlayListRef jingle = rig.db->JinglePlaylist();
    bool told = false;
    // OnClear runs before anything is freed, so the title is still held inside it.
    rig.db->OnClear = [&] {
        told = true;
        EXPECT_TRUE(title);
    };
    rig.db->Clear(true);
    rig.db->OnClear = nullptr;  // the destructor clears too
    EXPECT_TRUE(told);
    EXPECT_FALSE(title);
    EXPECT_FALSE(jingle);
    EXPECT_EQ(rig.db->PlaylistCount(), 0);
}

}  // namespace
