/*
 * Fills the current playlist from a batch of titles by loading, appending or inserting, and turns
 * drops onto the grid into inserts, appends or row moves.
 */
#include "TPlaylistFill.h"

#include <algorithm>

void TPlaylistFill::Fill(const TTitleList& titles, Mode mode, Source source)
{
    if (titles.empty()) return;
    // Only titles from the database view are checked for listed duplicates and saved to the tab.
    const bool fromView = source == Source::DatabaseView;
    switch (mode) {
        case Mode::Load:
            // When the hook is set and refuses, the list is left untouched.
            if (SelectDefaultTab && !SelectDefaultTab()) return;
            list_.ShowPlaylist({});
            list_.AppendTitles(titles, fromView, fromView);
            list_.Restart();
            // Row 1 gets the focus when anything was added, otherwise 0, the header.
            list_.SetCurrentRow(list_.DataRowCount() > 0 ? 1 : 0);
            break;
        case Mode::Append:
            list_.AppendTitles(titles, fromView, fromView);
            break;
        case Mode::Insert:
            list_.InsertTitles(titles);
            break;
    }
}

void TPlaylistFill::LoadAndPlay(const TTitleList& titles, Source source)
{
    // Nothing selected, an empty folder, or only titles that are gone: nothing starts.
    if (std::none_of(titles.begin(), titles.end(), [](const TTitleRef& t) { return bool(t); }))
        return;
    Fill(titles, Mode::Load, source);
    if (OnPlayFromFirstRow) OnPlayFromFirstRow();
}

void TPlaylistFill::Drop(const TTitleList& titles, int row)
{
    if (titles.empty()) return;
    if (list_.IsDataRow(row)) {
        // InsertTitles takes no row, so the drop row is made current first.
        list_.SetCurrentRow(row);
        list_.InsertTitles(titles);
    } else {
        // A drop on the header or below the rows is appended with the duplicate check and a save.
        list_.AppendTitles(titles, true, true);
    }
}

void TPlaylistFill::DropRow(int from, int row)
{
    // A drop on the header or below the last row moves the row to the last data row; with five
    // data rows, that is 5.
    const int to = list_.IsDataRow(row) ? row : list_.DataRowCount();
    list_.RowMoved(from, to);
    list_.SetCurrentRow(to);
}
