#pragma once

#include "TSidePlayer.h"

#include <QString>

class AudioEngine;
class OperatorQuestions;
class TPlaylistNavigator;
class TDeckControl;
class TWishlist;
struct SYSTEM_IMAGE;

// Pre-listening on a second sound card: a side player on "PreDevice" with its time displays, the
// one entry point every pre-listen source calls, and the hand-over of its title to the decks or
// the wishlist. It decides; the panel shows View() and forwards the operator. Window thread only.
class TMonitor final : public TSidePlayer {
    Q_OBJECT
public:
    struct Services {
        TSinglePlayer& player;
        AudioEngine& engine;
        const SYSTEM_IMAGE& system;  // "PreDevice", "SoundDevice"
        OperatorQuestions& questions;
        TDeckControl& decks;
        TPlaylistNavigator& navigator;  // NextIndex
        TWishlist& wishlist;
    };

    // What the panel shows.
    struct TView : TSidePlayer::TView {
        QString timeText = ZeroTime();       // "Zeit:"
        QString remainingText = ZeroTime();  // "Rest:"
        QString durationText = ZeroTime();   // "Dauer:"
    };

    explicit TMonitor(Services services);
    ~TMonitor() override;

    const TView& View() const { return view_; }

    // A pre-listening device of its own is set: not -1 and not the main device.
    bool DeviceAllowed() const;
    // The one entry point of every source: plays the title on the pre-listening device. Without
    // a device of its own the operator is told and nothing changes; no valid title does nothing.
    void PreListen(TPlayerTitle* title);
    // "Überblenden": the monitor stops; when no cross-fade runs and the decks take the title, it
    // goes into the free deck and the cross-fade to it starts.
    void FadeInMonitor();
    // As FadeInMonitor without starting the cross-fade.
    void PreloadMonitor();
    // The monitor's title (when it holds one) joins the wishlist; the wishlist comes forward.
    void MonitorToWishlist();
    // The options changed "PreDevice": the monitor stops and plays on the new device.
    void PreDeviceChanged();

    // "%02d:%02d.%01d" of minutes, seconds and tenths, each truncated; below 0 shows 0.
    static QString TimeText(float seconds);
    static QString ZeroTime() { return QStringLiteral("00:00.0"); }

signals:
    // The monitor panel comes forward (shown and activated).
    void BringForward();
    // The wishlist panel comes forward.
    void WishlistShown();
    // The cover to show: the title's, or the default cover for none.
    void CoverShown(TPlayerTitle* title);

protected:
    void OnPosition(TPlayerChannel& channel, double position, double length) override;
    void OnTitleLoaded(TPlayerTitle* title) override;
    void BarFollowed() override;
    bool ArrowsMoveDraggedBar() const override { return true; }

private:
    // Loads the monitor's title into the free deck after stopping the monitor; whether it went.
    bool HandToDecks();
    void ShowTimes(float position);
    // Opens the pre-listening device unless it is open already.
    void OpenPreDevice();

    Services io_;
    TView view_;
    float length_ = 0;  // of the loaded title, seconds
};
