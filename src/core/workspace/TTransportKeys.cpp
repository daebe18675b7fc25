/*
 * Turns the window's transport keys into TDeckControl commands. The Pause key toggles the pause of
 * the active deck. Ctrl+F11 and the media keys either pause what plays or resume a paused deck and
 * otherwise start one. Before acting, a media key must pass two gates: no cross-fade may run, and
 * kMediaKeyGapMs must have passed since the last accepted key. Only accepted keys move that
 * timestamp.
 */
#include "TTransportKeys.h"

#include "core/base/Clock.h"
#include "core/decks/TDeckControl.h"
#include "core/player/TSinglePlayer.h"

void TTransportKeys::PauseKey()
{
    TSinglePlayer& deck1 = decks_.Deck(0);
    TSinglePlayer& deck2 = decks_.Deck(1);
    const auto active = [](const TSinglePlayer& deck) { return deck.IsActive(); };
    // Deck 1 wins when both decks are active; with neither active nothing is paused, but the
    // displays are still cleared.
    TSinglePlayer* deck = active(deck1) ? &deck1 : active(deck2) ? &deck2 : nullptr;
    // Through the pause command, so the button shows the decks and a cross-fade is left alone.
    if (deck) decks_.Pause(!deck->IsPaused());
    if (OnClearDisplays) OnClearDisplays();
}

void TTransportKeys::PlayPauseKey()
{
    if (decks_.AnyDeckPlaying()) {
        PausePlayingDeck();
        return;
    }
    ResumeOrStart();
}

bool TTransportKeys::MediaKey(int command)
{
    // The fade check and the unknown-command check both come before the timestamp is set, so a
    // refused key never delays the next one.
    if (decks_.IsFading()) return false;
    switch (TMediaKey(command)) {
        case TMediaKey::Mute:
        case TMediaKey::Next:
        case TMediaKey::Previous:
        case TMediaKey::Stop:
        case TMediaKey::PlayPause:
        case TMediaKey::Play:
        case TMediaKey::Pause:
            break;
        default:
            return false;
    }
    const int64_t now = clock_.NowMs();
    // Example: keys at 1000 and 1300 ms give the second refused with the timestamp left at 1000,
    // so a key at 1550 is accepted.
    if (lastMediaKey_ && now - *lastMediaKey_ < kMediaKeyGapMs) return false;
    lastMediaKey_ = now;
    switch (TMediaKey(command)) {
        case TMediaKey::Mute:
            decks_.StartRamp(TDeckControl::TRamp::Mute);
            break;
        case TMediaKey::Next:
            decks_.NextButton();
            break;
        case TMediaKey::Previous:
            decks_.PrevButton();
            break;
        case TMediaKey::Stop:
            decks_.Stop();
            break;
        case TMediaKey::PlayPause:
            PlayPauseKey();
            break;
        case TMediaKey::Play:
            decks_.PlayButton();
            break;
        case TMediaKey::Pause:
            // A playing deck is paused only while PauseDown() is false; otherwise the key takes
            // the resume-or-start path.
            if (decks_.AnyDeckPlaying() && !decks_.PauseDown())
                PausePlayingDeck();
            else
                ResumeOrStart();
            break;
    }
    return true;
}

void TTransportKeys::PausePlayingDeck()
{
    decks_.Pause(true);
}

void TTransportKeys::ResumeOrStart()
{
    if (decks_.AnyDeckPaused()) {
        decks_.Pause(false);
        return;
    }
    // Reached only when no deck is paused: the pause is released before PlayButton starts from the
    // playlist.
    decks_.Pause(false);
    decks_.PlayButton();
}
