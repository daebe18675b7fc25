/*
 * Drives one player's transport over its TPlayerChannel. The window-thread calls Play, Pause,
 * Stop, FadeOut and SetTitle change state_ and the channel, while Poll and DeliverEvents turn the
 * channel's sync points and its stopping into TPlayerEvent signals. fade_ moves from None to
 * Running to NextSignalled, so each title gets one NextDue, whether it comes from the half-fade
 * sync, from a FadeOut timed by the poll, or from the end. Two play counts run side by side:
 * CountPlayIfDue measures wall time since the title's StartTick, while hearing_ adds up only
 * sounding time and is reported when the play ends.
 */
#include "TSinglePlayer.h"

#include "core/base/Clock.h"
#include "core/settings/TIniImage.h"
#include "core/titles/PlayerTitleInfo.h"

#include <QFileInfo>

TSinglePlayer::TSinglePlayer(Services services, int32_t device)
    : TPlayerBase(TKind::SinglePlayer),
      clock_(services.clock),
      system_(services.system),
      channel_(std::make_unique<TPlayerChannel>(services.engine, services.system, services.clock)),
      device_(device)
{
}

TSinglePlayer::~TSinglePlayer()
{
    // Releases the channel, and the stream it owns, before title_ and hearing_ drop their title
    // references; by member order it would otherwise go after them.
    channel_.reset();
}

uint32_t TSinglePlayer::Tick() const
{
    return uint32_t(clock_.NowMs());
}

void TSinglePlayer::Fire(TPlayerEvent event)
{
    emit StateChanged(event);
}

bool TSinglePlayer::TitleFileExists() const
{
    const TPlayerTitle* title = Title();
    return title && QFileInfo(title->FileName).isFile();
}

std::optional<uint32_t> TSinglePlayer::FadeSyncs() const
{
    return autoFade_ ? std::optional<uint32_t>(fadeTime_) : std::nullopt;
}

void TSinglePlayer::SetTitle(const TTitleRef& title)
{
    // A play in progress is closed and reported for the old title before the channel switches;
    // state_ is left as it is.
    EndHearing();
    channel_->Open(title, device_);
    title_ = title;
    if (TPlayerTitle* loaded = title.Get()) {
        ReadAudioInfo(loaded);
        emit TitleLoaded(loaded);
    }
}

void TSinglePlayer::Play()
{
    if (!TitleFileExists()) return;
    if (state_ == TState::Paused) {
        Pause(false);
        return;
    }
    // A start plays the file at its own speed; the listener sets what the title plays with.
    channel_->SetSpeed(1.0);
    emit BeforePlay();
    fade_ = TFade::None;
    fadePointReached_ = false;
    fadeStartTick_ = 0;
    if (!channel_->Play(true, FadeSyncs())) {
        // Nothing sounds: no start is reported, so nothing is counted or taken off a list.
        Fire(TPlayerEvent::Refused);
        return;
    }
    state_ = TState::Playing;
    BeginHearing();
    Fire(TPlayerEvent::Started);
    Fire(TPlayerEvent::Playing);
}

void TSinglePlayer::Pause(bool on)
{
    // Only a change is acted on: resuming an Idle, Ended or Stopped player does nothing, since
    // IsPaused is false for all of them.
    if (on == IsPaused() || !TitleFileExists()) return;
    if (on) {
        state_ = TState::Paused;
        // The sounding stretch up to now goes into heardMs, so the pause itself is never counted
        // as heard.
        if (hearing_ && hearing_->soundingSince >= 0) {
            hearing_->heardMs += clock_.NowMs() - hearing_->soundingSince;
            hearing_->soundingSince = -1;
        }
        channel_->Pause();
        Fire(TPlayerEvent::Paused);
        return;
    }
    emit BeforePlay();
    if (!channel_->Play(false, FadeSyncs())) {
        Fire(TPlayerEvent::Refused);
        return;
    }
    state_ = TState::Playing;
    if (hearing_ && hearing_->soundingSince < 0) hearing_->soundingSince = clock_.NowMs();
    Fire(TPlayerEvent::Playing);
}

void TSinglePlayer::Stop(bool notify)
{
    EndHearing();
    // A fade cut short by Stop leaves nothing behind: no NextDue may come for it later.
    fade_ = TFade::None;
    fadePointReached_ = false;
    fadeStartTick_ = 0;
    // Fade state is cleared even when the player is already stopped; only the channel stop and the
    // event are skipped.
    if (state_ == TState::Stopped) return;
    state_ = TState::Stopped;
    channel_->Stop();
    if (notify) Fire(TPlayerEvent::Stopped);
}

void TSinglePlayer::FadeOut(int ms)
{
    // With the end and fade syncs gone, this fade's NextDue comes from Poll, and its end from Poll
    // seeing the channel stop, through HandleEnd(false).
    channel_->RemoveSyncs();
    const uint32_t now = Tick();
    // Poll fires NextDue once Tick passes this by half of fadeTime_, not of ms: with fadeTime_
    // 2000 and a start at tick 10000, it fires after 11000.
    fadeStartTick_ = now == 0 ? 1 : now;
    fade_ = TFade::Running;
    channel_->FadeOut(ms);
}

void TSinglePlayer::SetFadeTime(uint32_t ms)
{
    if (ms == fadeTime_) return;
    channel_->RemoveFadeSyncs();
    fadeTime_ = ms;
    channel_->SetFadeSyncs(ms);
}

bool TSinglePlayer::IsPlaying() const
{
    return channel_->IsPlaying();
}

void TSinglePlayer::SetPosition(double seconds)
{
    // A paused or stopped player moves without starting.
    channel_->SetPosition(seconds, state_ == TState::Playing, FadeSyncs());
}

void TSinglePlayer::DeliverEvents()
{
    // A listener may load another title into this player; the channel is asked afresh each time.
    while (const auto event = channel_->NextEvent()) {
        switch (event->user) {
            case TPlayerChannel::kFadeSync:
                FadePointSync();
                break;
            case TPlayerChannel::kHalfFadeSync:
                HalfFadeSync();
                break;
            case TPlayerChannel::kEndSync:
                HandleEnd(true);
                break;
            default:
                break;
        }
    }
}

void TSinglePlayer::FadePointSync()
{
    fadePointReached_ = true;
    fade_ = TFade::Running;
    // The flag is set even without autoFade_, so FadePointReached still reports it.
    if (autoFade_) Fire(TPlayerEvent::FadePoint);
}

void TSinglePlayer::HalfFadeSync()
{
    if (!autoFade_) {
        fade_ = TFade::None;
        return;
    }
    // Only a running fade signals, and only once, because the state then moves on to
    // NextSignalled.
    if (fade_ != TFade::Running) return;
    fade_ = TFade::NextSignalled;
    Fire(TPlayerEvent::NextDue);
}

void TSinglePlayer::HandleEnd(bool fromSync)
{
    // An end is handled once per play; a later end sync or poll finds Ended and does nothing.
    if (state_ == TState::Ended || state_ == TState::Stopped) return;
    const bool wasPlaying = state_ == TState::Playing;
    const bool fadeOpen = fade_ == TFade::Running && fadePointReached_;
    state_ = TState::Ended;
    EndHearing();
    // The next title is due once per title: at half the fade, or here at the end.
    const bool allowed = !fromSync || autoFade_;
    // A deck whose half-fade sync already fired NextDue now reports only Stopped. A jingle
    // (autoFade_ off) that ends by its sync reports no NextDue, but one found ended by the poll
    // does.
    if (allowed && fade_ != TFade::NextSignalled && (fadeOpen || wasPlaying))
        Fire(TPlayerEvent::NextDue);
    fade_ = TFade::None;
    fadePointReached_ = false;
    fadeStartTick_ = 0;
    Fire(TPlayerEvent::Stopped);
}

void TSinglePlayer::BeginHearing()
{
    EndHearing();
    hearing_ = THearing{title_, clock_.Now(), 0, clock_.NowMs()};
}

void TSinglePlayer::EndHearing()
{
    if (!hearing_) return;
    // hearing_ is cleared before any signal, so an EndHearing reached from a PlayHeard listener
    // does not report the same play twice.
    THearing hearing = std::move(*hearing_);
    hearing_.reset();
    if (hearing.soundingSince >= 0) hearing.heardMs += clock_.NowMs() - hearing.soundingSince;
    TPlayerTitle* title = hearing.title.Get();
    if (!title || title->Length <= 0) return;
    // For example, Length 200 s with StatisticsTime 50 needs more than 100000 ms of sound.
    const double needed = double(title->Length) * 1000.0 * double(system_.StatisticsTime) / 100.0;
    if (double(hearing.heardMs) > needed) emit PlayHeard(title, hearing.start, hearing.heardMs);
}

void TSinglePlayer::CountPlayIfDue(TPlayerTitle& title)
{
    const uint32_t now = Tick();
    // StartTick 0 means nothing is left to count; the count below sets it to 0, so a play counts
    // once. Unlike hearing_, pauses count here.
    if (title.StartTick == 0 || now <= title.StartTick || title.Length <= 0) return;
    // The share of the length, in milliseconds, that must have been heard.
    const double needed = double(title.Length) * 1000.0 * double(system_.StatisticsTime) / 100.0;
    // For example, Length 180 s with StatisticsTime 30 is counted once more than 54000 ms have
    // passed since StartTick.
    if (double(now - title.StartTick) <= needed) return;
    title.StartTick = 0;
    emit PlayCounted(&title);
}

void TSinglePlayer::Poll()
{
    DeliverEvents();
    // The delivered syncs may have ended the player; the rest runs only while it is still Playing.
    if (!TimerRunning()) return;
    if (TPlayerTitle* title = Title()) {
        CountPlayIfDue(*title);
        emit PositionChanged(channel_->Position(), channel_->SoundLength(double(title->Length)));
        // Catches an end that no sync reported, such as after FadeOut removed the syncs.
        if (!channel_->IsPlaying()) HandleEnd(false);
    } else {
        state_ = TState::Ended;
        fade_ = TFade::None;
        Fire(TPlayerEvent::Stopped);
    }
    // Only a fade begun by FadeOut has fadeStartTick_ set; the fade begun by the fade sync waits
    // for its half-fade sync instead.
    if (fade_ == TFade::Running && fadeStartTick_ != 0 &&
        double(Tick()) > double(fadeStartTick_) + fadeTime_ * 0.5) {
        fade_ = TFade::NextSignalled;
        Fire(TPlayerEvent::NextDue);
    }
}
