/*
 * Wraps a TSinglePlayer for the side panels. The constructor routes the player's position, load,
 * state and before-play signals into virtual handlers that derived players extend. Each change to
 * the shared view ends in ViewChanged. The position bar works in milliseconds. While the mouse or
 * keyboard holds it, seekState keeps playback from moving it, and a seek is sent only when the
 * hold ends.
 */
#include "TSidePlayer.h"

#include "core/player/TSinglePlayer.h"
#include "core/titles/TPlayerTitle.h"

#include <algorithm>
#include <cmath>

TSidePlayer::TSidePlayer(TSinglePlayer& player, TView& bar) : player_(player), bar_(bar)
{
    player_.SetAutoFade(false);
    connect(&player_, &TSinglePlayer::PositionChanged, this,
            [this](double position, double length) {
                OnPosition(player_.Channel(), position, length);
            });
    connect(&player_, &TSinglePlayer::TitleLoaded, this,
            [this](TPlayerTitle* title) { OnTitleLoaded(title); });
    connect(&player_, &TSinglePlayer::StateChanged, this,
            [this](TPlayerEvent event) { OnStateChange(event); });
    // Every start and resume plays at the effective volume (a muted jingle player stays muted).
    connect(&player_, &TSinglePlayer::BeforePlay, this,
            [this] { player_.SetVolume(EffectiveVolume()); });
}

TSidePlayer::~TSidePlayer() = default;

void TSidePlayer::Changed()
{
    emit ViewChanged();
}

void TSidePlayer::ShowLevel(uint32_t level)
{
    emit LevelShown(level);
}

QString TSidePlayer::TitleMarkup(const QString& interpret, const QString& title)
{
    const auto shown = [](const QString& text) {
        // The comparison ignores case, so "(NULL)" also shows as "--".
        return text.isEmpty() || text.compare(QStringLiteral("(null)"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("--")
                   : text;
    };
    return QStringLiteral("Interpret:<IND x=\"60\"><B>%1</B><BR>Titel:<IND x=\"60\"><B>%2</B>")
        .arg(shown(interpret), shown(title));
}

int TSidePlayer::PositionMaximum(double seconds)
{
    // Whole milliseconds; the guard keeps a float length such as 0.7 s from truncating to 699.
    const double ms = std::floor(seconds * 1000.0 + 1e-3);
    // Clamping before the cast keeps a huge or negative length inside int. A length of 0 still
    // gives 1.
    return std::max(1, int(std::clamp(ms, 0.0, 2147483647.0)));
}

// --- the player's events

void TSidePlayer::OnPosition(TPlayerChannel& channel, double position, double)
{
    if (bar_.seekState == 0) {
        // While seekState is not 0, playback leaves the bar alone, but the meters keep updating.
        bar_.position = std::clamp(int(position * 1000.0), 0, bar_.positionMax);
        bar_.selectionEnd = bar_.position;
        Changed();
    }
    ShowLevel(channel.Level());
}

void TSidePlayer::OnTitleLoaded(TPlayerTitle* title)
{
    if (title && title->HasValidMarker()) {
        bar_.positionMax = PositionMaximum(title->Length);
        // For example, 180.5 s gives a maximum of 180500 and a tick every 18050 ms. An invalid
        // title gets a plain 0..100 bar.
        bar_.tickFrequency = bar_.positionMax / 10;
    } else {
        bar_.positionMax = 100;
        bar_.tickFrequency = 10;
    }
    bar_.position = 0;
    bar_.selectionEnd = 0;
    Changed();
}

void TSidePlayer::OnStateChange(TPlayerEvent event)
{
    if (event != TPlayerEvent::Stopped) return;
    ShowLevel(0);
    player_.Stop(false);
    ResetBar();
}

void TSidePlayer::ResetBar()
{
    bar_.position = 0;
    bar_.selectionEnd = 0;
    Changed();
}

// --- commands

void TSidePlayer::StartTitle(TPlayerTitle& title)
{
    player_.Stop(true);
    player_.SetTitle(&title);
    player_.Play();
    bar_.pauseDown = false;
    bar_.titleMarkup = TitleMarkup(title.Interpret, title.Title);
    Changed();
}

void TSidePlayer::PlayButton()
{
    // With the pause button down, Play resumes instead of starting anew.
    if (bar_.pauseDown) {
        bar_.pauseDown = false;
        player_.Pause(false);
    } else {
        player_.Play();
    }
    Changed();
}

void TSidePlayer::PauseButton(bool down)
{
    if (down) {
        if (player_.IsPlaying()) player_.Pause(true);
        ShowLevel(0);
    } else if (player_.IsPaused()) {
        player_.Pause(false);
    }
    // The button mirrors the player's state, so pressing pause on a stopped player leaves it up.
    bar_.pauseDown = player_.IsPaused();
    Changed();
}

void TSidePlayer::StopButton()
{
    player_.Stop(true);
    bar_.pauseDown = false;
    ShowLevel(0);
    ResetBar();
}

void TSidePlayer::SetVolumePosition(int position)
{
    if (!bar_.volumeEnabled) return;
    bar_.volumePosition = std::clamp(position, 0, 100);
    // Position 30 gives volume 70, and selectionStart 30, so EffectiveVolume reads 70 back. A
    // disabled volume bar ignores the call.
    Apply(100 - bar_.volumePosition);
    Changed();
}

void TSidePlayer::Apply(int volume)
{
    bar_.selectionStart = 100 - volume;
    player_.SetVolume(volume);
}

// --- seeking

void TSidePlayer::BarMouseDown()
{
    // A mouse press during keyboard seeking keeps state 1.
    if (bar_.seekState == 0) bar_.seekState = 2;
}

void TSidePlayer::BarMouseUp(int position)
{
    // Only a mouse hold ends here. The released position is clamped and sought, then playback
    // drives the bar again.
    if (bar_.seekState != 2) return;
    bar_.position = std::clamp(position, 0, bar_.positionMax);
    player_.SeekMs(bar_.position);
    bar_.seekState = 0;
    Changed();
}

TSidePlayer::TKey TSidePlayer::BarKeyDown(int arrow)
{
    if (bar_.seekState == 0) {
        // The first arrow enters keyboard seeking and lets the bar take its own step. Other keys
        // are dropped while idle.
        if (arrow == 0) return TKey::Swallow;
        bar_.seekState = 1;
        return TKey::Pass;
    }
    if (arrow != 0 && (bar_.seekState == 1 || ArrowsMoveDraggedBar())) {
        // Each further arrow moves 1000 ms, clamped to the title. In mouse state this happens only
        // for players that allow it.
        bar_.position = std::clamp(bar_.position + arrow * 1000, 0, bar_.positionMax);
        BarFollowed();
        Changed();
        return TKey::Handled;
    }
    return TKey::Pass;
}

void TSidePlayer::BarKeyUp(int arrow)
{
    // The seek happens when the arrow is released, at the position the bar has reached.
    if (bar_.seekState != 1 || arrow == 0) return;
    player_.SeekMs(bar_.position);
    bar_.seekState = 0;
    Changed();
}

void TSidePlayer::BarMoved(int position)
{
    // Moves while idle are ignored, because playback owns the bar then.
    if (bar_.seekState == 0) return;
    bar_.position = std::clamp(position, 0, bar_.positionMax);
    BarFollowed();
}
