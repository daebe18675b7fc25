#pragma once

#include "core/titles/PlaylistCells.h"

#include "core/titles/TPlayerTitle.h"

#include <functional>
#include <memory>
#include <vector>

class Clock;
class TSameSongIndex;
class OperatorQuestions;
class ProgressRunner;
class WaitIndicator;

// The current playlist that the decks play from: row 0 is the header, data rows follow, each
// with its title and the cell texts filled when it was added. NextIndex names the row whose
// title is loaded next; every edit keeps it on the same title. Window thread only.
class TCurrentPlaylist {
public:
    struct Services {
        OperatorQuestions& questions;
        WaitIndicator& wait;  // the status-bar progress
        ProgressRunner& progress;
        const Clock& clock;
    };
    struct Row {
        TTitleRef title;
        TPlaylistCells cells;
    };

    explicit TCurrentPlaylist(Services services) : io_(services) {}

    int NextIndex = 0;
    bool CheckEntries = true;  // "check_pl_entries": warn before adding a title that is listed
    int CurrentRow = 0;        // the grid's focused row; 0 = none (the header)

    // The favourite tab's playlist takes the rows' titles (auto-save after every edit).
    std::function<void(const TTitleList& titles)> OnSaveTab;
    // Rows changed: the grid redraws, the summary is shown.
    std::function<void()> OnChanged;
    // The first added row of a batch should be scrolled into view.
    std::function<void(int row)> OnScrollTo;

    int RowCount() const { return int(rows_.size()) + 1; }
    int DataRowCount() const { return int(rows_.size()); }
    bool IsDataRow(int row) const { return row >= 1 && row < RowCount(); }
    const Row& RowAt(int row) const { return rows_[size_t(row - 1)]; }
    TPlayerTitle* TitleAt(int row) const
    {
        return IsDataRow(row) ? RowAt(row).title.Get() : nullptr;
    }

    void AppendTitles(const TTitleList& titles, bool check, bool save);
    void InsertTitles(const TTitleList& titles);
    int TitleRow(const TPlayerTitle* title) const;
    TPlayerTitle* SelectedTitle() const { return TitleAt(CurrentRow); }
    void ShowPlaylist(const TTitleList& titles);
    void ReplaceWithPlaylist(const TTitleList& titles);
    // The valid titles of all rows in row order.
    TTitleList GridTitles() const;
    // The valid titles of the given rows in row order, each file path once (letter case ignored).
    TTitleList TitlesOfRows(std::vector<int> rows) const;
    void SaveCurrentTab();

    // Answers whether rows were removed.
    bool RemoveSelected(std::vector<int> selectedRows);
    bool ClearAll();
    // Answers the selection after the move.
    std::vector<int> MoveSelectedUp(std::vector<int> selectedRows);
    std::vector<int> MoveSelectedDown(std::vector<int> selectedRows);
    // A row dragged from one place to another (also the step of the two moves above).
    void RowMoved(int from, int to);
    void Shuffle();
    // Drops every later row whose title text equals an earlier one; a progress job.
    void RemoveDuplicates();
    // Deletes the first row of a title that started, without saving the tab.
    void RemovePlayedTitle(const TPlayerTitle* title);
    void RefreshPlayColumns(const TPlayerTitle* title);
    // Every cell of the rows of a title, after its rating or tags changed.
    void RefreshTitle(const TPlayerTitle* title);

    bool IsInCurrentPlaylist(const TPlayerTitle* title) const;
    static bool SameSong(const TPlayerTitle* a, const TPlayerTitle* b);
    // "%d Titel -> Länge: ..." of the status bar.
    QString SummaryText() const;

private:
    void FillRow(int row, TPlayerTitle& title);
    void DeleteRow(int row);
    void MoveRow(int from, int to);
    bool AskDuplicate(const TPlayerTitle& title, int& lastAnswer);
    // The rows' titles for the duplicate check of a batch; none while the check flag is off.
    std::unique_ptr<TSameSongIndex> ListedSongs() const;
    void Changed();

    Services io_;
    std::vector<Row> rows_;
    bool autoSave_ = true;
};
