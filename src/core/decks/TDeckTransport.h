#pragma once

#include <cstdint>
#include <functional>

class Clock;
class TCrossFade;
class TDeckPair;
class TPlaylistNavigator;
class TSinglePlayer;
class TTwinDecks;
class TVolumeRamps;
struct SYSTEM_IMAGE;

// The transport commands of the two decks: play, pause, stop, previous, next, the deck play
// buttons, seeking, and the cross-fade to the next title. The playlist navigation chooses the
// titles; it reaches the decks through the deck pair. Window thread only.
class TDeckTransport {
public:
    struct Services {
        TTwinDecks& decks;
        TCrossFade& fade;
        const TVolumeRamps& volume;
        TPlaylistNavigator& navigator;
        TDeckPair& pair;  // the decks as the navigation sees them
        const Clock& clock;
        const SYSTEM_IMAGE& system;  // FadePlayPrevNext, RemovePlayedTitlesFromPlaylist
    };

    explicit TDeckTransport(Services services) : io_(services) {}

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
    // Pause and Stop are ignored while a cross-fade runs, not queued.
    void Pause(bool down);
    void Stop();
    void DeckPlay(int deck);
    // A deck's position bar moved: only the active deck seeks, and only while the other one does
    // not play (not during a fade). False when the deck keeps its position.
    bool SeekDeck(int deck, int64_t ms);
    // The rule of SeekDeck, asked before the bar may move.
    bool MaySeek(int deck) const;
    // After a list was filled to be played: the first row is played (a paused deck is stopped).
    // An empty list changes nothing.
    void PlayFromFirstRow();
    void PlayRow(int row, bool startNow);
    void CtrlEnter();

    // A deck starts with the player volume.
    void StartDeck(TSinglePlayer& deck);
    // A deck reached its fade point: it fades out over the fader's time and the chart runs.
    void FadeOutAtFadePoint(TSinglePlayer& deck);
    // A title went into the idle deck; a deck paused then keeps the list where it is when the
    // paused deck gives way.
    void NoteLoad();
    // The navigation with the current "RemovePlayedTitlesFromPlaylist".
    TPlaylistNavigator& Navigation();

    // The pause button.
    bool PauseDown() const { return pauseDown_; }
    void ShowPauseButton(bool down);

    std::function<void(int deck)> OnMeterReset;
    // Stop ran: the meters and the spectrum are reset.
    std::function<void()> OnStopped;
    std::function<void(bool down)> OnPauseButton;
    std::function<void()> OnRepaint;
    std::function<void()> OnFadeStarted;

private:
    void StartChart(uint32_t duration);
    // Paused decks stop silently and the pause button goes up; returns which were paused.
    void StopPausedDecks(bool& deck1WasPaused, bool& deck2WasPaused);
    void HardSwitch(bool deck2WasPaused, bool deck1WasPaused);
    // The navigation's next or previous title into the idle deck; false when there is none.
    bool Step(bool forward);
    // "Nächster"/"Zurück": a cross-fade, or with FadePlayPrevNext off a switch at once.
    void StepButton(bool forward);
    void StepHard(bool forward);
    void Repaint();

    Services io_;
    bool pausedAtLoad_ = false;
    bool pauseDown_ = false;
};
