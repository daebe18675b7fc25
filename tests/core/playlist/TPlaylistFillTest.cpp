/*
 * Tests TPlaylistFill, which puts titles into the current playlist by loading (replacing),
 * appending or inserting, and moves or adds rows by drag and drop. Most cases start from T1 T2 T3.
 * They check the rows, that the navigator's next index still points at its title, and how often
 * the fixture recorded a tab save. Rows count from 1.
 */
#include "core/playlist/TPlaylistFill.h"
#include "support/PlaylistFixture.h"

#include <gtest/gtest.h>

namespace {

using Mode = TPlaylistFill::Mode;
using Source = TPlaylistFill::Source;

TEST(PlaylistFill, LoadAppendAndInsertFromViewAndTree)
{
    const struct {
        Mode mode;
        Source source;
        const char* rows;
        // Load replaces everything, so the index is 1. Append leaves T3 at row 3. Insert puts N1
        // N2 before current row 2, which pushes T3 from row 3 to row 5.
        int nextIndex;
        // Tab saves the fixture counted: one from the database view, none for a load or append
        // from the folder tree, but one for the folder-tree insert.
        int saves;
    } cases[] = {
        {Mode::Load, Source::DatabaseView, "N1 N2", 1, 1},
        {Mode::Load, Source::FolderTree, "N1 N2", 1, 0},
        {Mode::Append, Source::DatabaseView, "T1 T2 T3 N1 N2", 3, 1},
        {Mode::Append, Source::FolderTree, "T1 T2 T3 N1 N2", 3, 0},
        {Mode::Insert, Source::FolderTree, "T1 N1 N2 T2 T3", 5, 1},
    };
    for (const auto& c : cases) {
        PlaylistFixture f;
        TPlaylistFill fill(f.list);
        f.list.AppendTitles(f.Titles(3), false, false);
        f.cursor.SetNextIndex(3);
        f.list.SetCurrentRow(2);
        fill.Fill(f.Titles(2, "N"), c.mode, c.source);
        EXPECT_EQ(f.Rows().join(' '), QString::fromLatin1(c.rows)) << int(c.mode);
        EXPECT_EQ(f.cursor.NextIndex(), c.nextIndex)
            << int(c.mode) << " keeps pointing at its title";
        EXPECT_EQ(f.saves, c.saves) << int(c.mode) << int(c.source);
        if (c.mode == Mode::Load) EXPECT_EQ(f.list.CurrentRow(), 1);
    }
}

TEST(PlaylistFill, NoTitlesChangeNothing)
{
    for (Mode mode : {Mode::Load, Mode::Append, Mode::Insert}) {
        PlaylistFixture f;
        TPlaylistFill fill(f.list);
        f.list.AppendTitles(f.Titles(2), false, false);
        // An empty title list changes neither the rows nor the save count, whatever the mode.
        fill.Fill({}, mode, Source::DatabaseView);
        EXPECT_EQ(f.Rows().join(' '), QString("T1 T2")) << int(mode);
        EXPECT_EQ(f.saves, 0) << int(mode);
    }
}

TEST(PlaylistFill, LoadAndPlayFillsThenPlaysFromTheFirstRow)
{
    PlaylistFixture f;
    TPlaylistFill fill(f.list);
    f.list.AppendTitles(f.Titles(3), false, false);
    f.list.SetCurrentRow(3);
    QStringList rowsWhenPlayed;
    int currentWhenPlayed = -1;
    // The callback captures the rows and the current row at the moment play starts. This proves
    // the fill is complete and row 1 is selected before playing begins.
    fill.OnPlayFromFirstRow = [&] {
        rowsWhenPlayed = f.Rows();
        currentWhenPlayed = f.list.CurrentRow();
    };
    fill.LoadAndPlay(f.Titles(2, "N"), Source::FolderTree);
    EXPECT_EQ(rowsWhenPlayed.join(' '), QString("N1 N2"));
    EXPECT_EQ(currentWhenPlayed, 1);
    EXPECT_EQ(f.saves, 0) << "the folder tree does not save the tab";

    // Nothing to play: the list stays and nothing starts.
    rowsWhenPlayed.clear();
    // With no titles, the callback never runs and the previous rows stay.
    fill.LoadAndPlay({}, Source::DatabaseView);
    EXPECT_TRUE(rowsWhenPlayed.isEmpty());
    EXPECT_EQ(f.Rows().join(' '), QString("N1 N2"));
}

TEST(PlaylistFill, DropsInsertOverARowAndAppendBelow)
{
    PlaylistFixture f;
    TPlaylistFill fill(f.list);
    f.list.AppendTitles(f.Titles(3), false, false);
    // Target 0 is the space below the rows: the titles are appended and saved once.
    fill.Drop(f.Titles(1, "D"), 0);  // below the rows
    EXPECT_EQ(f.Rows().join(' '), QString("T1 T2 T3 D1"));
    EXPECT_EQ(f.saves, 1) << "appended with check and save";
    // Target row 2 inserts before T2.
    fill.Drop(f.Titles(1, "E"), 2);
    EXPECT_EQ(f.Rows().join(' '), QString("T1 E1 T2 T3 D1"));
    fill.Drop({}, 2);
    EXPECT_EQ(f.list.DataRowCount(), 5);

    // Moving row 1 to 0 sends T1 to the end, and the current row follows it to 5.
    fill.DropRow(1, 0);  // below the rows: to the last row
    EXPECT_EQ(f.Rows().join(' '), QString("E1 T2 T3 D1 T1"));
    EXPECT_EQ(f.list.CurrentRow(), 5);
    // Row 5 (T1) goes before row 2 (T2), and the current row becomes 2.
    fill.DropRow(5, 2);
    EXPECT_EQ(f.Rows().join(' '), QString("E1 T1 T2 T3 D1"));
    EXPECT_EQ(f.list.CurrentRow(), 2);
}

}  // namespace
