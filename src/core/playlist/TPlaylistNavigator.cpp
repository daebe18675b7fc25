/*
 * Keeps NextIndex on the same title while the current playlist changes, through the list signals
 * wired in the constructor, and reads or moves it on the deck commands. Row 0 is the header row;
 * data rows run from 1 to RowCount() - 1, and every wrap goes back to row 1.
 */
#include "TPlaylistNavigator.h"

TPlaylistNavigator::TPlaylistNavigator(TCurrentPlaylist& playlist) : list_(playlist)
{
    connect(&list_, &TCurrentPlaylist::RowInserted, this, &TPlaylistNavigator::RowInserted);
    connect(&list_, &TCurrentPlaylist::RowDeleted, this, &TPlaylistNavigator::RowDeleted);
    connect(&list_, &TCurrentPlaylist::RowMovedTo, this, &TPlaylistNavigator::RowMoved);
    connect(&list_, &TCurrentPlaylist::PlayedRowRemoved, this,
            &TPlaylistNavigator::PlayedRowRemoved);
    // Emptied points NextIndex at the header row; Restarted points it at the first data row.
    connect(&list_, &TCurrentPlaylist::Emptied, this, [this] { nextIndex_ = 0; });
    connect(&list_, &TCurrentPlaylist::Restarted, this, [this] { nextIndex_ = 1; });
}

void TPlaylistNavigator::RowInserted(int row)
{
    // An inserted row never becomes "next": the title that was next stays next.
    if (nextIndex_ >= row) ++nextIndex_;
}

void TPlaylistNavigator::RowDeleted(int row)
{
    if (nextIndex_ >= row) --nextIndex_;
}

void TPlaylistNavigator::RowMoved(int from, int to)
{
    // Example: NextIndex 4 and row 6 moved to row 2: the title that was at row 4 is now at row 5,
    // so NextIndex becomes 5.
    const int n = nextIndex_;
    if (n == from + 1)
        nextIndex_ = to + 1;  // the row after the loaded title follows it
    else if (from >= n && to < n)
        ++nextIndex_;
    else if (from < n && to >= n)
        --nextIndex_;
}

void TPlaylistNavigator::PlayedRowRemoved(int row)
{
    // Only rows strictly above NextIndex shift it: when the removed row is NextIndex itself, the
    // row that slides into its place comes next.
    if (row < nextIndex_) --nextIndex_;
}

std::optional<TPlayerTitle*> TPlaylistNavigator::TakeNext()
{
    if (nextIndex_ >= list_.RowCount()) nextIndex_ = 1;
    if (list_.DataRowCount() == 0 || nextIndex_ >= list_.RowCount()) return std::nullopt;
    // A NextIndex below 1 yields an engaged optional holding null, and NextIndex still moves one
    // on.
    TPlayerTitle* title = nextIndex_ >= 1 ? list_.TitleAt(nextIndex_) : nullptr;
    ++nextIndex_;
    return title;
}

bool TPlaylistNavigator::StepFrom(int row, bool fromIdleTitle, bool forward)
{
    if (forward) {
        nextIndex_ = fromIdleTitle ? row : row + 1;
        if (nextIndex_ >= list_.RowCount()) nextIndex_ = 1;
    } else {
        nextIndex_ = row - 1;
        // Example: going back from row 1 with RowCount 5 lands on row 4, the last data row.
        if (nextIndex_ < 1) nextIndex_ = list_.RowCount() - 1;
    }
    return list_.DataRowCount() > 0 && nextIndex_ < list_.RowCount();
}

void TPlaylistNavigator::TitleDisplaced()
{
    if (nextIndex_ > 0) --nextIndex_;
}

void TPlaylistNavigator::TitleDisplaced(const TPlayerTitle* displaced)
{
    if (displaced && nextIndex_ > 1 && list_.TitleAt(nextIndex_ - 1) == displaced) --nextIndex_;
}

bool TPlaylistNavigator::SelectFirstRow()
{
    if (list_.DataRowCount() == 0) return false;
    list_.SetCurrentRow(1);
    return true;
}

void TPlaylistNavigator::DeckStarted(const TPlayerTitle* title)
{
    if (const int row = list_.TitleRow(title); row > 0) emit list_.ScrollTo(row);
    if (removePlayed_) list_.RemovePlayedTitle(title);
}
