#pragma once

#include "TPlayerChannel.h"
#include "core/base/TPlayerBase.h"
#include "core/titles/TPlayerTitle.h"

#include <QDateTime>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

class AudioEngine;
class Clock;
struct SYSTEM_IMAGE;

// What a player reports. The numbers are the state codes the decks have always used.
enum class TPlayerEvent : int {
    Stopped = 1,  // stopped or ended
    Started = 2,  // started from the beginning
    Paused = 3,
    Playing = 4,    // after Started, and on resume
    NextDue = 5,    // half the fade time into a fade-out, or the end of the title
    FadePoint = 6,  // the fade time before the end is reached
    Refused = 7,    // a start or resume the output device did not take: nothing sounds
};

// One player (deck 1, deck 2, jingle, monitor): a transport over its channel. It loads, plays,
// pauses, seeks, stops and fades a title, polls it every 50 ms, reports events and counts a play.
// Window thread only: the sync points the audio thread raises are handed over by DeliverEvents,
// in the order raised, and the poll delivers them first.
class TSinglePlayer final : public QObject, public TPlayerBase {
    Q_OBJECT
public:
    static constexpr int kPollMs = 50;

    struct Services {
        AudioEngine& engine;
        const Clock& clock;
        const SYSTEM_IMAGE& system;  // StatisticsTime, SaveStatistics
    };

    TSinglePlayer(Services services, int32_t device);
    ~TSinglePlayer() override;

    // Hands a title to the player (none unloads without an event).
    void SetTitle(const TTitleRef& title);
    void Play();
    void Pause(bool on);
    void Stop(bool notify);
    void FadeOut(int ms);
    void SetFadeTime(uint32_t ms);
    uint32_t FadeTime() const { return fadeTime_; }
    // Fade syncs are set and the near-end events fire (the decks); off for jingles and monitor.
    void SetAutoFade(bool on) { autoFade_ = on; }
    bool AutoFade() const { return autoFade_; }
    bool IsPlaying() const;
    bool IsPaused() const { return state_ == TState::Paused; }
    // Playing or paused.
    bool IsActive() const { return IsPlaying() || IsPaused(); }
    // The fade point of the title on the player was reached (and no start since).
    bool FadePointReached() const { return fadePointReached_; }
    void SetPosition(double seconds);
    void SeekMs(int64_t ms) { SetPosition(double(ms) * 0.001); }
    double Position() const { return channel_->Position(); }
    void SetVolume(int percent) { channel_->SetVolume(percent); }
    int Volume() const { return channel_->Volume(); }
    void SetTempo(float percent) { channel_->SetTempo(percent); }
    // The rate bar: a speed change relative to the file (1: as it is).
    void SetSpeed(double factor) { channel_->SetSpeed(factor); }
    void SetPitch(float semitones) { channel_->SetPitch(semitones); }
    void SetBandGain(int band, float dB) { channel_->SetBandGain(band, dB); }

    TPlayerTitle* Title() const { return title_.Get(); }
    bool HasTitle() const { return Title() != nullptr; }
    TPlayerChannel& Channel() const { return *channel_; }
    int32_t Device() const { return device_; }
    // The next load opens on this device.
    void SetDevice(int32_t device) { device_ = device; }

    // The 50 ms timer's handler; runs only while TimerRunning.
    void Poll();
    bool TimerRunning() const { return state_ == TState::Playing; }
    // Sync points raised since the last call, handled in the order raised.
    void DeliverEvents();

signals:
    // Every poll while a title is loaded: position and length in seconds.
    void PositionChanged(double position, double length);
    // A title was handed to the player (never for none).
    void TitleLoaded(TPlayerTitle* title);
    void StateChanged(TPlayerEvent event);
    // Just before every start and resume: the listener sets volume and sound.
    void BeforePlay();
    // A play was counted; the database records it.
    void PlayCounted(TPlayerTitle* title);
    // A play ended (stop, end, another title) after it sounded for the statistics share of its
    // length, pauses left out; also when statistics are off. For the play log.
    void PlayHeard(TPlayerTitle* title, const QDateTime& start, qint64 heardMs);

private:
    // Where the transport stands. Idle: loaded, not started since; Stopped: by Stop.
    enum class TState { Idle, Playing, Paused, Ended, Stopped };
    // Where the near-end fade stands, for the one NextDue of a title.
    enum class TFade { None, Running, NextSignalled };

    void Fire(TPlayerEvent event);
    bool TitleFileExists() const;
    std::optional<uint32_t> FadeSyncs() const;
    void FadePointSync();
    void HalfFadeSync();
    void HandleEnd(bool fromSync);
    void CountPlayIfDue(TPlayerTitle& title);
    uint32_t Tick() const;
    void BeginHearing();
    void EndHearing();

    // The play being heard: from its start, the time it sounded so far.
    struct THearing {
        TTitleRef title;
        QDateTime start;
        int64_t heardMs = 0;
        int64_t soundingSince = -1;  // -1 while paused
    };
    std::optional<THearing> hearing_;

    const Clock& clock_;
    const SYSTEM_IMAGE& system_;
    std::unique_ptr<TPlayerChannel> channel_;
    TTitleRef title_;
    int32_t device_ = -1;
    TState state_ = TState::Idle;
    TFade fade_ = TFade::None;
    bool fadePointReached_ = false;
    bool autoFade_ = true;
    uint32_t fadeStartTick_ = 0;  // 0: no fade-out started by FadeOut
    uint32_t fadeTime_ = 2000;
};
