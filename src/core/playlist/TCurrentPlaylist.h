#pragma once

#include "core/titles/PlaylistCells.h"

#include "core/titles/TPlayerTitle.h"

#include <QObject>

#include <memory>
#include <vector>

class Clock;
class TSameSongIndex;
class OperatorQuestions;
class ProgressRunner;
class WaitIndicator;

// The current playlist that the decks play from: row 0 is the header, data rows follow, each
// with its title and the cell texts filled when it was added. Every edit is reported row by row,
// so the navigator's NextIndex stays on the same title. Window thread only.
class TCurrentPlaylist final : public QObject {
    Q_OBJECT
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

    // "check_pl_entries": warn before adding a title that is listed.
    bool CheckEntries() const { return checkEntries_; }
    void SetCheckEntries(bool on) { checkEntries_ = on; }
    // The grid's focused row; 0 = none (the header).
    int CurrentRow() const { return currentRow_; }
    void SetCurrentRow(int row) { currentRow_ = row; }
    // A list replaced by a command: its first row comes next.
    void Restart() { emit Restarted(); }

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
    TPlayerTitle* SelectedTitle() const { return TitleAt(currentRow_); }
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

signals:
    // The favourite tab's playlist takes the rows' titles (auto-save after every edit).
    void SaveTab(const TTitleList& titles);
    // Rows changed: the grid redraws, the summary is shown.
    void RowsChanged();
    // The first added row of a batch should be scrolled into view.
    void ScrollTo(int row);
    // Row by row, for the cursor of what comes next.
    void RowInserted(int row);
    void RowDeleted(int row);
    void RowMovedTo(int from, int to);
    void PlayedRowRemoved(int row);
    void Emptied();    // "clear all"
    void Restarted();  // a list shown anew: its first row comes next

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
    bool checkEntries_ = true;
    int currentRow_ = 0;
};
