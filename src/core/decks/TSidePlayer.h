#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class TPlayerChannel;
class TPlayerTitle;
class TSinglePlayer;
enum class TPlayerEvent : int;

// What the jingle player and the monitor share: a TSinglePlayer beside the decks with AutoFade
// off, a position bar with three seek states, an inverted volume bar (volume = 100 - position),
// Play/Pause/Stop and the raw level for two meters. Derived players add their own view fields and
// react to the player's events after this class did. Window thread only.
class TSidePlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartPosition = 15;  // volume bar at start: volume 85

    // What the panel shows of the bar, volume and pause button.
    struct TView {
        // Position bar: milliseconds of the loaded title; the played part is the selection.
        int positionMax = 100;
        int position = 0;
        int selectionEnd = 0;
        int tickFrequency = 10;
        int seekState = 0;  // 0 idle, 1 keyboard, 2 mouse
        // Volume bar, inverted: the thumb is the chosen volume, the selection start the effective.
        int volumePosition = kStartPosition;
        int selectionStart = kStartPosition;
        bool volumeEnabled = true;
        bool pauseDown = false;
        QString titleMarkup;  // the formatted title label
    };

    TSinglePlayer& Player() const { return player_; }
    // The shared part of the derived player's view.
    const TView& Bar() const { return bar_; }
    // The volume the player has now (0..100).
    int EffectiveVolume() const { return 100 - bar_.selectionStart; }

    void PlayButton();
    void PauseButton(bool down);
    void StopButton();
    void SetVolumePosition(int position);

    // Seeking with the position bar.
    void BarMouseDown();
    void BarMouseUp(int position);
    // A key on the bar: Left (-1), Right (+1), any other (0). Pass: the bar moves by its own
    // step; Handled: the bar shows View().position; Swallow: the key is dropped.
    enum class TKey { Pass, Handled, Swallow };
    TKey BarKeyDown(int arrow);
    void BarKeyUp(int arrow);
    // The bar moved by itself (its own step or the mouse): the view follows without seeking.
    void BarMoved(int position);

    // "Interpret:<IND x=\"60\"><B>%s</B><BR>Titel:<IND x=\"60\"><B>%s</B>", an empty or
    // "(null)" text shown as "--".
    static QString TitleMarkup(const QString& interpret, const QString& title);
    // The bar's maximum for a length: whole milliseconds, at least 1.
    static int PositionMaximum(double seconds);

signals:
    // The view changed.
    void ViewChanged();
    // The level of the meters as the channel gives it (low word left, high word right); 0 when
    // the meters drop.
    void LevelShown(quint32 level);

protected:
    // `bar` is the derived player's view; it is only read once the player has events.
    TSidePlayer(TSinglePlayer& player, TView& bar);
    ~TSidePlayer() override;

    // The player's events; derived players call these first.
    virtual void OnPosition(TPlayerChannel& channel, double position, double length);
    virtual void OnTitleLoaded(TPlayerTitle* title);
    virtual void OnStateChange(TPlayerEvent event);
    // The bar moved without playback (seeking): the time displays follow it.
    virtual void BarFollowed() {}
    // Whether the arrows move the bar also while the mouse holds it.
    virtual bool ArrowsMoveDraggedBar() const { return false; }

    // Stops, loads and starts the title (a valid one) with the pause button up.
    void StartTitle(TPlayerTitle& title);
    void Apply(int volume);
    void ResetBar();
    void ShowLevel(uint32_t level);
    void Changed();

    TSinglePlayer& player_;

private:
    TView& bar_;
};
