/*
 * Turns the operator's transport buttons into calls on the two decks, the cross-fader and the
 * playlist navigation. Each command reads the decks through io_.decks, and several of them first
 * ask io_.fade whether a cross-fade runs and then do nothing. Commands that change titles go
 * through Navigation(), which refreshes the navigator's remove-played setting first. pausedAtLoad_
 * records at each load whether a deck was paused, and FadeToNext reads it before it advances the
 * list. Button state, meter resets and repaints leave only through the On... callbacks, each
 * called only when set.
 */
#include "TDeckTransport.h"

#include "TCrossFade.h"
#include "TTwinDecks.h"
#include "TVolumeRamps.h"

#include "core/base/Clock.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/TPlaylistNavigator.h"
#include "core/settings/TIniImage.h"

TPlaylistNavigator& TDeckTransport::Navigation()
{
    // Copied on every call, so a changed setting takes effect with the next navigation step
    // without any separate notification.
    io_.navigator.RemovePlayedTitles = io_.system.RemovePlayedTitlesFromPlaylist;
    return io_.navigator;
}

void TDeckTransport::Repaint()
{
    if (OnRepaint) OnRepaint();
}

void TDeckTransport::ShowPauseButton(bool down)
{
    pauseDown_ = down;
    if (OnPauseButton) OnPauseButton(down);
}

void TDeckTransport::StartDeck(TSinglePlayer& deck)
{
    // The volume is set before Play so the deck starts at the current player volume and not at a
    // level left from earlier.
    deck.SetVolume(io_.volume.Volume());
    deck.Play();
}

void TDeckTransport::NoteLoad()
{
    // True keeps FadeToNext from loading another title when the paused deck gives way, since the
    // idle deck's title was loaded while it was paused.
    pausedAtLoad_ = io_.decks.AnyPaused();
}

void TDeckTransport::StartChart(uint32_t duration)
{
    // The clock time is truncated to 32 bits; the cross-fader gets the duration and the start
    // together.
    io_.fade.Begin(duration, uint32_t(io_.clock.NowMs()));
    if (OnFadeStarted) OnFadeStarted();
}

void TDeckTransport::FadeOutAtFadePoint(TSinglePlayer& deck)
{
    // The deck's fade and the chart both use FadeMs, so they run over the same time.
    deck.FadeOut(int(io_.fade.FadeMs()));
    StartChart(io_.fade.FadeMs());
}

void TDeckTransport::StopPausedDecks(bool& deck1WasPaused, bool& deck2WasPaused)
{
    TSinglePlayer& deck1 = io_.decks.First();
    TSinglePlayer& deck2 = io_.decks.Second();
    // The flags are read before the stops, because the callers choose between a direct start and a
    // fade by whether a deck was paused.
    deck1WasPaused = deck1.Paused;
    deck2WasPaused = deck2.Paused;
    if (deck1WasPaused) deck1.Stop(false);
    if (deck2WasPaused) deck2.Stop(false);
    // Runs after the stops, so the pause button is refreshed once both decks are handled.
    Pause(false);
}

void TDeckTransport::FadeToNext()
{
    bool deck1WasPaused = false;
    bool deck2WasPaused = false;
    StopPausedDecks(deck1WasPaused, deck2WasPaused);
    // During a fade the paused decks are still stopped, but no second fade starts.
    if (io_.fade.InProgress()) return;

    TSinglePlayer& deck1 = io_.decks.First();
    TSinglePlayer& deck2 = io_.decks.Second();
    // A manual cross-fade uses the manual fade time, not the fade-point time used by
    // FadeOutAtFadePoint.
    const uint32_t t = io_.fade.ManualFadeMs();
    bool fading = false;
    // If the outgoing deck was paused, it has just been stopped, so the incoming deck starts at
    // once; otherwise only the outgoing deck fades over t, and the chart starts after the case
    // chain.
    const auto crossTo = [&](TSinglePlayer& incoming, TSinglePlayer& outgoing,
                             bool outgoingWasPaused) {
        if (outgoingWasPaused) {
            StartDeck(incoming);
            // Example: pausedAtLoad_ true means the idle deck's title was loaded under a paused
            // deck, so the list is not advanced again. The flag is cleared either way.
            if (!pausedAtLoad_) Navigation().LoadNextTitle(io_.pair);
            pausedAtLoad_ = false;
        } else {
            outgoing.FadeOut(int(t));
            fading = true;
        }
    };
    // The cases are tried in order: deck 2 gives way to deck 1; the mirror case; an idle deck 1
    // with a title just starts; a playing deck with an empty partner fades out over FadeMs with no
    // chart, because fading stays false.
    if ((deck2.IsPlaying() || deck2WasPaused) && TTwinDecks::HasTitle(deck1)) {
        crossTo(deck1, deck2, deck2WasPaused);
    } else if ((deck1.IsPlaying() || deck1WasPaused) && TTwinDecks::HasTitle(deck2)) {
        crossTo(deck2, deck1, deck1WasPaused);
    } else if (!deck1.IsPlaying() && TTwinDecks::HasTitle(deck1)) {
        StartDeck(deck1);
    } else if (deck1.IsPlaying() && !TTwinDecks::HasTitle(deck2)) {
        deck1.FadeOut(int(io_.fade.FadeMs()));
    } else if (deck2.IsPlaying() && !TTwinDecks::HasTitle(deck1)) {
        deck2.FadeOut(int(io_.fade.FadeMs()));
    }
    // The chart runs only for a real cross-fade from crossTo.
    if (fading) StartChart(t);
}

void TDeckTransport::PlayButton()
{
    // With FadePlayPrevNext on, Play is ignored during a fade. With it off, Play always starts
    // hard.
    if (io_.system.FadePlayPrevNext) {
        if (!io_.fade.InProgress()) PlaySelected();
    } else {
        PlayHard();
    }
}

void TDeckTransport::PlaySelected()
{
    Navigation().PlaySelectedTitle(io_.pair);
}

void TDeckTransport::PlayHard()
{
    // Play while a deck is paused resumes it instead of loading the selected row.
    if (io_.decks.AnyPaused()) {
        Pause(false);
        return;
    }
    // If no row loads, nothing starts, but pausedAtLoad_ is still cleared below.
    if (Navigation().LoadSelectedRow(io_.pair)) {
        TSinglePlayer& deck1 = io_.decks.First();
        TSinglePlayer& deck2 = io_.decks.Second();
        if (deck2.IsPlaying() && TTwinDecks::HasTitle(deck1)) {
            StartDeck(deck1);
            deck2.Stop(true);
        } else if (deck1.IsPlaying() && TTwinDecks::HasTitle(deck2)) {
            StartDeck(deck2);
            deck1.Stop(true);
        } else {
            // With neither deck playing, deck 1 starts and the navigation loads the following
            // title.
            StartDeck(deck1);
            Navigation().LoadNextTitle(io_.pair);
        }
    }
    pausedAtLoad_ = false;
}

bool TDeckTransport::Step(bool forward)
{
    return forward ? Navigation().Next(io_.pair) : Navigation().Previous(io_.pair);
}

void TDeckTransport::StepButton(bool forward)
{
    // Prev and Next are ignored during a fade in both modes.
    if (io_.fade.InProgress()) return;
    if (!io_.system.FadePlayPrevNext) {
        StepHard(forward);
    } else if (Step(forward)) {
        FadeToNext();
    }
}

// Deck 2's flag comes first; StepHard passes the flags in this order.
void TDeckTransport::HardSwitch(bool deck2WasPaused, bool deck1WasPaused)
{
    TSinglePlayer& deck1 = io_.decks.First();
    TSinglePlayer& deck2 = io_.decks.Second();
    const auto swap = [this](TSinglePlayer& incoming, TSinglePlayer& outgoing) {
        StartDeck(incoming);
        outgoing.Stop(true);
        // Only the outgoing deck's meter is reset, by its index in the pair.
        if (OnMeterReset) OnMeterReset(io_.decks.IndexOf(outgoing));
    };
    if ((deck2.IsPlaying() || deck2WasPaused) && TTwinDecks::HasTitle(deck1))
        swap(deck1, deck2);
    else if ((deck1.IsPlaying() || deck1WasPaused) && TTwinDecks::HasTitle(deck2))
        swap(deck2, deck1);
    pausedAtLoad_ = false;
}

void TDeckTransport::StepHard(bool forward)
{
    bool deck1WasPaused = false;
    bool deck2WasPaused = false;
    StopPausedDecks(deck1WasPaused, deck2WasPaused);
    // Paused decks are stopped even when Step finds no title, in which case no deck starts.
    if (Step(forward)) HardSwitch(deck2WasPaused, deck1WasPaused);
}

void TDeckTransport::Pause(bool down)
{
    // Ignored during a cross-fade, not queued; the button shows the decks as they are.
    if (io_.fade.InProgress()) {
        ShowPauseButton(io_.decks.AnyPaused());
        return;
    }
    TSinglePlayer& deck1 = io_.decks.First();
    TSinglePlayer& deck2 = io_.decks.Second();
    TSinglePlayer* affected = nullptr;
    // Pressing down pauses the first playing deck, deck 1 first. Releasing resumes the first
    // paused deck at the current player volume.
    if (down) {
        if (deck1.IsPlaying())
            affected = &deck1;
        else if (deck2.IsPlaying())
            affected = &deck2;
        if (affected) affected->Pause(true);
    } else {
        if (deck1.Paused)
            affected = &deck1;
        else if (deck2.Paused)
            affected = &deck2;
        if (affected) {
            affected->SetVolume(io_.volume.Volume());
            affected->Pause(false);
        }
    }
    // With no deck affected the button goes up, for example when pause is pressed while both decks
    // are idle.
    ShowPauseButton(affected ? affected->Paused : false);
}

void TDeckTransport::Stop()
{
    if (io_.fade.InProgress()) return;  // ignored during a cross-fade, not queued
    // Only active decks are stopped, but both meters are reset.
    for (TSinglePlayer* deck : {&io_.decks.First(), &io_.decks.Second()}) {
        if (TTwinDecks::Active(*deck)) deck->Stop(false);
    }
    if (OnMeterReset) {
        OnMeterReset(0);
        OnMeterReset(1);
    }
    if (OnStopped) OnStopped();
    Repaint();
    ShowPauseButton(false);
}

void TDeckTransport::DeckPlay(int index)
{
    if (io_.fade.InProgress()) return;
    TSinglePlayer& deck = io_.decks.Deck(index);
    // The other deck is playing, so a cross-fade follows. A deck that already plays restarts at 0,
    // and an idle deck starts.
    if (io_.decks.Other(deck).IsPlaying()) {
        FadeToNext();
    } else if (deck.IsPlaying()) {
        deck.SetPosition(0);
    } else {
        StartDeck(deck);
        Repaint();
    }
    ShowPauseButton(false);
}

bool TDeckTransport::MaySeek(int index) const
{
    const TSinglePlayer& deck = io_.decks.Deck(index);
    // Seeking is refused while the other deck plays, so it never happens during a cross-fade.
    return TTwinDecks::Active(deck) && !io_.decks.Other(deck).IsPlaying();
}

bool TDeckTransport::SeekDeck(int index, int64_t ms)
{
    if (!MaySeek(index)) return false;
    io_.decks.Deck(index).SeekMs(ms);
    return true;
}

void TDeckTransport::PlayFromFirstRow()
{
    // An empty list (nothing selected, an empty folder) starts nothing and stops nothing.
    if (io_.fade.InProgress() || !io_.navigator.SelectFirstRow()) return;
    // A paused deck is stopped through Stop, with its meter resets and callbacks, before the first
    // row plays.
    if (io_.decks.AnyPaused()) Stop();
    PlaySelected();
}

void TDeckTransport::PlayRow(int row, bool startNow)
{
    // Both row commands only hand the pair to the navigation with the current remove-played
    // setting.
    Navigation().PlayRow(io_.pair, row, startNow);
}

void TDeckTransport::CtrlEnter()
{
    Navigation().CtrlEnter(io_.pair);
}
