#include "core/playlist/TPlaylistFill.h"
#include "support/PlaylistFixture.h"

#include <gtest/gtest.h>

namespace {

using Mode = TPlaylistFill::Mode;

TEST(PlaylistFill, LoadAppendAndInsertFromViewAndTree)
{
    const struct {
        Mode mode;
        bool fromView;
        const char* rows;
        int nextIndex;
        int saves;
    } cases[] = {
        {Mode::Load, true, "N1 N2", 1, 1},
        {Mode::Load, false, "N1 N2", 1, 0},
        {Mode::Append, true, "T1 T2 T3 N1 N2", 3, 1},
        {Mode::Append, false, "T1 T2 T3 N1 N2", 3, 0},
        {Mode::Insert, false, "T1 N1 N2 T2 T3", 5, 1},
    };
    for (const auto& c : cases) {
        PlaylistFixture f;
        f.list.AppendTitles(f.Titles(3), false, false);
        f.list.NextIndex = 3;
        f.list.CurrentRow = 2;
        TPlaylistFill::Fill(f.list, f.Titles(2, "N"), c.mode, c.fromView);
        EXPECT_EQ(f.Rows().join(' '), QString::fromLatin1(c.rows)) << int(c.mode);
        EXPECT_EQ(f.list.NextIndex, c.nextIndex) << int(c.mode) << " keeps pointing at its title";
        EXPECT_EQ(f.saves, c.saves) << int(c.mode) << c.fromView;
        if (c.mode == Mode::Load) EXPECT_EQ(f.list.CurrentRow, 1);
    }
}

}  // namespace
