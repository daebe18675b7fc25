/*
 * Tests for the play history: which titles get recorded, how items leave when their titles leave
 * the database, and that rows are drawn from the live title rather than a copy. It also covers how
 * playing a row goes through the decks and the navigator. Each case builds a fresh PlaylistFixture
 * and THistory, so no state carries between cases, and Lines flattens the history into pipe-joined
 * rows for comparison.
 */
#include "core/playlist/THistory.h"
#include "core/playlist/TPlaylistNavigator.h"
#include "support/ListDecksFake.h"
#include "support/PlaylistFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Renders each row by asking CellText for columns 0 to kColumnCount-1 in order and joining them
// with '|'. For example, title "B" by "Band" played at 12:03:00 with no genre and no rating gives
// "12:03:00|Band|B||--".
QStringList Lines(THistory& h)
{
    QStringList out;
    for (int i = 0; i < h.Count(); ++i) {
        QStringList cells;
        for (int c = 0; c < THistory::kColumnCount; ++c)
            cells << h.CellText(i, THistory::Column(c));
        out << cells.join('|');
    }
    return out;
}

// what enters the history.
TEST(THistory, WhatEntersTheHistory)
{
    struct Case {
        const char* name;
        bool temporary;
        bool invalid;
        int items;
    };
    const Case cases[] = {
        {"a database title", false, false, 1},
        {"a file played from outside the database", true, false, 0},
        {"no title", false, true, 0},
    };
    for (const Case& c : cases) {
        PlaylistFixture f;
        THistory h;
        TPlayerTitle* t = f.Title("Band", "A");
        t->Temporary = c.temporary;
        // A null pointer stands for "no title"; like a temporary title, it must leave the history
        // empty rather than fail.
        h.AddToHistory(c.invalid ? nullptr : t, "12:00:00");
        EXPECT_EQ(h.Count(), c.items) << c.name;
    }
}

// Removing one title from the database removes only its items; the others stay.
TEST(THistory, RemovingOneTitleKeepsTheOthers)
{
    PlaylistFixture f;
    THistory h;
    TPlayerTitle* a = f.Title("Band", "A");
    TPlayerTitle* b = f.Title("Band", "B");
    h.AddToHistory(a, "12:00:00");
    h.AddToHistory(b, "12:03:00");
    h.AddToHistory(a, "12:06:00");
    // The file name is passed in lower case. Both plays of a go, and b's row in between stays.
    h.RemoveFilesFromHistory({a->FileName.toLower()});
    EXPECT_EQ(Lines(h), (QStringList{"12:03:00|Band|B||--"}));
    // Removal by title pointer takes the last item.
    h.RemoveFromHistory(b);
    EXPECT_EQ(h.Count(), 0);
}

// Editing the artist or rating after the play changes the line the next time it is drawn.
TEST(THistory, LinesFollowLaterEdits)
{
    struct Case {
        const char* name;
        void (*edit)(TPlayerTitle&);
        const char* line;
    };
    const Case cases[] = {
        {"unchanged", [](TPlayerTitle&) {}, "20:15:00|Band|A|Rock|--"},
        {"artist", [](TPlayerTitle& t) { t.Interpret = "Neue Band"; },
         "20:15:00|Neue Band|A|Rock|--"},
        {"title", [](TPlayerTitle& t) { t.Title = "A (Live)"; }, "20:15:00|Band|A (Live)|Rock|--"},
        {"genre", [](TPlayerTitle& t) { t.Genre = "Pop"; }, "20:15:00|Band|A|Pop|--"},
        {"rating", [](TPlayerTitle& t) { t.Note = 5; }, "20:15:00|Band|A|Rock|Top"},
    };
    for (const Case& c : cases) {
        PlaylistFixture f;
        THistory h;
        TPlayerTitle* t = f.Title("Band", "A");
        t->Genre = "Rock";
        h.AddToHistory(t, "20:15:00");
        // The edit comes after AddToHistory, so an expected line with the new text proves the row
        // reads the title when drawn. A Note of 5 shows "Top" where the default shows "--".
        c.edit(*t);
        EXPECT_EQ(Lines(h), QStringList{c.line}) << c.name;
    }
}

// Double-click, Ctrl+double-click, Ctrl+Space and Ctrl+Enter: like a wish, the item stays.
TEST(THistory, PlayingFromTheHistory)
{
    struct Case {
        const char* name;
        bool start;
        int row;
        bool missing;
        // Deck calls in the order ListDecksFake recorded them; empty when nothing reached the
        // decks.
        QStringList log;
        // NextIndex after the play: 3 when a title was loaded, 4 (the value set below) when the
        // row was out of range or the file was refused.
        int nextAfter;
    };
    const Case cases[] = {
        {"double-click", true, 0, false, {"check A", "load A", "fade"}, 3},
        {"ctrl+space", false, 0, false, {"check A", "load A"}, 3},
        {"no item", false, 5, false, {}, 4},
        {"file missing", true, 0, true, {"check A", "refused"}, 4},
    };
    for (const Case& c : cases) {
        PlaylistFixture f;
        f.list.AppendTitles(f.Titles(5), false, false);
        THistory h;
        TPlaylistNavigator nav(f.list);
        nav.SetNextIndex(4);
        ListDecksFake decks(&nav);
        TPlayerTitle* a = f.Title("Band", "A");
        // A title in the fake's missing set is refused after the check, so nothing loads and the
        // navigator stays at 4.
        if (c.missing) decks.missing.insert(a);
        h.AddToHistory(a, "12:00:00");
        h.Play(c.row, c.start, decks);
        EXPECT_EQ(decks.log, c.log) << c.name;
        EXPECT_EQ(nav.NextIndex(), c.nextAfter) << c.name;
        // The count stays 1 in every case, so playing from the history never consumes its item.
        EXPECT_EQ(h.Count(), 1) << c.name;
    }
}

}  // namespace
