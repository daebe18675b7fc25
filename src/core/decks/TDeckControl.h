#pragma once

#include "core/playlist/TDeckPair.h"
#include "core/playlist/TPlaylistNavigator.h"

#include <QString>

#include <cstdint>
#include <functional>

class AudioEngine;
class Clock;
class OperatorQuestions;
class THistory;
class TPlayerChannel;
class TSinglePlayer;
struct SYSTEM_IMAGE;

// Two decks as one programme: the deck events, the cross-fade with its chart, the transport
// commands, the player volume with its ramps and the master volume. It hands titles to the decks
// for the playlist navigation. Window thread only; the decks deliver their events here.
class TDeckControl final : public TDeckPair {
public:
    struct Services {
        TSinglePlayer& deck1;
        TSinglePlayer& deck2;
        TCurrentPlaylist& list;
        THistory& history;
        OperatorQuestions& questions;
        AudioEngine& audio;
        const Clock& clock;
        SYSTEM_IMAGE& system;
    };
    enum class TRamp { None, Mute, Silent, Normal };

    explicit TDeckControl(Services services);
    ~TDeckControl() override;

    TPlaylistNavigator& Navigator() { return navigator_; }
    TSinglePlayer& Deck(int index) const { return index == 0 ? io_.deck1 : io_.deck2; }

    bool FadeInProgress = false;
    uint32_t FadeChartStart = 0;
    uint32_t FadeChartDuration = 0;
    bool PausedAtLoad = false;
    int MuteStep = 5;
    bool ShuttingDown = false;
    bool PauseDown = false;  // the pause button

    // The fader in tenths of a second; both decks fade over it.
    void SetFadeTime(int tenths);
    int FadeTime() const { return fadeTime_; }
    // The player volume (0..100) of both decks; Normal returns to `normalVolume`.
    void SetVolume(int value, bool fromOperator);
    int Volume() const { return volume_; }
    int NormalVolume() const { return normalVolume_; }
    bool VolumeEnabled() const { return ramp_ != TRamp::Mute && ramp_ != TRamp::Silent; }
    void StartRamp(TRamp ramp);
    TRamp Ramp() const { return ramp_; }
    bool RampRunning() const { return rampRunning_; }
    void MuteTimerTick();
    // The fader chart's cross-hair in percent of the fade; ends the fade at 100.
    double FadeTimerTick();
    void SetMasterVolume(int value, bool busy);
    // The device volume, for the clock's follow-up.
    int MasterVolume() const;

    // Commands.
    void FadeToNext();
    void PlayButton();  // "Play"
    void PlaySelected();
    void PlayHard();
    void PrevButton();
    void NextButton();
    void PrevHard();
    void NextHard();
    void Pause(bool down);
    void Stop();
    void DeckPlay(int deck);
    // Message 1527: deck 0, 1 or -1.
    void LoadTitleMessage(int deck, TPlayerTitle* title);
    bool LoadIntoIdleDeck(TPlayerTitle* title);
    // A title from the database view, the wishlist or the history as the next title; the
    // playlist title it displaces comes next again. With start, cross-fade to it at once.
    bool LoadFromOtherList(TPlayerTitle* title, bool start);
    // After a list was filled to be played: the first row is played (a paused deck is stopped).
    void PlayFromFirstRow();

    // TDeckPair for the playlist navigation.
    TPlayerTitle* ReferenceTitle() override;
    TPlayerTitle* IdleDeckTitle() override;
    bool AnyDeckPlaying() override;
    bool AnyDeckPaused() override;
    bool IsFading() override { return FadeInProgress; }
    bool LoadTitle(int deck, TPlayerTitle* title) override;
    bool MayLoadTitle(TPlayerTitle* title) override;
    void FadeOrStart() override { FadeToNext(); }
    void ResumePausedDeck() override;
    void StopBothDecks() override { Stop(); }
    void UnloadIdleDeck() override;

    // What the window shows.
    std::function<void(int deck, TPlayerTitle* title)> OnShowTitle;  // null: empty deck
    std::function<void(int deck, double position, double length)> OnShowPosition;
    std::function<void(int deck, int level)> OnShowMeter;
    std::function<void(bool down)> OnPauseButton;
    std::function<void()> OnRepaint;  // grids follow the deck states
    std::function<void()> OnFadeStarted;
    std::function<void(int deck, const QString& fileName)>
        OnDeckTitleStored;                                    // "title_1"/"title_2"
    std::function<void(TPlayerTitle& title)> OnTitleStarted;  // cover, rating selectors
    // A temporary title left its deck and may be freed.
    std::function<void(TPlayerTitle* title)> OnReleaseTemporary;

    // The level meter rule: up at once, down by a fifth of the difference.
    static int MeterValue(int shown, int value);

private:
    int IndexOf(const TSinglePlayer& deck) const { return &deck == &io_.deck1 ? 0 : 1; }
    TSinglePlayer& Other(const TSinglePlayer& deck) const
    {
        return &deck == &io_.deck1 ? io_.deck2 : io_.deck1;
    }
    TSinglePlayer& IdleDeck() const;
    bool HasTitle(const TSinglePlayer& deck) const;
    bool Active(const TSinglePlayer& deck) const;
    void OnStateChange(TSinglePlayer& deck, int code);
    void OnTitleLoaded(TSinglePlayer& deck, TPlayerTitle* title);
    void OnPosition(TSinglePlayer& deck, TPlayerChannel& channel, double position, double length);
    bool LoadSelectedRow();
    void StartChart(uint32_t duration);
    void HardSwitch(bool deck2WasPaused, bool deck1WasPaused);
    void Repaint();
    uint32_t Now() const;

    Services io_;
    TPlaylistNavigator navigator_;
    int fadeTime_ = 30;
    int volume_ = 80;
    int normalVolume_ = 80;
    TRamp ramp_ = TRamp::None;
    bool rampRunning_ = false;
    int meters_[2] = {0, 0};
};
