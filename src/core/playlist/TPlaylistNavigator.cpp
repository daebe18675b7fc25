#include "TPlaylistNavigator.h"

void TPlaylistNavigator::ShowMissingFile()
{
    // The row of a title that could not be loaded shows the missing-file colour at once.
    if (list_.OnChanged) list_.OnChanged();
}

void TPlaylistNavigator::HandToDeck(TDeckPair& decks, int deck, TPlayerTitle* title)
{
    if (!decks.LoadTitle(deck, title)) LoadNextTitle(decks);
}

void TPlaylistNavigator::LoadNextTitle(TDeckPair& decks)
{
    // Every row gets one try, the header included (after "clear all" NextIndex names it).
    for (int tries = 0; tries < list_.RowCount(); ++tries) {
        if (list_.NextIndex >= list_.RowCount()) list_.NextIndex = 1;
        if (list_.DataRowCount() == 0 || list_.NextIndex >= list_.RowCount()) break;
        TPlayerTitle* title = list_.NextIndex >= 1 ? list_.TitleAt(list_.NextIndex) : nullptr;
        ++list_.NextIndex;
        if (decks.LoadTitle(TDeckPair::kNextDeck, title)) return;
    }
    decks.UnloadIdleDeck();
}

void TPlaylistNavigator::PlaySelectedTitle(TDeckPair& decks)
{
    if (decks.IsFading()) return;
    if (decks.AnyDeckPaused()) {
        decks.ResumePausedDeck();
        return;
    }
    TPlayerTitle* title = list_.SelectedTitle();
    if (!title) return;
    const bool nothingPlayed = !decks.AnyDeckPlaying();
    if (!decks.LoadTitle(TDeckPair::kIdleDeck, title)) {
        ShowMissingFile();
        return;
    }
    const int row = list_.TitleRow(title);
    // NextIndex is set before the start: a deck that starts with the other one empty loads the
    // next title at once, and must find the row after this one.
    const int next = RemovePlayedTitles ? row : row + 1;
    list_.NextIndex = next;
    decks.FadeOrStart();
    if (nothingPlayed && list_.NextIndex == next) LoadNextTitle(decks);
}

bool TPlaylistNavigator::LoadSelectedRow(TDeckPair& decks)
{
    TPlayerTitle* reference = list_.SelectedTitle();
    if (list_.TitleRow(reference) < 0)
        reference = decks.AnyDeckPlaying() ? decks.IdleDeckTitle() : nullptr;
    // A row found is a data row (1..RowCount-1), so the list holds it.
    const int row = list_.TitleRow(reference);
    if (row < 1) return false;
    list_.NextIndex = row + 1;
    if (!decks.LoadTitle(TDeckPair::kIdleDeck, list_.TitleAt(row))) {
        ShowMissingFile();
        LoadNextTitle(decks);
    }
    return true;
}

bool TPlaylistNavigator::Next(TDeckPair& decks)
{
    return Navigate(decks, true);
}

bool TPlaylistNavigator::Previous(TDeckPair& decks)
{
    return Navigate(decks, false);
}

bool TPlaylistNavigator::Navigate(TDeckPair& decks, bool forward)
{
    int row = list_.TitleRow(decks.ReferenceTitle());
    bool usedIdleTitle = false;
    if (row < 0 && decks.AnyDeckPlaying()) {
        row = list_.TitleRow(decks.IdleDeckTitle());
        usedIdleTitle = true;
    }
    if (row < 0) return false;
    if (forward) {
        list_.NextIndex = usedIdleTitle ? row : row + 1;
        if (list_.NextIndex >= list_.RowCount()) list_.NextIndex = 1;
    } else {
        list_.NextIndex = row - 1;
        if (list_.NextIndex < 1) list_.NextIndex = list_.RowCount() - 1;
    }
    if (list_.DataRowCount() > 0 && list_.NextIndex < list_.RowCount()) {
        TPlayerTitle* title = list_.TitleAt(list_.NextIndex);
        ++list_.NextIndex;
        if (!decks.LoadTitle(TDeckPair::kIdleDeck, title)) LoadNextTitle(decks);
        return true;
    }
    decks.UnloadIdleDeck();
    return false;
}

void TPlaylistNavigator::PlayRow(TDeckPair& decks, int row, bool startNow)
{
    if (decks.IsFading() || !list_.IsDataRow(row)) return;
    TPlayerTitle* title = list_.TitleAt(row);
    if (!title || !decks.MayLoadTitle(title)) return;
    if (!decks.LoadTitle(TDeckPair::kIdleDeck, title)) {
        ShowMissingFile();
        return;
    }
    list_.NextIndex = row + 1;
    if (startNow) decks.FadeOrStart();
}

void TPlaylistNavigator::CtrlEnter(TDeckPair& decks)
{
    if (decks.IsFading()) return;
    const int row = list_.CurrentRow;
    TPlayerTitle* title = list_.TitleAt(row);
    if (!title || !decks.MayLoadTitle(title)) return;
    if (!decks.LoadTitle(TDeckPair::kIdleDeck, title)) {
        ShowMissingFile();
        return;
    }
    list_.NextIndex = row + 1 >= list_.RowCount() ? 1 : row + 1;
    decks.FadeOrStart();
}

void TPlaylistNavigator::TitleDisplaced()
{
    if (list_.NextIndex > 0) --list_.NextIndex;
}

void TPlaylistNavigator::TitleDisplaced(const TPlayerTitle* displaced)
{
    if (displaced && list_.NextIndex > 1 && list_.TitleAt(list_.NextIndex - 1) == displaced)
        --list_.NextIndex;
}

bool TPlaylistNavigator::SelectFirstRow()
{
    if (list_.DataRowCount() == 0) return false;
    list_.CurrentRow = 1;
    return true;
}

void TPlaylistNavigator::OnDeckStarted(TDeckPair& decks, TPlayerTitle* title,
                                       bool otherDeckHoldsTitle)
{
    if (!otherDeckHoldsTitle) LoadNextTitle(decks);
    if (list_.OnScrollTo) {
        const int row = list_.TitleRow(title);
        if (row > 0) list_.OnScrollTo(row);
    }
    if (RemovePlayedTitles) list_.RemovePlayedTitle(title);
}
