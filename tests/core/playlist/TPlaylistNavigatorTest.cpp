#include "core/playlist/TPlaylistNavigator.h"
#include "support/PlaylistFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Two decks as the navigation sees them: deck 1 plays `playing`, the idle deck holds `idle`.
struct FakeDecks final : TDeckPair {
    TPlayerTitle* playing = nullptr;
    TPlayerTitle* idle = nullptr;
    bool paused = false;
    bool fading = false;
    QSet<const TPlayerTitle*> missing;
    QStringList log;

    TPlayerTitle* ReferenceTitle() override { return playing; }
    TPlayerTitle* IdleDeckTitle() override { return idle; }
    bool AnyDeckPlaying() override { return playing && !paused; }
    bool AnyDeckPaused() override { return playing && paused; }
    bool IsFading() override { return fading; }
    bool LoadTitle(int, TPlayerTitle* title) override
    {
        if (!title || missing.contains(title)) {
            if (title) title->FileMissing = true;
            log << "refused";
            return false;
        }
        idle = title;
        log << "load " + title->Title;
        return true;
    }
    bool MayLoadTitle(TPlayerTitle*) override { return true; }
    void FadeOrStart() override
    {
        log << "fade";
        playing = idle;
        idle = nullptr;
    }
    void ResumePausedDeck() override
    {
        log << "resume";
        paused = false;
    }
    void StopBothDecks() override { log << "stop"; }
    void UnloadIdleDeck() override
    {
        log << "unload";
        idle = nullptr;
    }
};

struct Rig {
    PlaylistFixture f;
    FakeDecks decks;
    TPlaylistNavigator nav{f.list};
    explicit Rig(int rows) { f.list.AppendTitles(f.Titles(rows), false, false); }
};

TEST(TPlaylistNavigator, WrapsFromPastTheEnd)
{
    Rig r(3);
    r.f.list.NextIndex = 4;
    r.nav.LoadNextTitle(r.decks);
    EXPECT_EQ(r.decks.idle, r.f.list.TitleAt(1));
    EXPECT_EQ(r.f.list.NextIndex, 2);

    r.f.list.NextIndex = 0;  // after "clear all" the header is named: the load moves on to row 1
    r.nav.LoadNextTitle(r.decks);
    EXPECT_EQ(r.decks.log, (QStringList{"load T1", "refused", "load T1"}));
    EXPECT_EQ(r.f.list.NextIndex, 2);
}

TEST(TPlaylistNavigator, NextLoadsTheWaitingTitleAgain)
{
    for (const bool playedRowRemoved : {false, true}) {
        Rig r(8);
        r.decks.playing = r.f.list.TitleAt(5);
        r.decks.idle = r.f.list.TitleAt(6);
        if (playedRowRemoved) r.f.list.RemovePlayedTitle(r.decks.playing);
        const TPlayerTitle* sixth = r.decks.idle;
        ASSERT_TRUE(r.nav.Next(r.decks));
        EXPECT_EQ(r.decks.idle, sixth);
        EXPECT_EQ(r.f.list.NextIndex, r.f.list.TitleRow(sixth) + 1) << playedRowRemoved;
    }
}

TEST(TPlaylistNavigator, PreviousFromTheFirstRowGoesToTheLast)
{
    Rig r(4);
    r.decks.playing = r.f.list.TitleAt(1);
    ASSERT_TRUE(r.nav.Previous(r.decks));
    EXPECT_EQ(r.decks.idle, r.f.list.TitleAt(4));
    EXPECT_EQ(r.f.list.NextIndex, 5);
    Rig none(4);
    EXPECT_FALSE(none.nav.Next(none.decks));  // nothing plays: no reference, no effect
}

TEST(TPlaylistNavigator, StartingARowRemovesItWhenAsked)
{
    Rig r(6);
    r.nav.RemovePlayedTitles = true;
    r.f.list.NextIndex = 5;
    TPlayerTitle* fourth = r.f.list.TitleAt(4);
    r.nav.OnDeckStarted(r.decks, fourth, true);
    EXPECT_EQ(r.f.list.TitleRow(fourth), -1);
    EXPECT_EQ(r.f.list.TitleAt(r.f.list.NextIndex)->Title, QString("T5"));
}

TEST(TPlaylistNavigator, AllFilesMissingEndsAfterOnePass)
{
    Rig r(4);
    for (int row = 1; row <= 4; ++row) r.decks.missing.insert(r.f.list.TitleAt(row));
    r.f.list.NextIndex = 3;
    r.decks.idle = r.f.list.TitleAt(1);
    r.nav.HandToDeck(r.decks, -1, r.f.list.TitleAt(2));
    EXPECT_EQ(r.decks.log.count("refused"), 1 + r.f.list.RowCount());
    EXPECT_EQ(r.decks.log.last(), QString("unload"));
    EXPECT_EQ(r.decks.idle, nullptr);
    EXPECT_TRUE(r.f.list.TitleAt(3)->FileMissing);

    Rig skip(4);
    skip.decks.missing.insert(skip.f.list.TitleAt(2));
    skip.f.list.NextIndex = 2;
    skip.nav.LoadNextTitle(skip.decks);
    EXPECT_EQ(skip.decks.idle, skip.f.list.TitleAt(3));
    EXPECT_EQ(skip.f.list.NextIndex, 4);
}

TEST(TPlaylistNavigator, PlayingRows)
{
    Rig r(5);
    r.f.list.CurrentRow = 2;
    r.nav.PlaySelectedTitle(r.decks);  // nothing played: row 2 starts and row 3 waits
    EXPECT_EQ(r.decks.playing, r.f.list.TitleAt(2));
    EXPECT_EQ(r.decks.idle, r.f.list.TitleAt(3));
    EXPECT_EQ(r.f.list.NextIndex, 4);

    r.nav.PlayRow(r.decks, 5, false);  // Ctrl+double-click queues without starting
    EXPECT_EQ(r.decks.idle, r.f.list.TitleAt(5));
    EXPECT_EQ(r.decks.playing, r.f.list.TitleAt(2));
    EXPECT_EQ(r.f.list.NextIndex, 6);

    r.f.list.CurrentRow = 5;
    r.nav.CtrlEnter(r.decks);
    EXPECT_EQ(r.decks.playing, r.f.list.TitleAt(5));
    EXPECT_EQ(r.f.list.NextIndex, 1);

    r.decks.paused = true;
    r.nav.PlaySelectedTitle(r.decks);
    EXPECT_EQ(r.decks.log.last(), QString("resume"));

    r.decks.fading = true;
    const qsizetype before = r.decks.log.size();
    r.nav.PlayRow(r.decks, 1, true);
    EXPECT_EQ(r.decks.log.size(), before);
}

TEST(TPlaylistNavigator, EmptyListEmptiesTheIdleDeck)
{
    Rig r(0);
    r.decks.idle = r.f.Title("X", "Y");
    r.nav.LoadNextTitle(r.decks);
    EXPECT_EQ(r.decks.idle, nullptr);
}

// "Play" without a fade: the selected row goes into the idle deck and the row after it comes next;
// a selection outside the list takes the row of the title waiting beside the playing deck.
TEST(TPlaylistNavigator, LoadSelectedRow)
{
    Rig r(5);
    r.f.list.CurrentRow = 3;
    ASSERT_TRUE(r.nav.LoadSelectedRow(r.decks));
    EXPECT_EQ(r.decks.idle, r.f.list.TitleAt(3));
    EXPECT_EQ(r.f.list.NextIndex, 4);

    r.f.list.CurrentRow = 0;  // the header: no title selected
    r.decks.playing = r.f.list.TitleAt(1);
    r.decks.idle = r.f.list.TitleAt(4);
    ASSERT_TRUE(r.nav.LoadSelectedRow(r.decks));
    EXPECT_EQ(r.decks.idle, r.f.list.TitleAt(4));
    EXPECT_EQ(r.f.list.NextIndex, 5);

    r.decks.paused = true;  // no deck plays: the waiting title is no reference
    const QStringList before = r.decks.log;
    EXPECT_FALSE(r.nav.LoadSelectedRow(r.decks));
    EXPECT_EQ(r.decks.log, before);
    EXPECT_EQ(r.f.list.NextIndex, 5);

    Rig missing(3);  // a selected row whose file is missing: the list moves on from it
    missing.decks.missing.insert(missing.f.list.TitleAt(2));
    missing.f.list.CurrentRow = 2;
    ASSERT_TRUE(missing.nav.LoadSelectedRow(missing.decks));
    EXPECT_EQ(missing.decks.log, (QStringList{"refused", "load T3"}));
    EXPECT_EQ(missing.f.list.NextIndex, 4);
}

TEST(TPlaylistNavigator, DisplacedTitleAndFirstRow)
{
    Rig r(3);
    r.f.list.NextIndex = 3;
    r.nav.TitleDisplaced();
    EXPECT_EQ(r.f.list.NextIndex, 2);
    r.f.list.NextIndex = 0;
    r.nav.TitleDisplaced();  // never before the header
    EXPECT_EQ(r.f.list.NextIndex, 0);

    r.f.list.CurrentRow = 3;
    r.nav.SelectFirstRow();
    EXPECT_EQ(r.f.list.CurrentRow, 1);
    Rig empty(0);
    empty.nav.SelectFirstRow();  // an empty list keeps no row selected
    EXPECT_EQ(empty.f.list.CurrentRow, 0);
}

}  // namespace
