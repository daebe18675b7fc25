#pragma once

#include "TDataColumns.h"
#include "TDataFilter.h"
#include "TFoldedColumns.h"
#include "core/musicdb/DMMusicDB.h"

#include "core/settings/TGridState.h"
#include "core/titles/PlaylistCells.h"

#include <QCollator>
#include <QString>

#include <functional>
#include <vector>

class Clock;

// One group row of the grid: the rows of the visible order [begin, end) share the display text of
// the group's column; groups of deeper levels nest inside.
struct TDataGroup {
    int parent = -1;
    int level = 0;
    TDataColumn column = TDataColumn::InterpretCol;
    QString value;
    int begin = 0;
    int end = 0;
    std::vector<int> children;  // indexes of the nested groups

    int Count() const { return end - begin; }
    // "Interpret: ABBA (3 Titel)".
    QString Text() const;
};

// The titles shown in the database grid: the cells taken from the records when they were shown,
// the filter, the sort order, the groups and the footer. Rows keep the order of ShowTitles; the
// visible order is a list of row indexes. Window thread only.
class TDataViewModel {
public:
    explicit TDataViewModel(const Clock& clock);

    // The visible order, the groups or the cells changed: the grid redraws.
    std::function<void()> OnChanged;
    // Only cell texts changed (a rating, a play): the grid repaints; OnChanged when unset.
    std::function<void()> OnCellsChanged;
    // The filter changed: the hit label and the status texts follow.
    std::function<void()> OnFilterChanged;
    // How the deck holding a title stands; None when no deck holds it.
    std::function<TDeckRowState(const TPlayerTitle*)> DeckStateOf;

    // One row per entry; an entry that is no valid record leaves an empty row.
    void ShowTitles(const TTitleList& titles);
    void Clear() { ShowTitles({}); }
    // Takes the cells of the record's rows from the record again.
    void RefreshTitle(const TPlayerTitle* title);

    int RowCount() const { return int(rows_.size()); }
    TPlayerTitle* TitleAt(int row) const;
    // The row showing a record, -1 when none does.
    int RowOf(const TPlayerTitle* title) const;
    QString CellText(int row, TDataColumn column) const;
    // The cell's text without copying where the row holds it; scratch keeps formatted texts.
    QStringView CellView(int row, TDataColumn column, QString& scratch) const;
    double Length(int row) const { return rows_[size_t(row)].length; }
    int Note(int row) const { return rows_[size_t(row)].note; }
    bool Favorit(int row) const { return rows_[size_t(row)].favorit; }
    // Background and text colour of a cell, from the deck that holds the row's title.
    TCellLook CellLook(int row, TDataColumn column) const;

    // --- the visible order
    int VisibleCount() const { return int(visible_.size()); }
    int VisibleRow(int position) const { return visible_[size_t(position)]; }
    // Position of a row in the visible order, -1 when filtered out.
    int PositionOf(int row) const;

    // --- filter
    TDataFilter& Filter() { return filter_; }
    const TDataFilter& Filter() const { return filter_; }
    // Applies the filter after a change of its conditions (one update, one redraw).
    void ApplyFilter();
    // The drop-down of a column filter: "(Alle)", "(Alle mit Eintrag)", then the distinct
    // non-empty texts of the column in sort order.
    QStringList FilterValues(TDataColumn column) const;
    void SetFilterRowValue(TDataColumn column, const QString& item);

    // --- sorting and grouping
    void SetSortColumn(TDataColumn column, bool ascending);
    // Back to the order of ShowTitles.
    void ClearSort();
    TDataColumn SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return sortAscending_; }
    bool Sorted() const { return sorted_; }
    // Columns that are not groupable are ignored; an empty list ungroups.
    void SetGroupColumns(const std::vector<TDataColumn>& columns);
    // Groups by one more column; false when it is not groupable or already grouped.
    bool AddGroupColumn(TDataColumn column);
    // The grid state to store ("DataView"): the columns and sort as the grid shows them, with the
    // grouped columns. A grouped column is hidden only while grouped, so it is stored as shown.
    TGridState StoredGridState(TGridState shown) const;
    // The grouped columns of a stored grid state: they come back only while grouping is on.
    void RestoreGroupColumns(const std::vector<int>& columns, bool grouping);
    const std::vector<TDataColumn>& GroupColumns() const { return groupColumns_; }
    const std::vector<TDataGroup>& Groups() const { return groups_; }
    const std::vector<int>& RootGroups() const { return rootGroups_; }
    // Compares two rows by one column as the grid sorts them.
    int Compare(TDataColumn column, int rowA, int rowB) const;

    // --- texts of the footer and the status bar
    double LengthSum() const;
    QString FooterText() const { return LengthSumText(LengthSum()); }
    // "%d/%d Titel": rows that pass the filter, titles of the database.
    QString StatusText(int databaseCount) const;
    // The hit label beside the search: " [%d Treffer]" while a filter holds, else nothing.
    QString HitText() const;

    // --- the selected rows
    // Valid records of the rows in the given order; optionally only ".mp3" files.
    TTitleList Titles(const std::vector<int>& rows, bool onlyMp3 = false) const;
    // Valid records of every row that passes the filter, in the visible order.
    TTitleList VisibleTitles() const { return Titles(visible_); }
    // A rating or favourite picked for the selected rows: one partial save, no tags written.
    int SetNote(DMMusicDB& database, const std::vector<int>& rows, int note);
    int SetFavorit(DMMusicDB& database, const std::vector<int>& rows, bool favorit);
    // A text typed into one of the eight tag columns goes into every selected title whose field
    // differs; those are marked changed and their tags written (job 6). Answers how many changed.
    int EditCell(DMMusicDB& database, const std::vector<int>& rows, TDataColumn column,
                 const QString& text);

private:
    struct Row {
        TTitleRef title;
        QString fileName;  // the full path; the grid shows the part after nameStart
        QString track, interpret, titleText, genre, album, year, comment, disc;
        qsizetype nameStart = 0;
        float length = 0;
        double lastPlay = kNeverPlayed;
        int playCount = 0;
        int note = 0;
        bool favorit = false;
        bool valid = false;
    };
    static void FillRow(Row& row, const TPlayerTitle& title);
    // FillRow, and the row's folded texts when they are kept.
    void Refill(int row, const TPlayerTitle& title);
    void FoldRow(int row);
    void Rebuild();
    // The search's words folded per searchable column; none when the filter's group needs the
    // general match.
    std::optional<std::vector<std::pair<size_t, std::u16string>>> FoldedWords() const;
    void SortVisible();
    void BuildGroups();
    void BuildGroupLevel(int parent, size_t level, int begin, int end);
    int EditRows(const std::vector<int>& rows, const std::function<int(const TTitleList&)>& edit);
    void Changed();
    void CellsChanged();

    const Clock& clock_;
    // Texts compare as a German reader expects (Ä with A), letter case ignored.
    QCollator collator_;
    std::vector<Row> rows_;
    // The searchable columns folded, made by the first search after the rows were shown.
    TFoldedColumns folded_;
    bool foldedKept_ = false;
    std::vector<int> visible_;
    TDataFilter filter_;
    TDataColumn sortColumn_ = TDataColumn::InterpretCol;
    bool sortAscending_ = true;
    bool sorted_ = false;
    std::vector<TDataColumn> groupColumns_;
    std::vector<TDataGroup> groups_;
    std::vector<int> rootGroups_;
};
