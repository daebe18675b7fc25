#include "TJinglePlayer.h"

#include "core/player/TSinglePlayer.h"
#include "core/titles/TPlayerTitle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

TJinglePlayer::TJinglePlayer(TSinglePlayer& player) : player_(player)
{
    player_.AutoFade = false;
    player_.OnPosition = [this](TSinglePlayer&, TPlayerChannel& channel, double position, double) {
        OnPosition(channel, position);
    };
    player_.OnTitleLoaded = [this](TSinglePlayer&, TPlayerTitle* title) { OnTitleLoaded(title); };
    player_.OnStateChange = [this](TSinglePlayer&, int code) { OnStateChange(code); };
    player_.OnBeforePlay = [this](TSinglePlayer&) { OnBeforePlay(); };
}

TJinglePlayer::~TJinglePlayer()
{
    player_.OnPosition = nullptr;
    player_.OnTitleLoaded = nullptr;
    player_.OnStateChange = nullptr;
    player_.OnBeforePlay = nullptr;
}

void TJinglePlayer::Changed()
{
    if (OnChanged) OnChanged();
}

void TJinglePlayer::ShowLevel(uint32_t level)
{
    if (OnShowLevel) OnShowLevel(level);
}

QString TJinglePlayer::TitleMarkup(const QString& interpret, const QString& title)
{
    const auto shown = [](const QString& text) {
        return text.isEmpty() || text.compare(QStringLiteral("(null)"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("--")
                   : text;
    };
    return QStringLiteral("Interpret:<IND x=\"60\"><B>%1</B><BR>Titel:<IND x=\"60\"><B>%2</B>")
        .arg(shown(interpret), shown(title));
}

int TJinglePlayer::PositionMaximum(double seconds)
{
    // Whole milliseconds; the guard keeps a float length such as 0.7 s from truncating to 699.
    const double ms = std::floor(seconds * 1000.0 + 1e-3);
    return std::max(1, int(std::clamp(ms, 0.0, 2147483647.0)));
}

int TJinglePlayer::FadeStep(int distance)
{
    return std::max(1, int(std::abs(distance) * 0.05));
}

bool TJinglePlayer::Plays(const TPlayerTitle* title) const
{
    return title && player_.Title.Get() == title && player_.IsPlaying();
}

// --- the player's notifications

void TJinglePlayer::OnPosition(TPlayerChannel& channel, double position)
{
    if (view_.seekState == 0) {
        view_.position = std::clamp(int(position * 1000.0), 0, view_.positionMax);
        view_.selectionEnd = view_.position;
        Changed();
    }
    ShowLevel(channel.Level());
}

void TJinglePlayer::OnTitleLoaded(TPlayerTitle* title)
{
    if (title && title->HasValidMarker()) {
        view_.positionMax = PositionMaximum(title->Length);
        view_.tickFrequency = view_.positionMax / 10;
    } else {
        view_.positionMax = 100;
        view_.tickFrequency = 10;
    }
    view_.position = 0;
    view_.selectionEnd = 0;
    Changed();
}

void TJinglePlayer::OnStateChange(int code)
{
    if (code != TSinglePlayer::kStopped) return;
    ShowLevel(0);
    player_.Stop(false);
    ResetBar();
}

void TJinglePlayer::OnBeforePlay()
{
    // The effective volume: a muted jingle player stays muted.
    player_.SetVolume(EffectiveVolume());
}

void TJinglePlayer::ResetBar()
{
    view_.position = 0;
    view_.selectionEnd = 0;
    Changed();
}

// --- commands

void TJinglePlayer::PlayJingle(TPlayerTitle* title)
{
    if (!title || !title->HasValidMarker()) return;
    player_.Stop(true);
    player_.SetTitle(title);
    player_.Play();
    view_.pauseDown = false;
    view_.titleMarkup = TitleMarkup(title->Interpret, title->Title);
    Changed();
}

void TJinglePlayer::PlayButton()
{
    if (view_.pauseDown) {
        view_.pauseDown = false;
        player_.Pause(false);
    } else {
        view_.pauseDown = false;
        player_.Play();
    }
    Changed();
}

void TJinglePlayer::PauseButton(bool down)
{
    if (down) {
        if (player_.IsPlaying()) player_.Pause(true);
        ShowLevel(0);
    } else if (player_.Paused) {
        player_.Pause(false);
    }
    view_.pauseDown = player_.Paused;
    Changed();
}

void TJinglePlayer::StopButton()
{
    player_.Stop(true);
    view_.pauseDown = false;
    ShowLevel(0);
    ResetBar();
}

void TJinglePlayer::SetVolumePosition(int position)
{
    if (!view_.volumeEnabled) return;
    view_.volumePosition = std::clamp(position, 0, 100);
    view_.selectionStart = view_.volumePosition;
    Apply(100 - view_.volumePosition);
    Changed();
}

void TJinglePlayer::Apply(int volume)
{
    view_.selectionStart = 100 - volume;
    player_.SetVolume(volume);
}

void TJinglePlayer::Mute()
{
    if (view_.muteTag != 1) return;
    step_ = FadeStep(100 - view_.volumePosition);
    view_.muteTag = 0;
    view_.muteTimerRunning = true;
    view_.volumeEnabled = false;
    Changed();
}

void TJinglePlayer::Loud()
{
    if (view_.muteTag == 1) return;
    step_ = FadeStep(view_.selectionStart - view_.volumePosition);
    view_.muteTag = 1;
    view_.muteTimerRunning = true;
    Changed();
}

void TJinglePlayer::MuteTimerTick()
{
    if (!view_.muteTimerRunning) return;
    const int chosen = 100 - view_.volumePosition;
    int current = EffectiveVolume();
    if (view_.muteTag == 0) {
        current -= step_;
        if (current <= 0) {
            current = 0;
            view_.muteTimerRunning = false;
        }
    } else {
        current += step_;
        if (current >= chosen) {
            current = chosen;
            view_.muteTimerRunning = false;
            view_.volumeEnabled = true;
        }
    }
    Apply(current);
    Changed();
}

// --- seeking

void TJinglePlayer::BarMouseDown()
{
    if (view_.seekState == 0) view_.seekState = 2;
}

void TJinglePlayer::BarMouseUp(int position)
{
    if (view_.seekState != 2) return;
    view_.position = std::clamp(position, 0, view_.positionMax);
    player_.SeekMs(view_.position);
    view_.seekState = 0;
    Changed();
}

TJinglePlayer::TKey TJinglePlayer::BarKeyDown(int arrow)
{
    if (view_.seekState == 0) {
        if (arrow == 0) return TKey::Swallow;
        view_.seekState = 1;
        return TKey::Pass;
    }
    if (view_.seekState == 1 && arrow != 0) {
        view_.position = std::clamp(view_.position + arrow * 1000, 0, view_.positionMax);
        Changed();
        return TKey::Handled;
    }
    return TKey::Pass;
}

void TJinglePlayer::BarKeyUp(int arrow)
{
    if (view_.seekState != 1 || arrow == 0) return;
    player_.SeekMs(view_.position);
    view_.seekState = 0;
    Changed();
}

void TJinglePlayer::BarMoved(int position)
{
    if (view_.seekState == 0) return;
    view_.position = std::clamp(position, 0, view_.positionMax);
}
