/*
 * Routes the side player to the pre-listening sound card and drives its time texts from the
 * player's events. Each event handler updates the monitor's own time texts, then calls the base
 * class, which moves the bar and emits ViewChanged. The hand-overs stop the monitor before asking
 * the decks for its title.
 */
#include "TMonitor.h"

#include "TDeckControl.h"
#include "core/audio/AudioEngine.h"
#include "core/base/OperatorQuestions.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/TPlaylistNavigator.h"
#include "core/playlist/TWishlist.h"
#include "core/settings/TIniImage.h"
#include "core/titles/PlayerTitleInfo.h"
#include "core/titles/TPlayerTitle.h"

// The base gets view_ by reference. An empty interpret and title both render as "--" in the first
// label.
TMonitor::TMonitor(Services services) : TSidePlayer(services.player, view_), io_(services)
{
    view_.titleMarkup = TitleMarkup({}, {});
}

TMonitor::~TMonitor() = default;

QString TMonitor::TimeText(float seconds)
{
    return PlayTimeText(seconds);
}

bool TMonitor::DeviceAllowed() const
{
    return io_.system.PreDevice != -1 && io_.system.PreDevice != io_.system.SoundDevice;
}

void TMonitor::OpenPreDevice()
{
    // Opening a device again would cut off what plays on it.
    if (!io_.engine.Device(io_.system.PreDevice)) io_.engine.Init(io_.system.PreDevice);
}

void TMonitor::PreListen(TPlayerTitle* title)
{
    if (!DeviceAllowed()) {
        MessageRequest request;
        request.caption = QStringLiteral("Fehler");
        request.text = QStringLiteral(
            "Das Vorhören von Titeln kann nur verwendet werden wenn Sie dafür eine eigene "
            "Soundkarte verwenden!\n\n Die entsprechende Einstellung können Sie dann im "
            "Systembereich der Einstellungen vornehmen.");
        request.showButton2 = false;
        request.button1Text = QStringLiteral("Ok");
        request.picture = int(MessagePicture::Error);
        io_.questions.Ask(request);
        return;
    }
    // A null or unmarked title returns only after the device check, so the operator still hears
    // about a missing device first.
    if (!title || !title->HasValidMarker()) return;
    // Streams are made on the player's own device, so the main device never stops being the
    // decks' and nothing has to be switched back after a failure.
    player_.SetDevice(io_.system.PreDevice);
    OpenPreDevice();
    StartTitle(*title);
    emit BringForward();
}

void TMonitor::PreDeviceChanged()
{
    // Nothing happens when the player already uses the chosen device. Otherwise a playing title is
    // stopped before the device changes under it.
    if (io_.system.PreDevice == player_.Device()) return;
    player_.Stop(true);
    player_.SetDevice(io_.system.PreDevice);
    // The loaded title plays on the new device from the next start.
    if (AudioStream* stream = player_.Channel().Stream()) {
        // The device is opened only when it is a valid pre-listening device. The stream is
        // attached to whatever the engine holds under that number.
        if (DeviceAllowed()) OpenPreDevice();
        stream->AttachTo(io_.engine.Device(player_.Device()));
    }
}

// --- the player's events

void TMonitor::OnPosition(TPlayerChannel& channel, double position, double length)
{
    // While the bar is held, the times follow the bar through BarFollowed instead of playback.
    if (view_.seekState == 0) {
        view_.timeText = TimeText(float(position));
        view_.remainingText = TimeText(float(length) - float(position));
    }
    TSidePlayer::OnPosition(channel, position, length);
}

void TMonitor::OnTitleLoaded(TPlayerTitle* title)
{
    const bool valid = title && title->HasValidMarker();
    // An invalid title counts as length 0, so remaining and duration both show zero. At load,
    // duration equals remaining because nothing has played yet.
    length_ = valid ? title->Length : 0.0f;
    view_.timeText = ZeroTime();
    view_.remainingText = valid ? TimeText(length_) : ZeroTime();
    view_.durationText = view_.remainingText;
    if (valid) emit CoverShown(title);
    TSidePlayer::OnTitleLoaded(title);
}

void TMonitor::BarFollowed()
{
    // The bar holds milliseconds: 65300 gives 65.3 s for the time, and length_ less that for the
    // rest.
    ShowTimes(float(view_.position) * 0.001f);
}

void TMonitor::ShowTimes(float position)
{
    view_.timeText = TimeText(position);
    view_.remainingText = TimeText(length_ - position);
}

// --- hand-over

bool TMonitor::HandToDecks()
{
    // The monitor stops even when the decks refuse the title. The checks short-circuit in order,
    // so nothing is loaded while a cross-fade runs or after MayLoadTitle refuses.
    StopButton();
    TPlayerTitle* title = player_.Title();
    return !io_.decks.IsFading() && io_.decks.MayLoadTitle(title) &&
           io_.decks.LoadIntoIdleDeck(title);
}

void TMonitor::FadeInMonitor()
{
    if (!HandToDecks()) return;
    io_.decks.FadeToNext();
    io_.navigator.TitleDisplaced();
}

void TMonitor::PreloadMonitor()
{
    if (!HandToDecks()) return;
    io_.navigator.TitleDisplaced();
}

void TMonitor::MonitorToWishlist()
{
    if (TPlayerTitle* title = player_.Title(); title && title->HasValidMarker())
        io_.wishlist.AddToWishlist({title});
    // The wishlist comes forward even when no valid title was added.
    emit WishlistShown();
}
