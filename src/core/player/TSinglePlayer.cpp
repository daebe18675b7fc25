#include "TSinglePlayer.h"

#include "core/base/Clock.h"
#include "core/settings/TIniImage.h"
#include "core/titles/PlayerTitleInfo.h"

#include <QFileInfo>

TSinglePlayer::TSinglePlayer(Services services, int32_t device)
    : TPlayerBase(TKind::SinglePlayer),
      Device(device),
      clock_(services.clock),
      system_(services.system)
{
    Channel =
        std::make_unique<TPlayerChannel>(this, services.engine, services.system, services.clock);
}

TSinglePlayer::~TSinglePlayer()
{
    Channel.reset();
}

uint32_t TSinglePlayer::Tick() const
{
    return uint32_t(clock_.NowMs());
}

void TSinglePlayer::Fire(int code)
{
    if (OnStateChange) OnStateChange(*this, code);
}

bool TSinglePlayer::TitleFileExists() const
{
    const TPlayerTitle* title = Title.Get();
    return title && QFileInfo(title->FileName).isFile();
}

void TSinglePlayer::SetTitle(const TTitleRef& title)
{
    EndHearing();
    if (Channel) Channel->Open(title);
    Title = title;
    TPlayerTitle* loaded = title.Get();
    if (loaded && OnTitleLoaded) {
        ReadAudioInfo(loaded);
        OnTitleLoaded(*this, loaded);
    }
}

void TSinglePlayer::Play()
{
    if (!Channel || !TitleFileExists()) return;
    StoppedByUser = false;
    if (Paused) {
        Pause(false);
    } else {
        if (OnBeforePlay) OnBeforePlay(*this);
        Channel->Play(true);
        timerRunning_ = true;
        BeginHearing();
        Fire(kStarted);
        Fire(kPlaying);
    }
    Ended = false;
}

void TSinglePlayer::Pause(bool on)
{
    if (!Channel || on == Paused || !TitleFileExists()) return;
    if (on) {
        timerRunning_ = false;
        if (hearing_ && hearing_->soundingSince >= 0) {
            hearing_->heardMs += clock_.NowMs() - hearing_->soundingSince;
            hearing_->soundingSince = -1;
        }
        Channel->Pause();
        Fire(kPaused);
    } else {
        if (OnBeforePlay) OnBeforePlay(*this);
        Channel->Play(false);
        timerRunning_ = true;
        if (hearing_ && hearing_->soundingSince < 0) hearing_->soundingSince = clock_.NowMs();
        Fire(kPlaying);
    }
    Paused = on;
}

void TSinglePlayer::Stop(bool notify)
{
    EndHearing();
    if (Channel && !StoppedByUser) {
        timerRunning_ = false;
        StoppedByUser = true;
        Channel->Stop();
        if (notify) Fire(kStopped);
    }
    Paused = false;
    // A fade cut short by Stop leaves nothing behind: no code 5 may fire for it later.
    FadeRunning = false;
    FadePointReached = false;
    FadeStartTick = 0;
    NextSignalled = false;
}

void TSinglePlayer::FadeOut(int ms)
{
    if (!Channel) return;
    Channel->RemoveSyncs();
    FadeStartTick = Tick();
    FadeRunning = true;
    Channel->FadeOut(ms);
}

void TSinglePlayer::SetFadeTime(uint32_t ms)
{
    if (!Channel || ms == FadeTime) return;
    Channel->RemoveFadeSyncs();
    FadeTime = ms;
    Channel->SetFadeSyncs(ms);
}

bool TSinglePlayer::IsPlaying() const
{
    return Channel && Channel->IsPlaying();
}

void TSinglePlayer::SetPosition(double seconds)
{
    if (Channel) Channel->SetPosition(seconds);
}

double TSinglePlayer::Position() const
{
    return Channel ? Channel->Position() : 0;
}

void TSinglePlayer::SetVolume(int percent)
{
    if (Channel) Channel->SetVolume(percent);
}

int TSinglePlayer::Volume() const
{
    return Channel ? Channel->Volume() : 0;
}

void TSinglePlayer::SetTempo(float percent)
{
    if (Channel) Channel->SetTempo(percent);
}

void TSinglePlayer::SetRate(float hz)
{
    if (Channel) Channel->SetRate(hz);
}

void TSinglePlayer::SetPitch(float semitones)
{
    if (Channel) Channel->SetPitch(semitones);
}

void TSinglePlayer::SetBandGain(int band, float dB)
{
    if (Channel) Channel->SetBandGain(band, dB);
}

void TSinglePlayer::DeliverEvents()
{
    // A handler may load another title into this player; the channel is asked afresh each time.
    while (Channel) {
        const auto event = Channel->NextEvent();
        if (!event) break;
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
    if (!OnStateChange) return;
    FadePointReached = true;
    FadeRunning = true;
    if (AutoFade) Fire(kFadePoint);
}

void TSinglePlayer::HalfFadeSync()
{
    if (!OnStateChange) return;
    if (!AutoFade) {
        FadeRunning = false;
        return;
    }
    if (!FadeRunning) return;
    NextSignalled = true;
    FadeRunning = false;
    Fire(kNextDue);
}

void TSinglePlayer::HandleEnd(bool fromSync)
{
    if (Ended) return;
    Ended = true;
    EndHearing();
    timerRunning_ = false;
    const bool allowed = !fromSync || AutoFade;
    if (allowed && !NextSignalled &&
        ((FadePointReached && FadeRunning) || (!StoppedByUser && !Paused)))
        Fire(kNextDue);
    FadeRunning = false;
    FadePointReached = false;
    if (fromSync)
        NextSignalled = false;
    else
        FadeStartTick = 0;
    if (!StoppedByUser) Fire(kStopped);
    NextSignalled = false;
}

void TSinglePlayer::BeginHearing()
{
    EndHearing();
    hearing_ = THearing{Title, clock_.Now(), 0, clock_.NowMs()};
}

void TSinglePlayer::EndHearing()
{
    if (!hearing_) return;
    THearing hearing = std::move(*hearing_);
    hearing_.reset();
    if (hearing.soundingSince >= 0) hearing.heardMs += clock_.NowMs() - hearing.soundingSince;
    TPlayerTitle* title = hearing.title.Get();
    if (!title || !OnPlayHeard || title->Length <= 0) return;
    const double needed = double(title->Length) * 1000.0 * double(system_.StatisticsTime) / 100.0;
    if (double(hearing.heardMs) > needed) OnPlayHeard(*title, hearing.start, hearing.heardMs);
}

void TSinglePlayer::CountPlayIfDue(TPlayerTitle& title)
{
    const uint32_t now = Tick();
    if (title.StartTick == 0 || now <= title.StartTick || title.Length <= 0) return;
    // The share of the length, in milliseconds, that must have been heard.
    const double needed = double(title.Length) * 1000.0 * double(system_.StatisticsTime) / 100.0;
    if (double(now - title.StartTick) <= needed) return;
    title.StartTick = 0;
    if (OnCountPlay) OnCountPlay(title);
}

void TSinglePlayer::Poll()
{
    DeliverEvents();
    if (!timerRunning_) return;
    TPlayerTitle* title = Title.Get();
    if (Channel && title) {
        const double position = Channel->Position();
        CountPlayIfDue(*title);
        if (OnPosition && Channel)
            OnPosition(*this, *Channel, position, Channel->SoundLength(double(title->Length)));
        if (Channel && !Channel->IsPlaying()) HandleEnd(false);
    } else {
        if (!StoppedByUser) Fire(kStopped);
        timerRunning_ = false;
    }
    if (FadeRunning && FadeStartTick != 0 &&
        double(Tick()) > double(FadeStartTick) + FadeTime * 0.5) {
        FadeRunning = false;
        NextSignalled = true;
        Fire(kNextDue);
    }
}
