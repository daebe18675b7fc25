#include "TPlaylistNavigator.h"

void TPlaylistNavigator::HandToDeck(int deck, TPlayerTitle* title)
{
    if (!decks_.LoadTitle(deck, title)) LoadNextTitle();
}

void TPlaylistNavigator::LoadNextTitle()
{
    // Every row gets one try, the header included (after "clear all" NextIndex names it).
    for (int tries = 0; tries < list_.RowCount(); ++tries) {
        if (list_.NextIndex >= list_.RowCount()) list_.NextIndex = 1;
        if (list_.DataRowCount() == 0 || list_.NextIndex >= list_.RowCount()) break;
        TPlayerTitle* title = list_.NextIndex >= 1 ? list_.TitleAt(list_.NextIndex) : nullptr;
        ++list_.NextIndex;
        if (decks_.LoadTitle(TDeckPair::kNextDeck, title)) return;
    }
    decks_.UnloadIdleDeck();
}

void TPlaylistNavigator::PlaySelectedTitle()
{
    if (decks_.IsFading()) return;
    if (decks_.AnyDeckPaused()) {
        decks_.ResumePausedDeck();
        return;
    }
    TPlayerTitle* title = list_.SelectedTitle();
    if (!title) return;
    const bool nothingPlayed = !decks_.AnyDeckPlaying();
    if (!decks_.LoadTitle(TDeckPair::kIdleDeck, title)) return;
    const int row = list_.TitleRow(title);
    // NextIndex is set before the start: a deck that starts with the other one empty loads the
    // next title at once, and must find the row after this one.
    const int next = RemovePlayedTitles ? row : row + 1;
    list_.NextIndex = next;
    decks_.FadeOrStart();
    if (nothingPlayed && list_.NextIndex == next) LoadNextTitle();
}

bool TPlaylistNavigator::Next()
{
    return Navigate(true);
}

bool TPlaylistNavigator::Previous()
{
    return Navigate(false);
}

bool TPlaylistNavigator::Navigate(bool forward)
{
    int row = list_.TitleRow(decks_.ReferenceTitle());
    bool usedIdleTitle = false;
    if (row < 0 && decks_.AnyDeckPlaying()) {
        row = list_.TitleRow(decks_.IdleDeckTitle());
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
        if (!decks_.LoadTitle(TDeckPair::kIdleDeck, title)) LoadNextTitle();
        return true;
    }
    decks_.UnloadIdleDeck();
    return false;
}

void TPlaylistNavigator::PlayRow(int row, bool startNow)
{
    if (decks_.IsFading() || !list_.IsDataRow(row)) return;
    TPlayerTitle* title = list_.TitleAt(row);
    if (!title || !decks_.MayLoadTitle(title)) return;
    if (!decks_.LoadTitle(TDeckPair::kIdleDeck, title)) {
        if (list_.OnChanged) list_.OnChanged();  // the row now shows its file as missing
        return;
    }
    list_.NextIndex = row + 1;
    if (startNow) decks_.FadeOrStart();
}

void TPlaylistNavigator::CtrlEnter()
{
    if (decks_.IsFading()) return;
    const int row = list_.CurrentRow;
    TPlayerTitle* title = list_.TitleAt(row);
    if (!title || !decks_.MayLoadTitle(title)) return;
    if (!decks_.LoadTitle(TDeckPair::kIdleDeck, title)) return;
    list_.NextIndex = row + 1 >= list_.RowCount() ? 1 : row + 1;
    decks_.FadeOrStart();
}

void TPlaylistNavigator::TitleDisplaced()
{
    if (list_.NextIndex > 0) --list_.NextIndex;
}

void TPlaylistNavigator::OnDeckStarted(TPlayerTitle* title, bool otherDeckHoldsTitle)
{
    if (!otherDeckHoldsTitle) LoadNextTitle();
    if (list_.OnScrollTo) {
        const int row = list_.TitleRow(title);
        if (row > 0) list_.OnScrollTo(row);
    }
    if (RemovePlayedTitles) list_.RemovePlayedTitle(title);
}
