#pragma once

#include "TCrossFade.h"
#include "TMasterVolume.h"
#include "TTwinDecks.h"
#include "TVolumeRamps.h"

#include "core/playlist/TDeckPair.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class AudioEngine;
class Clock;
class OperatorQuestions;
class THistory;
class TPlayerChannel;
class TPlayerPoller;
class TPlaylistNavigator;
class TSinglePlayer;
struct SYSTEM_IMAGE;
enum class TPlayerEvent : int;

// The on-air programme: two decks as one, and the one owner of what plays next and how it fades.
// Its state is explicit (docs/deck-programme.md has the table): idle, on air on a deck, paused,
// or fading from one deck to the other. Player events and the poller's ticks go through Decide;
// the operator's commands are the public functions below. The navigator is asked which title
// comes next and never calls back; the players are transports that report events.
// Window thread only.
class TDeckControl final : public QObject, public TDeckPair {
    Q_OBJECT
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
        TPlayerPoller& poller;  // the core's time: fades, ramps
    };
    // The values the decks start with, from the settings.
    struct StartValues {
        int volume;    // the player volume, 0..100
        int fadeTime;  // the fader, in tenths of a second
    };
    using TRamp = TVolumeRamps::TRamp;

    // Where the programme stands.
    enum class TPhase {
        Idle,    // no deck plays or is paused
        OnAir,   // `Deck()` plays; the other one holds the next title or nothing
        Paused,  // `Deck()` is paused
        Fading,  // `Deck()` fades out; the other one starts half-way (or nothing waits)
    };
    struct TState {
        TPhase phase = TPhase::Idle;
        int deck = 0;  // 0 or 1: the deck on air, paused, or fading out
        bool operator==(const TState&) const = default;
    };
    // What the clock tick shows beside date and time.
    struct TClockFollowUp {
        bool ratingEnabled;               // the rating boxes: a deck plays or is paused
        bool clearRating;                 // no deck is active: the boxes show nothing
        std::optional<int> masterVolume;  // the device volume changed outside: the slider follows
    };

    TDeckControl(Services services, StartValues start);
    ~TDeckControl() override;

    TSinglePlayer& Deck(int index) const { return decks_.Deck(index); }
    TState State() const { return state_; }
    const TCrossFade& CrossFade() const { return fade_; }
    const TVolumeRamps& VolumeRamps() const { return volume_; }
    // Closing: deck events are no longer shown or decided.
    void SetShuttingDown() { shuttingDown_ = true; }
    bool PauseDown() const { return pauseDown_; }

    // The fader in tenths of a second; both decks fade over it.
    void SetFadeTime(int tenths);
    int FadeTime() const { return fade_.FadeTime(); }

    // The player volume (0..100) of both decks; Normal returns to the normal volume.
    void SetVolume(int value, bool fromOperator);
    int Volume() const { return volume_.Volume(); }
    int NormalVolume() const { return volume_.NormalVolume(); }
    bool VolumeEnabled() const { return volume_.Enabled(); }
    void StartRamp(TRamp ramp);
    bool RampRunning() const { return volume_.Running(); }
    // What the volume slider shows, and whether a ramp runs.
    TVolumeRamps::TView VolumeView() const { return volume_.View(); }

    void SetMasterVolume(int value, bool busy) { master_.Set(value, busy); }
    // The device volume.
    int MasterVolume() const { return master_.Value(); }
    TClockFollowUp ClockFollowUp();

    // --- the operator's commands (TDeckControlCommands.cpp)
    // "Überblenden": the playing deck fades out and the other one starts half-way; a paused deck
    // is stopped and the other one starts at once.
    void FadeToNext();
    void PlayButton();  // "Play"
    void PlaySelected();
    void PlayHard();
    void PrevButton() { StepButton(false); }
    void NextButton() { StepButton(true); }
    void PrevHard() { StepHard(false); }
    void NextHard() { StepHard(true); }
    // Pause and Stop are ignored while a cross-fade runs (the status bar says so), not queued.
    void Pause(bool down);
    void Stop();
    void DeckPlay(int deck);
    // A deck's position bar moved: only the active deck seeks, and only while the other one does
    // not play. False when the deck keeps its position.
    bool SeekDeck(int deck, int64_t ms);
    bool MaySeek(int deck) const;
    // Double-click (startNow) or Ctrl+double-click on a row of the current playlist.
    void PlayRow(int row, bool startNow);
    void CtrlEnter();
    // After a list was filled to be played: the first row is played (a paused deck is stopped).
    // An empty list changes nothing.
    void PlayFromFirstRow();

    // --- titles into the decks
    // The title at NextIndex into the idle deck; missing files are skipped row by row, for one
    // full pass at most, after which the idle deck stays empty.
    void LoadNextTitle();
    // Message 1527: deck 0, 1 or -1 (deck 2 while deck 1 plays, else deck 1); a title that cannot
    // be loaded moves the list on.
    void LoadTitleMessage(int deck, TPlayerTitle* title);
    bool LoadIntoIdleDeck(TPlayerTitle* title);
    // The same-title check before a load; may resume a paused deck, start an idle one or ask.
    bool MayLoadTitle(TPlayerTitle* title);
    // A title from the database view, the wishlist or the history as the next title; the
    // playlist title it displaces comes next again. With start, cross-fade to it at once.
    bool LoadFromOtherList(TPlayerTitle* title, bool start);
    // TDeckPair: the wishlist's and the history's play.
    bool PlayFromList(TPlayerTitle* title, bool start) override;
    // A file handed over (command line, second start): into the idle deck without the same-title
    // question, the displaced playlist title comes next again; with start, fade or start.
    // False when its file is missing. Only while ReadyForHandOver.
    bool LoadFromOutside(TPlayerTitle* title, bool start);
    // No cross-fade runs and at most one deck plays: the idle deck is not on air.
    bool ReadyForHandOver() const;

    // A cross-fade is shown on the fader chart: most commands wait for its end.
    bool IsFading() const { return state_.phase == TPhase::Fading; }
    // Something should be on air: the programme was started and neither paused nor stopped,
    // and its list still holds titles. The silence watch compares this with what sounds.
    bool WantsToSound() const;
    // The programme fell silent although it should sound (a title that never sounds, every
    // file missing): the next playable title starts, the silent deck stops.
    void GoOnAfterSilence();
    bool AnyDeckPlaying() const { return decks_.AnyPlaying(); }
    bool AnyDeckPaused() const { return decks_.AnyPaused(); }
    // The title of the active deck, deck 1 asked first; null when none.
    TPlayerTitle* ReferenceTitle() const { return decks_.ActiveTitle(); }
    TPlayerTitle* IdleDeckTitle() const;

    // The one place where player events and the poller's ticks are decided.
    void Decide(int deck, TPlayerEvent event);
    void DecideTick(int64_t nowMs);

signals:
    void TitleShown(int deck, TPlayerTitle* title);  // null: empty deck
    void PositionShown(int deck, double position, double length);
    // The level of a deck's meter as its channel gives it (low word left, high word right); 0
    // when the deck falls silent. The meter rule (core/views/TLevelMeter) makes the LEDs of it.
    void LevelShown(int deck, quint32 level);
    void PauseButtonShown(bool down);
    // Every poll of a deck with a title, after its level: the spectrum may read the channel.
    void SpectrumReady(int deck, TPlayerChannel* channel);
    // A deck paused, or Stop: the spectrum empties (its levels are kept).
    void SpectrumCleared();
    void RepaintNeeded();  // grids follow the deck states
    // The fader chart's cross-hair in percent of the fade while it runs; 0 when it ended.
    void FadeChartMoved(double percent);
    // The player volume moved by a ramp (or the ramp ended).
    void VolumeShown(const TVolumeRamps::TView& view);
    void DeckTitleStored(int deck, const QString& fileName);  // "title_1"/"title_2"
    void TitleStarted(TPlayerTitle* title);                   // cover
    // A title started: the rating boxes show its note (0 when it has none).
    void RatingShown(int note);
    // A cross-fade ended or a deck stopped: hand-overs that waited may go now.
    void ReadyForHandOverNow();
    // A title was pushed out of the idle deck by one from outside the list.
    void TitleDisplaced(TPlayerTitle* title);
    // A temporary title left its deck and may be freed.
    void TemporaryReleased(TPlayerTitle* title);
    // For the status bar, a moment: why a command did nothing.
    void StatusNotice(const QString& text);
    // Something on air failed (a deck the device did not take): the operator is told at once.
    void OperatorWarning(const QString& text);

private:
    void OnTitleLoaded(int deck, TPlayerTitle* title);
    void OnPosition(int deck, double position, double length);
    void OnStopped(int deck, TPlayerTitle* held);
    void OnStarted(int deck);
    void OnNextDue(int deck);
    void OnRefused(int deck);
    // The state the decks are in when no cross-fade runs.
    TState Settled() const;
    void Enter(TState state);
    void ShowLevel(int deck, uint32_t level) { emit LevelShown(deck, level); }
    void ShowPauseButton(bool down);
    void Ignored(const QString& command);

    // TDeckControlCommands.cpp
    void StartDeck(TSinglePlayer& deck);
    void StartFade(int outgoing, uint32_t ms);
    void StopPausedDecks(bool& deck1WasPaused, bool& deck2WasPaused);
    void HardSwitch(bool deck2WasPaused, bool deck1WasPaused);
    // The navigator's next or previous title into the idle deck; false when there is none.
    bool Step(bool forward);
    bool LoadSelectedRow();
    // A row's title into the idle deck after the same-title check (double-click, Ctrl+Enter).
    bool LoadRowIntoIdleDeck(int row);
    void StepButton(bool forward);
    void StepHard(bool forward);
    void UnloadIdleDeck();
    // Into deck 0, 1, the idle deck (-2) or the next deck (-1); false when the file is missing.
    bool LoadTitle(int deck, TPlayerTitle* title);
    void ShowMissingFile();

    Services io_;
    TTwinDecks decks_;
    TCrossFade fade_;
    TVolumeRamps volume_;
    TMasterVolume master_;
    TState state_;
    int outgoing_ = -1;  // the deck fading out, until it stopped
    // A deck fading out with nothing waiting lets its title go once it stopped.
    std::array<bool, 2> unloadWhenStopped_{};
    bool pausedAtLoad_ = false;
    bool pauseDown_ = false;
    bool shuttingDown_ = false;
    bool wanted_ = false;  // started by the operator, not paused or stopped since
    int64_t lastRampTick_ = 0;
};
