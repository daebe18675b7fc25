// The cursor alone: which title comes next, and how NextIndex moves on the commands. What the
// decks do with it is the deck programme's test.
#include "core/playlist/TPlaylistNavigator.h"
#include "support/PlaylistFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Wraps a fixture with rows T1 to Tn; nav refers to the fixture's own cursor, so list and
// navigator share state.
struct Rig {
    PlaylistFixture f;
    // Valid only because f is declared first and so constructed before this reference is bound.
    TPlaylistNavigator& nav = f.cursor;
    explicit Rig(int rows) { f.list.AppendTitles(f.Titles(rows), false, false); }
    QString Take()
    {
        // An empty optional means no title, a null pointer means the header row, and anything else
        // is a title; Take maps these to "none", "header" or the title text.
        const auto next = nav.TakeNext();
        if (!next) return "none";
        return *next ? (*next)->Title : QString("header");
    }
};

TEST(TPlaylistNavigator, TakeNextWrapsAndNamesTheHeaderAfterClearAll)
{
    struct Case {
        const char* name;
        int rows;
        int start;
        QStringList takes;
        // NextIndex after all the takes.
        int after;
    };
    const Case cases[] = {
        {"in order", 3, 2, {"T2", "T3", "T1"}, 2},
        {"past the end starts at row 1", 3, 4, {"T1"}, 2},
        {"row 0 names the header", 3, 0, {"header", "T1"}, 2},
        {"an empty list gives nothing", 0, 1, {"none"}, 1},
    };
    // Example: "in order" starts at 2 on three rows and takes T2, then T3, then wraps to T1,
    // leaving 2. A start of 4, past the end, gives T1 and then 2.
    for (const Case& c : cases) {
        Rig r(c.rows);
        r.nav.SetNextIndex(c.start);
        QStringList takes;
        for (int i = 0; i < c.takes.size(); ++i) takes << r.Take();
        EXPECT_EQ(takes, c.takes) << c.name;
        EXPECT_EQ(r.nav.NextIndex(), c.after) << c.name;
    }
}

TEST(TPlaylistNavigator, StepFromTheReferenceRow)
{
    struct Case {
        const char* name;
        int rows;
        int row;
        // Stepping from a title that is loaded but waiting: "next" names that same row again.
        bool fromIdleTitle;
        bool forward;
        QString loads;  // the title the step names, or "-" when it names none
    };
    const Case cases[] = {
        {"next", 8, 5, false, true, "T6"},
        {"next from the waiting title loads it again", 8, 6, true, true, "T6"},
        {"next from the last row wraps", 4, 4, false, true, "T1"},
        {"previous", 4, 3, false, false, "T2"},
        {"previous from the first row goes to the last", 4, 1, false, false, "T4"},
    };
    for (const Case& c : cases) {
        Rig r(c.rows);
        // StepFrom returns whether it named a row; if it did, the next Take yields it. From the
        // last of 4 rows, next wraps to T1, and previous from row 1 goes to T4.
        const bool named = r.nav.StepFrom(c.row, c.fromIdleTitle, c.forward);
        EXPECT_EQ(named ? r.Take() : QString("-"), c.loads) << c.name;
    }
}

TEST(TPlaylistNavigator, CommandsSetTheRowAfterTheLoadedOne)
{
    Rig r(5);
    // Playing row 2 makes 3 next. With removal on, the played row leaves and the rows below move
    // up, so row 2 itself comes next.
    r.nav.PlayingRow(2);
    EXPECT_EQ(r.nav.NextIndex(), 3);
    r.nav.SetRemovePlayedTitles(true);  // the played row leaves: the row itself comes next
    r.nav.PlayingRow(2);
    EXPECT_EQ(r.nav.NextIndex(), 2);
    // LoadedRow(5) gives 6 even on a five-row list, while the wrapping form gives 1.
    r.nav.LoadedRow(5);
    EXPECT_EQ(r.nav.NextIndex(), 6);
    r.nav.LoadedRowWrapping(5);
    EXPECT_EQ(r.nav.NextIndex(), 1);
}

TEST(TPlaylistNavigator, StartingARowRemovesItWhenAsked)
{
    Rig r(6);
    r.nav.SetRemovePlayedTitles(true);
    r.nav.SetNextIndex(5);
    TPlayerTitle* fourth = r.f.list.TitleAt(4);
    // With removal on, the started title's row goes and the next index moves with its title, still
    // naming T5.
    r.nav.DeckStarted(fourth);
    EXPECT_EQ(r.f.list.TitleRow(fourth), -1);
    EXPECT_EQ(r.f.list.TitleAt(r.nav.NextIndex())->Title, QString("T5"));

    Rig keep(6);
    // Without SetRemovePlayedTitles, the started row stays.
    keep.nav.DeckStarted(keep.f.list.TitleAt(4));
    EXPECT_EQ(keep.f.list.DataRowCount(), 6);
}

TEST(TPlaylistNavigator, DisplacedTitleAndFirstRow)
{
    Rig r(3);
    r.nav.SetNextIndex(3);
    // With no title given, TitleDisplaced steps NextIndex back one (3 to 2) but never below 0.
    r.nav.TitleDisplaced();
    EXPECT_EQ(r.nav.NextIndex(), 2);
    r.nav.SetNextIndex(0);
    r.nav.TitleDisplaced();  // never before the header
    EXPECT_EQ(r.nav.NextIndex(), 0);

    r.nav.SetNextIndex(3);  // only the waiting title of the list comes next again
    // Row 1 is not the row just before NextIndex 3, so nothing moves; row 2 is, and it sets the
    // index back to 2.
    r.nav.TitleDisplaced(r.f.list.TitleAt(1));
    EXPECT_EQ(r.nav.NextIndex(), 3);
    r.nav.TitleDisplaced(r.f.list.TitleAt(2));
    EXPECT_EQ(r.nav.NextIndex(), 2);

    r.f.list.SetCurrentRow(3);
    // SelectFirstRow sets the current row to 1. On an empty list it returns false and the current
    // row stays 0.
    r.nav.SelectFirstRow();
    EXPECT_EQ(r.f.list.CurrentRow(), 1);
    Rig empty(0);
    EXPECT_FALSE(empty.nav.SelectFirstRow());  // an empty list keeps no row selected
    EXPECT_EQ(empty.f.list.CurrentRow(), 0);
}

}  // namespace
