#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class TPlayerChannel;
class TPlayerTitle;
class TSinglePlayer;

// The jingle player's rules: a third TSinglePlayer on the main device, without the decks'
// end-of-title and fade-point handling, with its own inverted volume (JpVolume: volume = 100 -
// position), a soft mute (JpMute/JpLoud in about 20 ticks of 50 ms), a position bar with three
// seek states, Play/Pause/Stop and the raw level for its two meters. It decides; the panel shows
// View() and forwards the operator. Window thread only.
class TJinglePlayer {
public:
    static constexpr int kStartPosition = 15;  // JpVolume at start: volume 85
    static constexpr int kMuteTickMs = 50;

    // What the panel shows.
    struct TView {
        // JpPosition: milliseconds of the loaded jingle; the played part is the selection.
        int positionMax = 100;
        int position = 0;
        int selectionEnd = 0;
        int tickFrequency = 10;
        int seekState = 0;  // 0 idle, 1 keyboard, 2 mouse
        // JpVolume, inverted: the thumb is the chosen volume, the selection start the effective.
        int volumePosition = kStartPosition;
        int selectionStart = kStartPosition;
        bool volumeEnabled = true;
        // JingleMuteTimer: running, and its tag (1 loud or fading in, 0 muted or fading out).
        bool muteTimerRunning = false;
        int muteTag = 1;
        bool pauseDown = false;
        QString titleMarkup;  // the formatted title label
    };

    explicit TJinglePlayer(TSinglePlayer& player);
    ~TJinglePlayer();
    TJinglePlayer(const TJinglePlayer&) = delete;
    TJinglePlayer& operator=(const TJinglePlayer&) = delete;

    const TView& View() const { return view_; }
    TSinglePlayer& Player() const { return player_; }
    // Whether this title is the one that plays now (its card is drawn marked).
    bool Plays(const TPlayerTitle* title) const;
    // The volume the player has now (0..100).
    int EffectiveVolume() const { return 100 - view_.selectionStart; }

    // Stops, loads and starts the title; none does nothing.
    void PlayJingle(TPlayerTitle* title);
    void PlayButton();                     // JpPlay
    void PauseButton(bool down);           // JpPause
    void StopButton();                     // JpStop
    void SetVolumePosition(int position);  // JpVolume moved
    void Mute();                           // JpMute
    void Loud();                           // JpLoud
    // JingleMuteTimer's tick.
    void MuteTimerTick();

    // Seeking with JpPosition.
    void BarMouseDown();
    void BarMouseUp(int position);
    // A key on the bar: Left (-1), Right (+1), any other (0). Pass: the bar moves by its own
    // step; Handled: the bar shows View().position; Swallow: the key is dropped.
    enum class TKey { Pass, Handled, Swallow };
    TKey BarKeyDown(int arrow);
    void BarKeyUp(int arrow);
    // The bar moved by itself (its own step): the view follows without seeking.
    void BarMoved(int position);

    // "Interpret:<IND x=\"60\"><B>%s</B><BR>Titel:<IND x=\"60\"><B>%s</B>", an empty or
    // "(null)" text shown as "--".
    static QString TitleMarkup(const QString& interpret, const QString& title);
    // The bar's maximum for a length: whole milliseconds, at least 1.
    static int PositionMaximum(double seconds);
    // The step of a soft mute or fade-in: a twentieth of the distance, at least 1.
    static int FadeStep(int distance);

    // The view changed.
    std::function<void()> OnChanged;
    // The level of the meters as the channel gives it (low word left, high word right); 0 when
    // the meters drop.
    std::function<void(uint32_t level)> OnShowLevel;

private:
    void OnPosition(TPlayerChannel& channel, double position);
    void OnTitleLoaded(TPlayerTitle* title);
    void OnStateChange(int code);
    void OnBeforePlay();
    void Apply(int volume);
    void ResetBar();
    void ShowLevel(uint32_t level);
    void Changed();

    TSinglePlayer& player_;
    TView view_;
    int step_ = 1;  // of the running soft mute or fade-in
};
