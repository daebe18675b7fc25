#pragma once

#include "TCrossFade.h"
#include "TDeckTransport.h"
#include "TMasterVolume.h"
#include "TTwinDecks.h"
#include "TVolumeRamps.h"

#include "core/playlist/TDeckPair.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class AudioEngine;
class Clock;
class OperatorQuestions;
class THistory;
class TPlayerChannel;
class TPlaylistNavigator;
class TSinglePlayer;
struct SYSTEM_IMAGE;

// Two decks as one programme, the facade the program talks to: the deck events and the load
// rules live here; the cross-fade (TCrossFade), the transport commands (TDeckTransport), the
// player volume with its ramps (TVolumeRamps) and the master volume (TMasterVolume) in their own
// classes. The playlist navigation is owned outside and reaches the decks through TDeckPair.
// Window thread only; the decks deliver their events here.
class TDeckControl final : public TDeckPair {
public:
    struct Services {
        TSinglePlayer& deck1;
        TSinglePlayer& deck2;
        TPlaylistNavigator& navigator;
        THistory& history;
        OperatorQuestions& questions;
        AudioEngine& audio;
        const Clock& clock;
        SYSTEM_IMAGE& system;
    };
    // The values the decks start with, from the settings.
    struct StartValues {
        int volume;    // the player volume, 0..100
        int fadeTime;  // the fader, in tenths of a second
    };
    using TRamp = TVolumeRamps::TRamp;
    // What the clock tick shows beside date and time.
    struct TClockFollowUp {
        bool ratingEnabled;               // the rating boxes: a deck plays or is paused
        bool clearRating;                 // no deck is active: the boxes show nothing
        std::optional<int> masterVolume;  // the device volume changed outside: the slider follows
    };

    TDeckControl(Services services, StartValues start);
    ~TDeckControl() override;

    TSinglePlayer& Deck(int index) const { return decks_.Deck(index); }
    const TCrossFade& CrossFade() const { return fade_; }
    const TVolumeRamps& VolumeRamps() const { return volume_; }
    // Closing: deck events are no longer shown.
    void SetShuttingDown() { shuttingDown_ = true; }
    bool PauseDown() const { return transport_.PauseDown(); }

    // The fader in tenths of a second; both decks fade over it.
    void SetFadeTime(int tenths);
    int FadeTime() const { return fade_.FadeTime(); }
    // The fader chart's cross-hair in percent of the fade; ends the fade at 100.
    double FadeTimerTick();

    // The player volume (0..100) of both decks; Normal returns to the normal volume.
    void SetVolume(int value, bool fromOperator);
    int Volume() const { return volume_.Volume(); }
    int NormalVolume() const { return volume_.NormalVolume(); }
    bool VolumeEnabled() const { return volume_.Enabled(); }
    void StartRamp(TRamp ramp);
    bool RampRunning() const { return volume_.Running(); }
    void MuteTimerTick();
    // What the volume slider shows, and whether the mute timer runs.
    TVolumeRamps::TView VolumeView() const { return volume_.View(); }

    void SetMasterVolume(int value, bool busy) { master_.Set(value, busy); }
    // The device volume.
    int MasterVolume() const { return master_.Value(); }
    TClockFollowUp ClockFollowUp();

    // Commands.
    void FadeToNext() { transport_.FadeToNext(); }
    void PlayButton() { transport_.PlayButton(); }  // "Play"
    void PlaySelected() { transport_.PlaySelected(); }
    void PlayHard() { transport_.PlayHard(); }
    void PrevButton() { transport_.PrevButton(); }
    void NextButton() { transport_.NextButton(); }
    void PrevHard() { transport_.PrevHard(); }
    void NextHard() { transport_.NextHard(); }
    void Pause(bool down) { transport_.Pause(down); }
    void Stop() { transport_.Stop(); }
    void DeckPlay(int deck) { transport_.DeckPlay(deck); }
    // A deck's position bar moved: only the active deck seeks, and only while the other one does
    // not play. False when the deck keeps its position.
    bool SeekDeck(int deck, int64_t ms) { return transport_.SeekDeck(deck, ms); }
    bool MaySeek(int deck) const { return transport_.MaySeek(deck); }
    // Double-click (startNow) or Ctrl+double-click on a row of the current playlist.
    void PlayRow(int row, bool startNow) { transport_.PlayRow(row, startNow); }
    void CtrlEnter() { transport_.CtrlEnter(); }
    // Message 1527: deck 0, 1 or -1.
    void LoadTitleMessage(int deck, TPlayerTitle* title);
    bool LoadIntoIdleDeck(TPlayerTitle* title);
    // A title from the database view, the wishlist or the history as the next title; the
    // playlist title it displaces comes next again. With start, cross-fade to it at once.
    bool LoadFromOtherList(TPlayerTitle* title, bool start);
    // A file handed over (command line, second start): into the idle deck without the same-title
    // question, the displaced playlist title comes next again; with start, fade or start.
    // False when its file is missing. Only while ReadyForHandOver.
    bool LoadFromOutside(TPlayerTitle* title, bool start);
    // No cross-fade runs and at most one deck plays: the idle deck is not on air.
    bool ReadyForHandOver() const;
    // After a list was filled to be played: the first row is played (a paused deck is stopped).
    void PlayFromFirstRow() { transport_.PlayFromFirstRow(); }

    // TDeckPair for the playlist navigation.
    TPlayerTitle* ReferenceTitle() override { return decks_.ActiveTitle(); }
    TPlayerTitle* IdleDeckTitle() override;
    bool AnyDeckPlaying() override { return decks_.AnyPlaying(); }
    bool AnyDeckPaused() override { return decks_.AnyPaused(); }
    bool IsFading() override { return fade_.InProgress(); }
    bool LoadTitle(int deck, TPlayerTitle* title) override;
    bool MayLoadTitle(TPlayerTitle* title) override;
    void FadeOrStart() override { FadeToNext(); }
    void ResumePausedDeck() override { Pause(false); }
    void StopBothDecks() override { Stop(); }
    void UnloadIdleDeck() override;

    // What the window shows.
    std::function<void(int deck, TPlayerTitle* title)> OnShowTitle;  // null: empty deck
    std::function<void(int deck, double position, double length)> OnShowPosition;
    // The level of a deck's meter as its channel gives it (low word left, high word right); 0
    // when the deck falls silent. The meter rule (core/views/TLevelMeter) makes the LEDs of it.
    std::function<void(int deck, uint32_t level)> OnShowLevel;
    std::function<void(bool down)> OnPauseButton;
    // Every poll of a deck with a title, after its level: the spectrum may read the channel.
    std::function<void(int deck, TPlayerChannel& channel)> OnSpectrum;
    // A deck paused, or Stop: the spectrum empties (its levels are kept).
    std::function<void()> OnClearSpectrum;
    std::function<void()> OnRepaint;  // grids follow the deck states
    std::function<void()> OnFadeStarted;
    std::function<void(int deck, const QString& fileName)>
        OnDeckTitleStored;                                    // "title_1"/"title_2"
    std::function<void(TPlayerTitle& title)> OnTitleStarted;  // cover
    // A title started: the rating boxes show its note (0 when it has none).
    std::function<void(int note)> OnShowRating;
    // A cross-fade ended or a deck stopped: hand-overs that waited may go now.
    std::function<void()> OnReadyForHandOver;
    // A title was pushed out of the idle deck by one from outside the list.
    std::function<void(TPlayerTitle* title)> OnTitleDisplaced;
    // A temporary title left its deck and may be freed.
    std::function<void(TPlayerTitle* title)> OnReleaseTemporary;

private:
    void OnStateChange(TSinglePlayer& deck, int code);
    void OnTitleLoaded(TSinglePlayer& deck, TPlayerTitle* title);
    void OnPosition(TSinglePlayer& deck, TPlayerChannel& channel, double position, double length);
    void ShowLevel(int deck, uint32_t level);
    void ClearSpectrum();
    void Repaint();

    Services io_;
    TTwinDecks decks_;
    TCrossFade fade_;
    TVolumeRamps volume_;
    TMasterVolume master_;
    TDeckTransport transport_;
    bool shuttingDown_ = false;
};
