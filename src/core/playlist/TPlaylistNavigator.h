#pragma once

#include "TCurrentPlaylist.h"

#include <QObject>

#include <optional>

// The cursor of the current playlist: it owns NextIndex, the row whose title goes into the idle
// deck next, keeps it on the same title through every edit of the list, answers which title
// comes next and moves on the deck programme's commands. It never calls the decks.
// Window thread only.
class TPlaylistNavigator final : public QObject {
    Q_OBJECT
public:
    explicit TPlaylistNavigator(TCurrentPlaylist& playlist);

    // The list it moves over.
    TCurrentPlaylist& List() const { return list_; }
    int NextIndex() const { return nextIndex_; }
    // Restored at start; any value (a value past the end wraps at the next take).
    void SetNextIndex(int index) { nextIndex_ = index; }
    // "RemovePlayedTitlesFromPlaylist": a title that starts leaves the list.
    void SetRemovePlayedTitles(bool on) { removePlayed_ = on; }

    // The next title: past the end the list starts again at its first row. The title of row
    // NextIndex (none for the header row, which NextIndex names after "clear all") and NextIndex
    // moves one on. Nothing when the list has no data row.
    std::optional<TPlayerTitle*> TakeNext();
    // How many takes one pass over the list lasts: the bound of skipping missing files.
    int PassLength() const { return list_.RowCount(); }

    // The title of `row` went into the idle deck to be played now ("Play"): the row after it
    // comes next, or the row itself when played titles leave the list.
    void PlayingRow(int row) { nextIndex_ = removePlayed_ ? row : row + 1; }
    // The title of `row` went into the idle deck (double-click, "Play" without fading).
    void LoadedRow(int row) { nextIndex_ = row + 1; }
    // Ctrl+Enter: as LoadedRow, wrapping to the first row past the end.
    void LoadedRowWrapping(int row) { nextIndex_ = row + 1 >= list_.RowCount() ? 1 : row + 1; }
    // "Nächster"/"Zurück" from the reference title's row: positions NextIndex on the title to
    // load; when `fromIdleTitle` (the reference was the title waiting in the idle deck) "next" is
    // that title again. False when no row is to be loaded.
    bool StepFrom(int row, bool fromIdleTitle, bool forward);

    // A title from another list was loaded into the idle deck: the displaced one comes next again.
    void TitleDisplaced();
    // The same for the title that was pushed out of the idle deck: only when it is the list's
    // waiting title (the row before NextIndex) does it come next again.
    void TitleDisplaced(const TPlayerTitle* displaced);
    // A list was filled to be played: its first row is selected. False when it has no row.
    bool SelectFirstRow();
    // A deck started a title: its row is scrolled into view and, when asked, leaves the list.
    void DeckStarted(const TPlayerTitle* title);

private:
    void RowInserted(int row);
    void RowDeleted(int row);
    void RowMoved(int from, int to);
    void PlayedRowRemoved(int row);

    TCurrentPlaylist& list_;
    int nextIndex_ = 0;
    bool removePlayed_ = false;
};
