/*
 * Tests the grid model that shows player titles: its cell texts, sorting, grouping, filter row,
 * footer and status texts, and the search box that drives its filter. Most tests build a ViewRig,
 * add records it owns, call Show to hand their addresses to the view, then change sort, groups or
 * filter and read back the visible rows by display position. SearchRig puts a TDataSearch over the
 * same view and clock, so typed text, the manual clock and ClockTick decide when a search is
 * applied. The rating test uses a database rig instead, to check that bulk note and favourite
 * changes save once and leave the audio bytes alone.
 */
#include "support/MusicDBRig.h"

#include "core/base/DateTimeValue.h"
#include "core/views/TDataSearch.h"
#include "core/views/TDataViewModel.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

using C = TDataColumn;

// A few records held by the test, shown in the view in the given order.
struct ViewRig {
    // The view is built from this clock, so clock must stay declared above view: members are
    // initialised in declaration order.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9))};
    // The rig owns every record and Show gives the view only their addresses, so the records must
    // outlive any use of the view that reads them.
    std::vector<std::unique_ptr<TPlayerTitle>> records;
    TDataViewModel view{clock};

    // Sets only path, artist and title. Each record lives in its own heap block, so the returned
    // reference stays valid when later Adds grow the vector, which lets tests set more fields
    // afterwards.
    TPlayerTitle& Add(const QString& path, const QString& interpret = {}, const QString& title = {})
    {
        records.push_back(std::make_unique<TPlayerTitle>());
        TPlayerTitle& r = *records.back();
        r.FileName = path;
        r.Interpret = interpret;
        r.Title = title;
        return r;
    }
    // Rebuilds the title list in record order and shows it; the view only knows titles passed this
    // way, so call it again after adding records. A reset record goes in as a null pointer.
    void Show()
    {
        TTitleList list;
        for (const auto& r : records) list.push_back(r.get());
        view.ShowTitles(list);
    }
    // VisibleRow maps a display position to the record row that CellText takes, so the list comes
    // out in display order after sorting and filtering.
    QStringList Visible(C column) const
    {
        QStringList texts;
        for (int i = 0; i < view.VisibleCount(); ++i)
            texts << view.CellText(view.VisibleRow(i), column);
        return texts;
    }
};

// LengthText truncates fractions and keeps counting minutes past an hour, while LengthSumText
// switches to hours: 3725.9 s is 62 whole minutes and 5 s, or 1:02:05.
TEST(DataViewTexts, LengthLastPlayAndFooterFormats)
{
    const struct {
        double seconds;
        const char* length;
        const char* sum;
    } cases[] = {
        {3725.9, "62:05", "1:02:05"}, {3725, "62:05", "1:02:05"}, {125, "2:05", "2:05"},
        {59.99, "0:59", "0:59"},      {0, "0:00", "0:00"},        {36000, "600:00", "10:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LengthText(c.seconds), QString::fromLatin1(c.length)) << c.seconds;
        EXPECT_EQ(LengthSumText(c.seconds), QString::fromLatin1(c.sum)) << c.seconds;
    }

    const QDateTime now(QDate(2026, 3, 5), QTime(14, 5, 9));
    // A last play on the same day as now shows only the time, without a leading zero on the hour;
    // another day puts the date before the time; kNeverPlayed shows nothing.
    EXPECT_EQ(LastPlayText(ToDateTimeValue(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))), now),
              "9:07:03");
    EXPECT_EQ(LastPlayText(ToDateTimeValue(QDateTime(QDate(2025, 12, 24), QTime(20, 0, 1))), now),
              "24.12.2025 / 20:00:01");
    EXPECT_EQ(LastPlayText(kNeverPlayed, now), "");
}

TEST(DataViewTexts, CellsOfOneRecord)
{
    ViewRig rig;
    TPlayerTitle& a = rig.Add("/music/Pop/Song.MP3", "ABBA", "Waterloo");
    a.Length = 3725.9f;
    a.Note = 3;
    a.Favorit = true;
    a.LastPlay = ToDateTimeValue(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    a.PlayCount = 0;  // a date without a counted play shows nothing
    // The artist text (null) is shown as an empty cell, as row 1 of the cases checks.
    TPlayerTitle& b = rig.Add("/music/Pop/b.mp3", "(null)");
    b.PlayCount = 4;
    b.LastPlay = ToDateTimeValue(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    TPlayerTitle& c = rig.Add("/music/Pop/c.mp3");
    c.PlayCount = 2;
    c.LastPlay = 0.25;  // no whole days: no date to show
    rig.Show();

    // Note 3 shows as Ok after two spaces, Favorit as Ja or Nein, and the file name column only
    // the part after the last slash.
    const struct {
        int row;
        C column;
        const char* text;
    } cases[] = {
        {0, C::LengthCol, "62:05"},
        {0, C::PlayCountCol, ""},
        {0, C::LastPlayCol, ""},
        {0, C::NoteCol, "  Ok"},
        {0, C::FavoritCol, "Ja"},
        {0, C::FilenameCol, "Song.MP3"},
        {1, C::InterpretCol, ""},
        {1, C::PlayCountCol, "4"},
        {1, C::LastPlayCol, "02.01.2026 / 3:04:05"},
        {1, C::FavoritCol, "Nein"},
        {2, C::PlayCountCol, "2"},
        {2, C::LastPlayCol, ""},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(rig.view.CellText(k.row, k.column), QString::fromUtf8(k.text))
            << k.row << " " << int(k.column);
    }
}

// The operator's locale; the text order below is German.
struct GermanLocale {
    // Initialised before the constructor body changes the default, so it holds the earlier locale
    // for the destructor to put back when the test ends.
    QLocale before;
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(before); }
};

TEST(DataViewSort, TrackDiscRatingAndTextRules)
{
    GermanLocale german;
    // Leading spaces are skipped, an optional sign and digits are read, and the first other
    // character ends the number; text that does not start with a number gives 0, so 2/12 counts as
    // 2.
    const struct {
        const char* text;
        long long value;
    } integers[] = {{"2/12", 2}, {"  10", 10}, {"-3x", -3}, {"+7", 7},
                    {"", 0},     {"A1", 0},    {"09", 9}};
    for (const auto& c : integers)
        EXPECT_EQ(LeadingInteger(QString::fromLatin1(c.text)), c.value) << c.text;
    // NoteRank ignores surrounding spaces and letter case.
    EXPECT_EQ(NoteRank(u"  geht SO "), 2);
    EXPECT_EQ(NoteRank(u"Top"), 5);
    EXPECT_EQ(NoteRank(u"unknown"), 0);

    ViewRig rig;
    // Each path is numbered by the record count at that moment, so the files are 0, 1 and 2.
    for (const char* track : {"10", "9", "2/12"})
        rig.Add(QStringLiteral("/m/%1.mp3").arg(rig.records.size())).Track = track;
    rig.records[0]->Note = 5;
    rig.records[1]->Note = 1;
    rig.records[2]->Note = 3;
    rig.records[0]->Interpret = "beta";
    rig.records[1]->Interpret = "Alpha";
    rig.records[2]->Interpret = "Älter";
    rig.Show();

    // The index column sorts by the leading number, so 2/12 comes before 9 and 10 rather than in
    // text order.
    rig.view.SetSortColumn(C::IndexCol, true);
    EXPECT_EQ(rig.Visible(C::IndexCol), QStringList({"2/12", "9", "10"}));
    // Descending by note: 5, 3 and 1.
    rig.view.SetSortColumn(C::NoteCol, false);
    EXPECT_EQ(rig.Visible(C::NoteCol), QStringList({"  Top", "  Ok", "  Schlecht"}));
    // Ascending by artist in German order: Ä sorts with A, and lower case b still follows both.
    rig.view.SetSortColumn(C::InterpretCol, true);
    EXPECT_EQ(rig.Visible(C::InterpretCol), QStringList({"Alpha", "Älter", "beta"}));
}

// The program runs in the C locale for its numbers; the grid still sorts as a German reader
// expects, umlauts with their vowels rather than after Z.
TEST(DataViewSort, GermanOrderWhateverTheProcessLocale)
{
    // Saved by hand and restored in the last line; the checks between are EXPECTs, which don't
    // leave the test early.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    ViewRig rig;
    for (const char* interpret :
         {"Zebra", "Über alles", "Öl", "brüder", "Bärenstark", "Apfel", "bärenstark"})
        rig.Add(QStringLiteral("/m/%1.mp3").arg(rig.records.size()), interpret);
    rig.Show();
    rig.view.SetSortColumn(C::InterpretCol, true);
    // Bärenstark and bärenstark are equal apart from letter case and keep the order they were
    // added in.
    EXPECT_EQ(rig.Visible(C::InterpretCol), QStringList({"Apfel", "Bärenstark", "bärenstark",
                                                         "brüder", "Öl", "Über alles", "Zebra"}))
        << "letter case aside, equal texts keep their order";
    // Descending reverses the whole order, from Zebra down to Apfel.
    rig.view.SetSortColumn(C::InterpretCol, false);
    EXPECT_EQ(rig.Visible(C::InterpretCol).first(), "Zebra");
    EXPECT_EQ(rig.Visible(C::InterpretCol).last(), "Apfel");
    QLocale::setDefault(before);
}

TEST(DataViewGroups, GroupRowsCountTheirTitlesAndTheFooterSumsWhatPasses)
{
    GermanLocale german;
    ViewRig rig;
    const char* artists[] = {"B", "a", "A", "b", "C"};
    for (int i = 0; i < 5; ++i) {
        TPlayerTitle& r =
            rig.Add(QStringLiteral("/m/%1.mp3").arg(i), artists[i], QStringLiteral("T%1").arg(i));
        // Lengths run 60.5, 61.5 up to 64.5 s; the first three records are Pop, the last two Rock.
        r.Length = 60.5f + float(i);
        r.Genre = i < 3 ? "Pop" : "Rock";
    }
    rig.Show();
    EXPECT_EQ(rig.view.FooterText(), "5:12");  // 312.5 s

    // Length is dropped, leaving artist then genre. Artists group without letter case, so B with b
    // and a with A, giving three root groups.
    rig.view.SetGroupColumns({C::InterpretCol, C::LengthCol, C::GenreCol});
    ASSERT_EQ(rig.view.GroupColumns().size(), 2u) << "length is not groupable";
    const auto& groups = rig.view.Groups();
    ASSERT_EQ(rig.view.RootGroups().size(), 3u);
    // Groups holds every group in one vector; RootGroups and children are indices into it. The
    // first root is a, holding records 1 and 2, both Pop.
    const TDataGroup& a = groups[size_t(rig.view.RootGroups()[0])];
    EXPECT_EQ(a.Text(), "Interpret: a (2 Titel)");
    ASSERT_EQ(a.children.size(), 1u);
    EXPECT_EQ(groups[size_t(a.children[0])].Text(), "Genre: Pop (2 Titel)");
    const TDataGroup& b = groups[size_t(rig.view.RootGroups()[1])];
    // Group B holds record 0, which is Pop, and record 3 written b, which is Rock.
    EXPECT_EQ(b.children.size(), 2u) << "B is Pop and Rock";

    // Only records 3 and 4 are Rock; the footer then sums just their lengths.
    rig.view.SetFilterRowValue(C::GenreCol, "Rock");
    EXPECT_EQ(rig.view.VisibleCount(), 2);
    EXPECT_EQ(rig.view.FooterText(), "2:08");  // 63.5 + 64.5
    // StatusText puts the visible count over the number passed in, not over the records in the
    // view.
    EXPECT_EQ(rig.view.StatusText(7), "2/7 Titel");
    rig.view.SetGroupColumns({});
    EXPECT_TRUE(rig.view.Groups().empty());
}

TEST(DataViewGroups, OneMoreGroupColumnOnlyWhenGroupableAndNew)
{
    ViewRig rig;
    rig.Add("/m/1.mp3", "A");
    rig.Show();
    // AddGroupColumn reports whether the column was added: only groupable columns not yet in the
    // list are.
    EXPECT_TRUE(rig.view.AddGroupColumn(C::InterpretCol));
    EXPECT_FALSE(rig.view.AddGroupColumn(C::InterpretCol)) << "already grouped";
    EXPECT_FALSE(rig.view.AddGroupColumn(C::LengthCol)) << "not groupable";
    EXPECT_EQ(rig.view.GroupColumns(), std::vector<C>{C::InterpretCol});
    // With no filter condition HitText is empty; once the filter row excludes the only record it
    // reports zero hits.
    EXPECT_TRUE(rig.view.HitText().isEmpty());
    rig.view.SetFilterRowValue(C::InterpretCol, "B");
    EXPECT_EQ(rig.view.HitText(), QString(" [0 Treffer]"));
}

TEST(DataViewGroups, StoredGroupsComeBackOnlyWhileGroupingIsOn)
{
    ViewRig rig;
    rig.Add("/m/1.mp3", "A").Genre = "Pop";
    rig.Add("/m/2.mp3", "B").Genre = "Rock";
    rig.Show();
    // With grouping off the stored columns are ignored.
    rig.view.RestoreGroupColumns({int(C::GenreCol), int(C::InterpretCol)}, false);
    EXPECT_TRUE(rig.view.GroupColumns().empty());
    // The unknown number, the negative one and the non-groupable length column are dropped; only
    // genre stays.
    rig.view.RestoreGroupColumns({int(C::GenreCol), 99, -1, int(C::LengthCol)}, true);
    EXPECT_EQ(rig.view.GroupColumns(), std::vector<C>{C::GenreCol})
        << "only groupable columns of the grid";
}

TEST(DataViewGroups, TheStoredGridStateCarriesTheGroupsAndShowsGroupedColumns)
{
    ViewRig rig;
    rig.Add("/m/1.mp3", "A").Genre = "Pop";
    rig.Show();
    rig.view.SetGroupColumns({C::GenreCol, C::InterpretCol});
    TGridState shown;
    // All three columns arrive hidden; StoredGridState shows the grouped ones again and keeps the
    // rest as passed.
    shown.columns = {{int(C::InterpretCol), 90, true},
                     {int(C::GenreCol), 70, true},
                     {int(C::YearCol), 40, true}};
    shown.sortColumn = int(C::TitleCol);
    // The stored state also carries the current group columns, in grouping order.
    const TGridState stored = rig.view.StoredGridState(shown);
    EXPECT_EQ(stored.groups, (std::vector<int>{int(C::GenreCol), int(C::InterpretCol)}));
    EXPECT_FALSE(stored.columns[0].hidden) << "hidden only because grouped";
    EXPECT_FALSE(stored.columns[1].hidden);
    EXPECT_TRUE(stored.columns[2].hidden) << "hidden by the operator";

    // Through the settings text and back: the next start groups the same way.
    const TGridState read = TGridState::FromText(stored.ToText(), kDataColumnCount - 1);
    // Read back with the highest column number as the limit, the text gives an equal state.
    EXPECT_EQ(read, stored);
    ViewRig next;
    next.Add("/m/1.mp3", "A");
    next.Show();
    // A fresh view restores the same group columns from the stored list.
    next.view.RestoreGroupColumns(read.groups, true);
    EXPECT_EQ(next.view.GroupColumns(), rig.view.GroupColumns());
}

TEST(DataViewRows, VisibleTitlesFollowTheFilterAndTheSort)
{
    ViewRig rig;
    rig.Add("/m/1.mp3", "B");
    rig.Add("/m/2.mp3", "A");
    rig.Add("/m/3.mp3", "C");
    rig.Show();
    rig.view.SetSortColumn(C::InterpretCol, true);
    // VisibleTitles follows the display order, not the order passed to ShowTitles.
    TTitleList titles = rig.view.VisibleTitles();
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0]->Interpret, "A");
    EXPECT_EQ(titles[2]->Interpret, "C");
    // After filtering only the matching title is left, the first record added.
    rig.view.SetFilterRowValue(C::InterpretCol, "B");
    titles = rig.view.VisibleTitles();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->FileName, "/m/1.mp3");
}

TEST(DataViewFilterRow, ValueListsAndPicks)
{
    ViewRig rig;
    rig.Add("/m/1.mp3").Genre = "rock";
    rig.Add("/m/2.mp3").Genre = "Pop";
    rig.Add("/m/3.mp3").Genre = "Rock";
    rig.Add("/m/4.mp3");
    TPlayerTitle& played = rig.Add("/m/5.mp3");
    played.PlayCount = 1;
    played.LastPlay = ToDateTimeValue(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    rig.Show();

    // Value lists start with the two pick-all entries, then distinct values in order; rock and
    // Rock merge under the spelling seen first, and records without a genre add no value.
    EXPECT_EQ(rig.view.FilterValues(C::GenreCol),
              QStringList({"(Alle)", "(Alle mit Eintrag)", "Pop", "rock"}));
    EXPECT_EQ(rig.view.FilterValues(C::LastPlayCol),
              QStringList({"(Alle)", "(Alle mit Eintrag)", "02.01.2026 / 3:04:05"}))
        << "never played is no value";

    const struct {
        const char* pick;
        int visible;
    } picks[] = {{"(Alle mit Eintrag)", 3}, {"ROCK", 2}, {"Pop", 1}, {"(Alle)", 5}};
    // Picks match without letter case, so ROCK keeps both rock records; (Alle mit Eintrag) keeps
    // the three with a genre and (Alle) keeps all five. The filter keeps each pick as given.
    for (const auto& p : picks) {
        rig.view.SetFilterRowValue(C::GenreCol, p.pick);
        EXPECT_EQ(rig.view.VisibleCount(), p.visible) << p.pick;
        EXPECT_EQ(rig.view.Filter().RowValue(C::GenreCol), p.pick);
    }
}

TEST(DataFilter, LikePatternsAndWords)
{
    const struct {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"Dancing Queen", "*queen*", true},
        {"Dancing Queen", "*king*", false},
        {"Dancing Queen", "dan*", true},
        {"Dancing Queen", "*queen", true},
        {"Dancing Queen", "queen*", false},
        {"abc", "a*b*c", true},
        {"abc", "a*c*b", false},
        {"", "**", true},
        {"x", "*", true},
        {"aa", "a*aa", false},
    };
    // Like takes * as any run of characters, ignores letter case and must cover the whole text, so
    // queen* fails where queen ends it; a*aa fails on aa because the a and the aa can't overlap.
    for (const auto& c : cases)
        EXPECT_EQ(TDataFilter::Like(QString::fromLatin1(c.text), QString::fromLatin1(c.pattern)),
                  c.match)
            << c.text << " ~ " << c.pattern;
    // Runs of spaces separate words; quoted text stays one word without its quotes.
    EXPECT_EQ(TDataFilter::SplitWords(R"(abba  "dancing queen" x)"),
              QStringList({"abba", "dancing queen", "x"}));
}

struct SearchRig : ViewRig {
    // Base members are built before this one, so the view and clock exist when the search is made.
    TDataSearch search{view, clock};
    SearchRig()
    {
        Add("/m/1.mp3", "ABBA", "Waterloo");
        Add("/m/2.mp3", "Queen", "Bohemian Rhapsody");
        // Nena's album and Falco's comment hold words that only wider column choices can find.
        Add("/m/3.mp3", "Nena", "99 Luftballons").Album = "Abba Hits";
        Add("/m/4.mp3", "Falco", "Rock me Amadeus").Comment = "waterloo";
        Show();
        search.FilterColumns = 0b00011;  // Interpret, Titel
    }
};

TEST(DataSearch, WordListAndColumnChoice)
{
    SearchRig rig;
    rig.search.EnhFilter = true;
    // With the extended filter each word gives one condition per ticked column, all joined by or:
    // two words over two columns make four.
    rig.search.Apply("waterloo queen");
    EXPECT_EQ(rig.Visible(C::InterpretCol), QStringList({"ABBA", "Queen"}))
        << "either column, either word";
    EXPECT_EQ(rig.view.Filter().OrGroup().size(), 4u);

    rig.search.EnhFilter = false;
    rig.search.Apply("waterloo queen");
    EXPECT_EQ(rig.view.VisibleCount(), 0) << "the whole text as one pattern";

    // All five low bits ticked; the album column now matches Nena's Abba Hits.
    rig.search.ColumnsChanged(0b11111);
    rig.search.Apply("abba");
    EXPECT_EQ(rig.Visible(C::InterpretCol), QStringList({"ABBA", "Nena"}))
        << "the album counts now";
    // A title changed after a search is found by its new text; umlauts match in either case.
    rig.records[1]->Title = "ÜBERSCHALL";
    // RefreshTitle updates the cell texts of one changed record; the search then finds the new
    // title, and 4.MP3 finds Falco through the file name column.
    rig.view.RefreshTitle(rig.records[1].get());
    rig.search.EnhFilter = true;
    rig.search.Apply("überschall 4.MP3");
    EXPECT_EQ(rig.Visible(C::InterpretCol), QStringList({"Queen", "Falco"}));

    // A search over no column leaves the filter empty yet still counts as active, unlike an empty
    // text.
    rig.search.FilterColumns = 0;
    rig.search.Apply("abba");
    EXPECT_TRUE(rig.view.Filter().OrGroup().empty());
    EXPECT_TRUE(rig.search.Active());
    EXPECT_EQ(rig.view.VisibleCount(), 4) << "no ticked column adds no condition";
    EXPECT_EQ(TDataSearch::ColumnsText(0), "Keine");
    EXPECT_EQ(TDataSearch::ColumnsText(0b01001), "Interpret, Dateiname");
}

TEST(DataSearch, EmptyTextRemovesEveryConditionAlsoOfTheFilterRow)
{
    SearchRig rig;
    rig.search.Apply("a");
    rig.view.SetFilterRowValue(C::InterpretCol, "Nena");
    EXPECT_EQ(rig.view.VisibleCount(), 1);
    // An empty search text clears the whole filter, including the filter row value set after the
    // search.
    rig.search.Apply("");
    EXPECT_TRUE(rig.view.Filter().IsEmpty());
    EXPECT_FALSE(rig.search.Active());
    EXPECT_EQ(rig.view.VisibleCount(), 4);
}

TEST(DataSearch, QuickKeystrokesApplyOnceAfterTheQuietTime)
{
    SearchRig rig;
    // The quiet time in milliseconds.
    rig.search.FilterTimeout = 1000;
    int applied = 0;
    rig.view.OnFilterChanged = [&] { ++applied; };
    // Keys arrive at 0, 200 and 400 ms; the loop ends at 600 ms.
    for (const char* typed : {"q", "qu", "que"}) {
        rig.search.Edited(typed);
        EXPECT_FALSE(rig.search.ClockTick(false));
        rig.clock.Advance(200);
    }
    // The 500 ms ticks after the last key: not before the quiet time has passed.
    rig.clock.Advance(300);
    EXPECT_FALSE(rig.search.ClockTick(false));
    // Now at 1400 ms, exactly 1000 ms after the last key.
    rig.clock.Advance(500);
    EXPECT_FALSE(rig.search.ClockTick(false)) << "exactly the quiet time is not more than it";
    // At 1100 ms after the last key the search is due, but a running load holds it back; the next
    // tick without a load applies it.
    rig.clock.Advance(100);
    EXPECT_FALSE(rig.search.ClockTick(true)) << "not while a load runs";
    EXPECT_TRUE(rig.search.ClockTick(false));
    // Text differing from the applied one only in letter case causes no new apply.
    rig.search.Edited("QUE");
    rig.clock.Advance(1500);
    EXPECT_FALSE(rig.search.ClockTick(false)) << "same text, letter case ignored";
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(rig.Visible(C::InterpretCol), QStringList({"Queen"}));
}

TEST(DataSearch, NoFilterLeftEmptiesTheSearchField)
{
    SearchRig rig;
    rig.search.Edited("queen");
    rig.search.Apply("queen");
    // FilterChanged gives the applied search text while the filter holds.
    EXPECT_EQ(rig.search.FilterChanged(), QString("queen")) << "the filter holds";
    rig.view.SetFilterRowValue(C::InterpretCol, "Queen");

    // A search over no column leaves no condition (it also removes the filter row's).
    rig.search.ColumnsChanged(0);
    EXPECT_TRUE(rig.view.Filter().IsEmpty());
    EXPECT_EQ(rig.search.FilterChanged(), QString());
    EXPECT_EQ(rig.search.FieldText(), QString());
    EXPECT_FALSE(rig.search.Active());
    // Well past the quiet time, yet the emptied field leaves nothing due.
    rig.clock.Advance(5000);
    EXPECT_FALSE(rig.search.ClockTick(false)) << "nothing waits to be applied";

    rig.search.Edited("abba");
    rig.search.Reset();
    EXPECT_EQ(rig.search.FieldText(), QString()) << "a reset empties the field";
}

TEST(DataSearch, SwitchingTheExtendedFilterIsReportedAndApplied)
{
    SearchRig rig;
    std::vector<bool> reported;
    rig.search.OnEnhFilterChanged = [&](bool on) { reported.push_back(on); };
    rig.search.Edited("waterloo queen");
    // Switching the option reports the new state and reapplies the edited text at once, without
    // waiting for a tick.
    rig.search.EnhFilterChanged(true);
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_EQ(rig.Visible(C::InterpretCol), QStringList({"ABBA", "Queen"}));
    rig.search.EnhFilterChanged(false);
    EXPECT_EQ(rig.view.VisibleCount(), 0);
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST(DataSearch, DefaultsAreTheStoredSettingsDefaults)
{
    ViewRig rig;
    TDataSearch search{rig.view, rig.clock};
    EXPECT_EQ(search.FilterTimeout, 1000);
    // -1 has every bit of the column mask set.
    EXPECT_EQ(search.FilterColumns, -1);
    EXPECT_FALSE(search.EnhFilter);
}

TEST(DataViewRows, InvalidRecordsLeaveEmptyRowsAndAreSkipped)
{
    ViewRig rig;
    rig.Add("/m/a.mp3", "A");
    rig.Add("/m/b.ogg", "B");
    rig.Add("/m/c.mp3", "C");
    rig.Show();
    // Removes the third record while the view still lists its address.
    rig.records[2].reset();
    EXPECT_EQ(rig.view.CellText(2, C::InterpretCol), "C") << "the cells stay until shown again";
    // Titles skips the removed record whatever order the rows are asked in.
    EXPECT_EQ(rig.view.Titles({2, 1, 0}).size(), 2u);
    // With the second argument only .mp3 files are kept, so the .ogg is dropped as well.
    const TTitleList mp3 = rig.view.Titles({0, 1, 2}, true);
    ASSERT_EQ(mp3.size(), 1u);
    EXPECT_EQ(mp3[0].Get(), rig.records[0].get());
    rig.Show();  // the gone record is no longer in the list
    // A null title reference gives an empty row: empty cells and no title.
    rig.view.ShowTitles({rig.records[0].get(), TTitleRef()});
    EXPECT_EQ(rig.view.CellText(1, C::InterpretCol), "");
    EXPECT_EQ(rig.view.TitleAt(1), nullptr);
}

TEST(DataViewRating, FiveSelectedRowsOnePartialSaveAndTheAudioFilesUntouched)
{
    MusicDBRig db;
    std::vector<QString> files;
    for (int i = 0; i < 7; ++i) {
        files.push_back(db.dir.filePath(QStringLiteral("music/%1.mp3").arg(i)));
        WriteAll(files.back(), QByteArray("ID3 audio bytes ") + QByteArray::number(i));
        // Artist numbers run backwards, so sorting by artist reverses the file order.
        db.Add(files.back(), QStringLiteral("Artist %1").arg(6 - i));
    }
    db.db->CorrectedNotes = true;
    ASSERT_TRUE(db.db->Save());
    db.db->WriteTags = true;  // SaveTags on
    int tagWrites = 0;
    // Counts tag writes; the check below expects none even with WriteTags on.
    db.db->WriteFileTags = [&](TPlayerTitle&) { return ++tagWrites > 0; };
    int saves = 0;
    db.db->OnSaveBegin = [&] { ++saves; };

    TDataViewModel view(db.clock);
    TTitleList all;
    for (int i = 0; i < db.db->Count(); ++i) all.push_back(db.db->TitleAt(i));
    view.ShowTitles(all);
    // Sorted by artist the first five visible rows are the last five files.
    view.SetSortColumn(C::InterpretCol, true);
    std::vector<int> selected;
    // Display positions 0 to 4 hold files 6 down to 2.
    for (int position = 0; position < 5; ++position) selected.push_back(view.VisibleRow(position));
    // SetNote returns how many records it changed and saves once for all five.
    EXPECT_EQ(view.SetNote(*db.db, selected, 4), 5);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(tagWrites, 0);
    for (int row : selected) EXPECT_EQ(view.CellText(row, C::NoteCol), "  Gut");
    // Position 6 is file 0, whose record row is 0.
    EXPECT_EQ(view.SetFavorit(*db.db, {view.VisibleRow(6)}, true), 1);
    EXPECT_EQ(view.CellText(0, C::FavoritCol), "Ja");
    // Rating changes must leave every audio file byte for byte as written.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ReadAll(files[size_t(i)]),
                  QByteArray("ID3 audio bytes ") + QByteArray::number(i));

    // Reopening reads the saved database: files 2 to 6 have note 4 and only file 0 is a favourite.
    db.Reopen().Load();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(db.db->TitleAt(i)->Note, i >= 2 ? 4 : 0) << i;
        EXPECT_EQ(db.db->TitleAt(i)->Favorit, i == 0) << i;
    }
}

TEST(DataViewLook, DeckRowsAreColouredWithWhiteTextButTheLastPlay)
{
    ViewRig rig;
    rig.Add("/m/a.mp3");
    rig.Add("/m/b.mp3");
    rig.Show();
    TDeckRowState state = TDeckRowState::Playing;
    // Asked per record; only record 0 gets a deck state, which the loop below varies.
    rig.view.DeckStateOf = [&](const TPlayerTitle* t) {
        return t == rig.records[0].get() ? state : TDeckRowState::None;
    };
    const struct {
        TDeckRowState state;
        int64_t background;
    } cases[] = {{TDeckRowState::Playing, 0x00A400},
                 {TDeckRowState::Paused, 0x6F6F00},
                 {TDeckRowState::Loaded, 0xB30000}};
    for (const auto& c : cases) {
        state = c.state;
        // Each deck state has its own background with white text, while the last play column's
        // text colour stays -1.
        EXPECT_EQ(rig.view.CellLook(0, C::TitleCol).background, c.background);
        EXPECT_EQ(rig.view.CellLook(0, C::TitleCol).text, 0xFFFFFF);
        EXPECT_EQ(rig.view.CellLook(0, C::LastPlayCol).text, -1);
    }
    // A record with no deck state keeps background -1.
    EXPECT_EQ(rig.view.CellLook(1, C::TitleCol).background, -1);
}

}  // namespace
