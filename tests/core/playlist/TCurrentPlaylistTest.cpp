/*
 * Checks edits of TCurrentPlaylist built by PlaylistFixture. The fixture supplies titles, a play
 * cursor, scripted answers to questions, a progress runner, a save counter and a clock. Each case
 * starts from a fresh fixture and appends titles, then compares rows, the cursor's NextIndex, the
 * questions asked and their exact texts. Rows count from 1, since row 0 is the header. The last
 * test checks the free function PlaylistCellLook for its colour choices.
 */
#include "support/PlaylistFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// NextIndex after each edit, starting from five rows with NextIndex 3 (row 3's title is next).
TEST(TCurrentPlaylist, NextIndexFollowsItsTitleThroughEveryEdit)
{
    // Each case runs on a fresh five-row fixture; expected is the value NextIndex must hold after
    // the edit.
    struct Case {
        const char* name;
        std::function<void(PlaylistFixture&)> edit;
        int expected;
    };
    const Case cases[] = {
        {"appendAfter",
         [](PlaylistFixture& f) { f.list.AppendTitles(f.Titles(2, "N"), false, true); }, 3},
        {"insertAtNext",
         [](PlaylistFixture& f) {
             // Inserting two titles at the current row 3 pushes the next title from row 3 to row
             // 5. In the next cases, inserting one title at row 1 moves it to 4, and inserting one
             // at row 4, after it, leaves it at 3.
             f.list.SetCurrentRow(3);
             f.list.InsertTitles(f.Titles(2, "N"));
         },
         5},
        {"insertBefore",
         [](PlaylistFixture& f) {
             f.list.SetCurrentRow(1);
             f.list.InsertTitles(f.Titles(1, "N"));
         },
         4},
        {"insertAfter",
         [](PlaylistFixture& f) {
             f.list.SetCurrentRow(4);
             f.list.InsertTitles(f.Titles(1, "N"));
         },
         3},
        {"deleteBefore",
         [](PlaylistFixture& f) {
             // Removal asks for confirmation, and the scripted yes lets it go ahead. Removing row
             // 2, above the next title, moves NextIndex from 3 to 2.
             f.questions.Script(kAnswerYes);
             f.list.RemoveSelected({2});
         },
         2},
        {"deleteNext",
         [](PlaylistFixture& f) {
             f.questions.Script(kAnswerYes);
             f.list.RemoveSelected({3});
         },
         2},
        {"deleteAfter",
         [](PlaylistFixture& f) {
             f.questions.Script(kAnswerYes);
             f.list.RemoveSelected({4, 5});
         },
         3},
        {"moveLoadedRowFollows", [](PlaylistFixture& f) { f.list.RowMoved(2, 5); }, 6},
        {"moveFromAfterToBefore", [](PlaylistFixture& f) { f.list.RowMoved(4, 1); }, 4},
        {"moveFromBeforeToAfter", [](PlaylistFixture& f) { f.list.RowMoved(1, 4); }, 2},
        {"clearAll",
         [](PlaylistFixture& f) {
             f.questions.Script(kAnswerYes);
             f.list.ClearAll();
         },
         0},
        {"show", [](PlaylistFixture& f) { f.list.ShowPlaylist(f.Titles(2, "S")); }, 1},
        {"playedRowBefore", [](PlaylistFixture& f) { f.list.RemovePlayedTitle(f.list.TitleAt(2)); },
         2},
        {"playedRowAfter", [](PlaylistFixture& f) { f.list.RemovePlayedTitle(f.list.TitleAt(3)); },
         3},
        {"shufflePastTheEnd", [](PlaylistFixture& f) { f.list.Shuffle(); }, 8},
    };
    for (const Case& c : cases) {
        PlaylistFixture f;
        // The titles are appended before NextIndex is set, so every case starts with NextIndex at
        // 3 on five rows.
        f.list.AppendTitles(f.Titles(5), false, false);
        f.cursor.SetNextIndex(3);
        c.edit(f);
        EXPECT_EQ(f.cursor.NextIndex(), c.expected) << c.name;
    }
}

TEST(TCurrentPlaylist, SameSongIsArtistTitleAndUnderFiveSeconds)
{
    PlaylistFixture f;
    // The listed title is 200 s long. An added title brings up the question when artist and title
    // match ignoring case and the length is within 5 s: 204.9 s and 195.1 s ask, while 205.0 s and
    // a different title do not.
    TPlayerTitle* listed = f.Title("ABBA", "Waterloo", 200.0f);
    f.list.AppendTitles({listed}, false, false);
    struct Case {
        const char* interpret;
        const char* title;
        float length;
        bool asked;
    };
    for (const Case c :
         {Case{"abba", "WATERLOO", 204.9f, true}, Case{"ABBA", "Waterloo", 205.0f, false},
          Case{"ABBA", "Waterloo", 195.1f, true}, Case{"ABBA", "SOS", 200.0f, false}}) {
        f.questions.asked.clear();
        // The scripted no keeps each duplicate out. Answers are cleared after each case, so an
        // unused scripted answer cannot carry into the next.
        f.questions.Script(kAnswerNo);
        f.list.AppendTitles({f.Title(c.interpret, c.title, c.length)}, true, false);
        EXPECT_EQ(f.questions.asked.size(), c.asked ? 1u : 0u)
            << c.interpret << c.title << c.length;
        f.questions.answers.clear();
    }
}

TEST(TCurrentPlaylist, DuplicateQuestionWithNichtMehrFragen)
{
    struct Case {
        const char* name;
        bool insert;
        int answer;
        QStringList expected;
    };
    const Case cases[] = {
        {"appendJa", false, kAnswerYes, {"T1", "T2", "T3", "X", "T1", "T2", "Y"}},
        {"appendNein", false, kAnswerNo, {"T1", "T2", "T3", "X", "Y"}},
        // Inserted before row 2; skipped titles do not move the position.
        {"insertJa", true, kAnswerYes, {"T1", "X", "T1", "T2", "Y", "T2", "T3"}},
        {"insertNein", true, kAnswerNo, {"T1", "X", "Y", "T2", "T3"}},
    };
    for (const Case& c : cases) {
        PlaylistFixture f;
        const TTitleList three = f.Titles(3);
        f.list.AppendTitles(three, false, false);
        f.list.SetCurrentRow(2);
        // With Script(answer, true), the batch brings up one question for its two repeated titles,
        // T1 and T2. The question is about T1, and DoNotAskAgain reads false again once the batch
        // is done.
        f.questions.Script(c.answer, true);
        const TTitleList batch = {f.Title("Band", "X"), three[0], three[1], f.Title("Band", "Y")};
        if (c.insert)
            f.list.InsertTitles(batch);
        else
            f.list.AppendTitles(batch, true, true);
        EXPECT_EQ(f.Rows(), c.expected) << c.name;
        EXPECT_EQ(f.questions.asked.size(), 1u) << c.name;
        EXPECT_FALSE(f.questions.DoNotAskAgain()) << c.name;
        EXPECT_EQ(f.questions.asked[0].text,
                  QString("Der Titel \"T1\" von \"Band\" ist bereits in der Playliste! Soll er "
                          "trotzdem eingefügt werden?"));
    }
}

TEST(TCurrentPlaylist, RemoveDuplicatesKeepsTheFirstTitleText)
{
    PlaylistFixture f;
    f.list.AppendTitles(
        {f.Title("A", "Song"), f.Title("B", "Other"), f.Title("C", "SONG"), f.Title("D", "Last")},
        false, false);
    // NextIndex starts at row 4, the title after the one that repeats row 1's title text.
    f.cursor.SetNextIndex(4);
    f.list.RemoveDuplicates();
    EXPECT_EQ(f.Rows(), (QStringList{"Song", "Other", "Last"}));
    EXPECT_EQ(f.cursor.NextIndex(), 1);
    // The first progress caption starts at 0 of the 4 rows being checked.
    EXPECT_EQ(f.progress.last->captions.first(), QString("Überprüfe Playlist-Titel ... 0 von 4"));

    // Cancelled with "Ja": the grid stays as it was.
    PlaylistFixture g;
    g.questions.Script(kAnswerYes);
    // Requests cancel before running the work, so the work sees a cancelled reporter from its
    // first step; Run still returns true.
    struct CancellingRunner : ProgressRunner {
        bool Run(int, const QString&, ProgressJob job, const Work& work) override
        {
            DirectProgressRunner::Reporter r(job);
            r.RequestCancel();
            work(r);
            return true;
        }
    } runner;
    // This playlist uses the fixture's questions, wait and clock with the cancelling runner. With
    // the scripted yes, both rows must remain.
    TCurrentPlaylist cancelled({g.questions, g.wait, runner, g.clock});
    cancelled.AppendTitles({g.Title("A", "Song"), g.Title("C", "song")}, false, false);
    cancelled.RemoveDuplicates();
    EXPECT_EQ(cancelled.DataRowCount(), 2);
}

// The selection handed to the wishlist: row order, each file once, header and gaps left out.
TEST(TCurrentPlaylist, TitlesOfRowsGivesEachPathOnce)
{
    PlaylistFixture f;
    TPlayerTitle* a = f.Title("A", "Song");
    TPlayerTitle* b = f.Title("B", "Other");
    TPlayerTitle* upper = f.Title("A", "Copy");
    // Upper-casing the path names the same file under a comparison that ignores case, and the test
    // expects that row to be left out.
    upper->FileName = a->FileName.toUpper();  // the same file under another spelling
    f.list.AppendTitles({a, b, a, upper}, false, false);
    const auto texts = [](const TTitleList& titles) {
        QStringList out;
        for (const TTitleRef& t : titles) out << t->Title;
        return out;
    };
    // Rows listed as 4, 3, 2, 1 come back in row order. Rows 3 and 4 repeat the file of row 1 and
    // are dropped.
    EXPECT_EQ(texts(f.list.TitlesOfRows({4, 3, 2, 1})), (QStringList{"Song", "Other"}));
    // Row 0 is the header and row 9 does not exist; both are skipped.
    EXPECT_EQ(texts(f.list.TitlesOfRows({0, 2, 9})), QStringList{"Other"});
    EXPECT_TRUE(f.list.TitlesOfRows({}).empty());
}

TEST(TCurrentPlaylist, SummaryAndClearAllQuestion)
{
    PlaylistFixture f;
    // Three titles of 1200 s total 3600 s, shown as 1 hour. In the next case 59.9 s is cut to 59
    // s, not rounded.
    f.list.AppendTitles({f.Title("A", "1", 1200), f.Title("A", "2", 1200), f.Title("A", "3", 1200)},
                        false, false);
    EXPECT_EQ(f.list.SummaryText(), QString("3 Titel -> Länge: 1 Std, 0 Min, 0 s"));
    PlaylistFixture g;
    g.list.AppendTitles({g.Title("A", "1", 59.9f)}, false, false);
    EXPECT_EQ(g.list.SummaryText(), QString("1 Titel -> Länge: 0 Min, 59 s"));

    // All rows selected: the clear-all question, not the selection question.
    f.questions.Script(kAnswerYes);
    // Rows 1 to 3 of three rows are every row, so the clear-all question is asked instead of the
    // selection question.
    EXPECT_TRUE(f.list.RemoveSelected({1, 2, 3}));
    ASSERT_EQ(f.questions.asked.size(), 1u);
    EXPECT_EQ(f.questions.asked[0].text,
              QString("Sollen wirlich alle Titel aus der Playliste entfernt werden?"));
    EXPECT_EQ(f.list.DataRowCount(), 0);
}

TEST(TCurrentPlaylist, MovesKeepTheSelectionAndSaveOnce)
{
    PlaylistFixture f;
    f.list.AppendTitles(f.Titles(5), false, false);
    f.list.SetCurrentRow(2);
    const int savesBefore = f.saves;
    // Moving rows 2 and 3 down lifts T4 above them and returns their new rows, 3 and 4. The whole
    // move saves exactly once.
    EXPECT_EQ(f.list.MoveSelectedDown({2, 3}), (std::vector<int>{3, 4}));
    EXPECT_EQ(f.Rows(), (QStringList{"T1", "T4", "T2", "T3", "T5"}));
    EXPECT_EQ(f.saves, savesBefore + 1);
    f.list.SetCurrentRow(4);
    // Rows 4 and 5 include the last row, so nothing moves and the same rows come back.
    EXPECT_EQ(f.list.MoveSelectedDown({4, 5}), (std::vector<int>{4, 5}));  // at the border
    f.list.SetCurrentRow(3);
    // Row 3, holding T2 at this point, moves up past T4, giving T1, T2, T4.
    EXPECT_EQ(f.list.MoveSelectedUp({3}), (std::vector<int>{2}));
    EXPECT_EQ(f.Rows().mid(0, 3), (QStringList{"T1", "T2", "T4"}));

    PlaylistFixture one;
    one.list.AppendTitles(one.Titles(1), false, false);
    one.cursor.SetNextIndex(1);
    // Shuffling a single row keeps it in place, while NextIndex moves from 1 to 2, one past the
    // end.
    one.list.Shuffle();
    EXPECT_EQ(one.Rows(), QStringList{"T1"});
    EXPECT_EQ(one.cursor.NextIndex(), 2);  // past the end: the next load wraps to row 1
}

TEST(TCurrentPlaylist, CellsAndColumnTags)
{
    PlaylistFixture f;
    // 3725.9 s is 62 min 5.9 s. The length cell keeps minutes above 60 and drops the fraction,
    // giving 62:05.
    TPlayerTitle* t = f.Title("ABBA", "Waterloo", 3725.9f);
    t->Note = -2;
    // A play count of 0 leaves the Played cell empty.
    t->PlayCount = 0;
    t->LastPlay = 46000;
    f.list.AppendTitles({t}, false, false);
    const TPlaylistCells& cells = f.list.RowAt(1).cells;
    EXPECT_EQ(cells[int(TPlaylistColumn::Length)], QString("62:05"));
    EXPECT_EQ(cells[int(TPlaylistColumn::Note)], QString("--"));
    EXPECT_EQ(cells[int(TPlaylistColumn::Played)], QString());
    EXPECT_EQ(cells[int(TPlaylistColumn::LastPlayed)], QString());
    EXPECT_EQ(cells[int(TPlaylistColumn::File)], QString("ABBA - Waterloo.mp3"));
    // A header carries its column tag inside <Z>...</Z>, which ColumnOfHeader reads;
    // VisibleHeaderText drops all tags and keeps the shown text.
    EXPECT_EQ(ColumnOfHeader("<Z>LASTPLAYED</Z><P align=\"center\">Zuletzt gespielt</P>"),
              int(TPlaylistColumn::LastPlayed));
    EXPECT_EQ(ColumnOfHeader("<Z>LENGTH</Z>Länge"), int(TPlaylistColumn::Length));
    EXPECT_EQ(VisibleHeaderText("<Z>PLAYED</Z><P align=\"center\">Gespielt</P>"),
              QString("Gespielt"));
}

}  // namespace

TEST(PlaylistCellLook, RatingDeckAndMissingColours)
{
    TPlayerTitle t;
    struct Case {
        int note;
        TPlaylistColumn column;
        TDeckRowState deck;
        bool missing;
        int64_t text, background;
    };
    // Each case gives the rating, column, deck state and missing flag, then the expected text and
    // background colours. In these cases the background follows the deck state: a playing row has
    // the same background in its Note and Title columns.
    const Case cases[] = {
        {0, TPlaylistColumn::Note, TDeckRowState::None, false, 0x808080, -1},
        {2, TPlaylistColumn::Note, TDeckRowState::None, false, -1, -1},
        {5, TPlaylistColumn::Note, TDeckRowState::Playing, false, 0x00FF00, 0x00A400},
        {5, TPlaylistColumn::Title, TDeckRowState::Playing, false, 0xFFFFFF, 0x00A400},
        {1, TPlaylistColumn::LastPlayed, TDeckRowState::Paused, false, -1, 0x6F6F00},
        {1, TPlaylistColumn::Title, TDeckRowState::Loaded, false, 0xFFFFFF, 0xB30000},
        {1, TPlaylistColumn::Title, TDeckRowState::Loaded, true, 0x123456, 0xB30000},
    };
    for (const Case& c : cases) {
        t.Note = int8_t(c.note);
        t.FileMissing = c.missing;
        // The last argument is the text colour for a missing file, as the final case shows by
        // expecting it back.
        const TCellLook look = PlaylistCellLook(&t, c.column, c.deck, 0x123456);
        EXPECT_EQ(look.text, c.text) << c.note << int(c.column);
        EXPECT_EQ(look.background, c.background) << c.note << int(c.column);
    }
}
