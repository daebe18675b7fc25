/*
 * Exercises the wishlist against a shared fixture. Each test builds a WishRig, adds titles through
 * AddToWishlist or AddSelection, and checks three things: the resulting rows, the questions the
 * fake message service recorded, and the confirmation switches in the system image. Playing a wish
 * goes through ListDecksFake, which logs each deck-side step and moves the navigator's NextIndex
 * over the fixture playlist. Cell text and colours are read through CellText and the static
 * CellLook, and removals from the database through RemoveFiles.
 */
#include "core/playlist/TPlaylistNavigator.h"
#include "core/playlist/TWishlist.h"
#include "core/settings/TIniImage.h"
#include "support/ListDecksFake.h"
#include "support/PlaylistFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, and later ones depend on earlier ones: the wishlist
// takes the fixture's questions and clock plus the system image, the navigator takes the fixture
// list, and the fake decks take the navigator's address.
struct WishRig {
    PlaylistFixture f;
    SYSTEM_IMAGE system;
    TWishlist wishes{{f.questions, system, f.clock}};
    TPlaylistNavigator nav{f.list};
    ListDecksFake decks{&nav};
    int changes = 0;
    WishRig()
    {
        // Counts every OnChanged notification the wishlist raises during a test.
        wishes.OnChanged = [this] { ++changes; };
    }
    // Returns a reference into the system image, so a test reads the very switch the wishlist
    // clears when the notice's check box is ticked.
    bool& NoticeFlag() { return system.Confirmation(ConfirmSwitch::TitleExistsWishlist); }
    // Counts only recorded questions starting with the duplicate notice, so other questions such
    // as the add-selection prompt don't inflate the number.
    int Notices() const
    {
        int n = 0;
        for (const MessageRequest& r : f.questions.asked)
            n += r.text.startsWith("Einige Titel sind bereits in der Wunschliste.") ? 1 : 0;
        return n;
    }
};

// Collects the title of every row in row order, for whole-list comparisons.
QStringList Titles(const TWishlist& w)
{
    QStringList out;
    for (int i = 0; i < w.Count(); ++i) out << w.At(i).title;
    return out;
}

// the same selection twice adds nothing the second time; the notice shows once per
// duplicate add until "Nicht mehr Fragen" is ticked, then never again.
TEST(TWishlist, SameSelectionTwiceAddsNothingAndNotifiesUntilTicked)
{
    struct Case {
        const char* name;
        int adds;          // how often the same selection is added
        bool tickOnFirst;  // the first notice gets "Nicht mehr Fragen"
        int wishes;
        int notices;
        bool flagAfter;
    };
    // The first add inserts all three titles and every later add finds only duplicates, so notices
    // equal adds minus one: three adds give two. Ticking on the first notice clears the switch, so
    // the third add shows nothing and the count stays at 1.
    const Case cases[] = {
        {"once", 1, false, 3, 0, true},
        {"twice", 2, false, 3, 1, true},
        {"three times", 3, false, 3, 2, true},
        {"three times, ticked", 3, true, 3, 1, false},
    };
    for (const Case& c : cases) {
        WishRig r;
        const TTitleList sel = r.f.Titles(3);
        // The scripted answer carries a ticked check box, which is the user choosing not to be
        // asked again.
        if (c.tickOnFirst) r.f.questions.Script(kAnswerYes, true);
        for (int i = 0; i < c.adds; ++i) r.wishes.AddToWishlist(sel);
        EXPECT_EQ(r.wishes.Count(), c.wishes) << c.name;
        EXPECT_EQ(r.Notices(), c.notices) << c.name;
        EXPECT_EQ(r.NoticeFlag(), c.flagAfter) << c.name;
        // Checks the notice's shape: an info box with a single Ok button and a check box.
        if (r.Notices() > 0) {
            const MessageRequest& n = r.f.questions.asked.front();
            EXPECT_EQ(n.caption, "Info");
            EXPECT_EQ(n.button1Text, "Ok");
            EXPECT_FALSE(n.showButton2);
            EXPECT_TRUE(n.showCheck);
            EXPECT_EQ(n.text,
                      "Einige Titel sind bereits in der Wunschliste.\r\nDiese werden nicht "
                      "nochmal eingefügt!");
        }
    }
}

TEST(TWishlist, DuplicatesAreFoundIgnoringCaseAndTheRestIsAdded)
{
    WishRig r;
    TPlayerTitle* a = r.f.Title("Band", "A");
    TPlayerTitle* b = r.f.Title("Band", "B");
    TPlayerTitle* aUpper = r.f.Title("X", "A2");
    // aUpper has a different artist and title but a filename that differs only in case, so it must
    // be found as a duplicate of a.
    aUpper->FileName = a->FileName.toUpper();
    r.wishes.AddToWishlist({a});
    // One call with a duplicate, a new title and a null entry: b is added, the null is skipped,
    // and the call shows one notice.
    r.wishes.AddToWishlist({aUpper, b, nullptr});
    EXPECT_EQ(Titles(r.wishes), (QStringList{"A", "B"}));
    EXPECT_EQ(r.Notices(), 1);
}

// New wishes fill "Gespielt" and "Zuletzt gespielt"; older rows keep theirs.
TEST(TWishlist, NewRowsFillPlayValuesOlderRowsKeepTheirs)
{
    WishRig r;
    const QDateTime now = r.f.clock.Now();
    TPlayerTitle* old = r.f.Title("Band", "Alt");
    r.wishes.AddToWishlist({old});
    old->PlayCount = 9;  // played after it was wished
    old->LastPlay = 46000.5;
    TPlayerTitle* played = r.f.Title("Band", "Neu");
    played->PlayCount = 4;
    played->LastPlay = 46085.25;
    TPlayerTitle* never = r.f.Title("Band", "Nie");
    r.wishes.AddToWishlist({played, never});

    struct Row {
        int row;
        const char* gespielt;
        double stored;
    };
    // Row 0 was wished before its play values changed, so it keeps the empty Gespielt and
    // kNeverPlayed from when it was added. Row 1 stores the values at add time, and row 2 was
    // never played.
    const Row rows[] = {
        {0, "", TWishlist::kNeverPlayed}, {1, "4", 46085.25}, {2, "", TWishlist::kNeverPlayed}};
    for (const Row& row : rows) {
        EXPECT_EQ(r.wishes.CellText(row.row, TWishlist::Playcount, now), row.gespielt) << row.row;
        EXPECT_DOUBLE_EQ(r.wishes.At(row.row).lastPlay, row.stored) << row.row;
    }
    EXPECT_EQ(r.wishes.CellText(1, TWishlist::Lastplayed, now), "04.03.2026 06:00:00");
    EXPECT_EQ(r.wishes.CellText(2, TWishlist::Lastplayed, now), "");
    EXPECT_EQ(r.wishes.CellText(1, TWishlist::Time, now), "14:05:09");
}

// Playing and queueing a wish: the deck side's check, the load, the fade, the wish leaving and
// NextIndex stepping back only when above 0.
TEST(TWishlist, PlayingAWish)
{
    struct Case {
        const char* name;
        TWishlist::TPlayMode mode;
        int nextIndex;
        bool allow;
        bool missing;
        bool fading;
        QStringList log;
        int wishesAfter;
        int nextAfter;
    };
    using M = TWishlist::TPlayMode;
    // Start loads, fades and removes the wish, stepping NextIndex from 5 to 4 but leaving 0 at 0.
    // Queue loads without a fade, and QueueKeep also keeps the wish. A refusal stops before the
    // load, a missing file logs refused and keeps the wish, and a running fade stops before even
    // the check.
    const Case cases[] = {
        {"play", M::Start, 5, true, false, false, {"check W", "load W", "fade"}, 1, 4},
        {"play at NextIndex 0",
         M::Start,
         0,
         true,
         false,
         false,
         {"check W", "load W", "fade"},
         1,
         0},
        {"queue", M::Queue, 3, true, false, false, {"check W", "load W"}, 1, 2},
        {"ctrl double-click", M::QueueKeep, 3, true, false, false, {"check W", "load W"}, 2, 2},
        {"refused by the deck side", M::Start, 3, false, false, false, {"check W"}, 2, 3},
        {"file missing ends the command",
         M::Start,
         3,
         true,
         true,
         false,
         {"check W", "refused"},
         2,
         3},
        {"while a fade runs", M::Start, 3, true, false, true, {}, 2, 3},
    };
    for (const Case& c : cases) {
        WishRig r;
        // Six playlist entries give NextIndex values up to 5 a place to point.
        r.f.list.AppendTitles(r.f.Titles(6, "P"), false, false);
        TPlayerTitle* wish = r.f.Title("Band", "W");
        r.wishes.AddToWishlist({wish, r.f.Title("Band", "Other")});
        r.nav.SetNextIndex(c.nextIndex);
        r.decks.allow = c.allow;
        r.decks.fading = c.fading;
        if (c.missing) r.decks.missing.insert(wish);
        // Row 0 is wish W, the first title added.
        r.wishes.Play(0, c.mode, r.decks);
        EXPECT_EQ(r.decks.log, c.log) << c.name;
        EXPECT_EQ(r.wishes.Count(), c.wishesAfter) << c.name;
        EXPECT_EQ(r.nav.NextIndex(), c.nextAfter) << c.name;
        if (c.missing) EXPECT_TRUE(wish->FileMissing) << c.name;
    }
}

TEST(TWishlist, WishAtAndRemoveWish)
{
    WishRig r;
    TPlayerTitle* a = r.f.Title("Band", "A");
    TPlayerTitle* b = r.f.Title("Band", "B");
    r.wishes.AddToWishlist({a, b});
    EXPECT_EQ(r.wishes.WishAt(1), b);
    // WishAt answers null for rows outside 0..Count-1 on both sides instead of failing.
    EXPECT_EQ(r.wishes.WishAt(2), nullptr);
    EXPECT_EQ(r.wishes.WishAt(-1), nullptr);
    // RemoveWish matches by title pointer, not by row.
    r.wishes.RemoveWish(a);
    EXPECT_EQ(Titles(r.wishes), (QStringList{"B"}));
}

TEST(TWishlist, AskBeforeAddingAndDeleting)
{
    WishRig r;
    const TTitleList sel = r.f.Titles(2);
    // From the database view nothing happens without a selection; from the playlist it asks.
    EXPECT_FALSE(r.wishes.AddSelection({}, false));
    EXPECT_TRUE(r.f.questions.asked.empty());
    // From the playlist even an empty selection asks; with nothing scripted the fake answers No.
    EXPECT_FALSE(r.wishes.AddSelection({}, true));  // answered No
    ASSERT_EQ(r.f.questions.asked.size(), 1u);
    EXPECT_EQ(r.f.questions.asked[0].caption, " Info ");
    EXPECT_EQ(r.f.questions.asked[0].text,
              "Die Ausgewählten Titel werden zur Wunschliste hinzugefügt");
    r.f.questions.Script(kAnswerYes, true);
    // Yes with the check ticked adds both titles and clears the AddToWishlist switch, as the next
    // line expects.
    EXPECT_TRUE(r.wishes.AddSelection(sel, false));
    EXPECT_EQ(r.wishes.Count(), 2);
    EXPECT_FALSE(r.system.Confirmation(ConfirmSwitch::AddToWishlist));

    r.f.questions.Script(kAnswerNo);
    EXPECT_FALSE(r.wishes.DeleteRows({1}));
    r.f.questions.Script(kAnswerYes);
    // Repeated and out-of-range rows are tolerated: {1, 1, 7} removes row 1 once and ignores 7,
    // leaving only T1.
    EXPECT_TRUE(r.wishes.DeleteRows({1, 1, 7}));
    EXPECT_EQ(Titles(r.wishes), (QStringList{"T1"}));
    r.f.questions.Script(kAnswerYes);
    EXPECT_TRUE(r.wishes.DeleteAll());
    EXPECT_EQ(r.wishes.Count(), 0);
    EXPECT_EQ(r.f.questions.asked.back().text,
              "Sollen wirlich alle Titel aus der Wunschliste entfernt werden?");
}

TEST(TWishlist, DeckRowColours)
{
    struct Case {
        TDeckRowState deck;
        TWishlist::Column column;
        int64_t background;
        int64_t text;
    };
    // A value of -1 means the cell keeps its normal colour. Lastplayed takes the deck background
    // but keeps the default text colour, unlike the other columns shown.
    const Case cases[] = {
        {TDeckRowState::None, TWishlist::Title, -1, -1},
        {TDeckRowState::Playing, TWishlist::Title, 0x00A400, 0xFFFFFF},
        {TDeckRowState::Paused, TWishlist::Interpret, 0x6F6F00, 0xFFFFFF},
        {TDeckRowState::Loaded, TWishlist::Time, 0xB30000, 0xFFFFFF},
        {TDeckRowState::Playing, TWishlist::Lastplayed, 0x00A400, -1},
    };
    for (const Case& c : cases) {
        const TCellLook look = TWishlist::CellLook(c.column, c.deck);
        EXPECT_EQ(look.background, c.background);
        EXPECT_EQ(look.text, c.text);
    }
}

// Removing one title from the database removes only its wishes; a wish whose record is gone goes.
TEST(TWishlist, TitlesLeavingTheDatabase)
{
    WishRig r;
    TPlayerTitle* a = r.f.Title("Band", "A");
    TPlayerTitle* b = r.f.Title("Band", "B");
    auto gone = std::make_unique<TPlayerTitle>();
    gone->Title = "Gone";
    r.wishes.AddToWishlist({a, b, gone.get()});
    // After reset, the third wish points at a freed record. RemoveFiles is expected to drop it
    // along with a, whose filename is passed in upper case.
    gone.reset();
    r.wishes.RemoveFiles({a->FileName.toUpper()});
    EXPECT_EQ(Titles(r.wishes), (QStringList{"B"}));
}

}  // namespace
