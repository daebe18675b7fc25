#pragma once

#include "TPlayerChannel.h"
#include "core/base/TPlayerBase.h"
#include "core/titles/TPlayerTitle.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AudioEngine;
class Clock;
struct SYSTEM_IMAGE;

// One player (deck 1, deck 2, jingle, monitor): loads, plays, pauses, seeks, stops and fades a
// title, polls it every 50 ms, fires state codes and counts a play. Window thread only: the sync
// points the audio thread raises are handed over by DeliverEvents, in the order raised, and the
// poll delivers them first.
class TSinglePlayer final : public TPlayerBase {
public:
    // State codes of OnStateChange.
    enum : int {
        kStopped = 1,
        kStarted = 2,
        kPaused = 3,
        kPlaying = 4,
        kNextDue = 5,
        kFadePoint = 6
    };
    static constexpr int kPollMs = 50;

    struct Services {
        AudioEngine& engine;
        const Clock& clock;
        const SYSTEM_IMAGE& system;  // StatisticsTime, SaveStatistics, SoundDevice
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
    bool IsPlaying() const;
    void SetPosition(double seconds);
    void SeekMs(int64_t ms) { SetPosition(double(ms) * 0.001); }
    double Position() const;
    void SetVolume(int percent);
    int Volume() const;
    void SetTempo(float percent);
    void SetRate(float hz);
    void SetPitch(float semitones);
    void SetBandGain(int band, float dB);

    // The 50 ms timer's handler; runs only while TimerRunning.
    void Poll();
    bool TimerRunning() const { return timerRunning_; }
    // Sync points raised since the last call, handled in the order raised.
    void DeliverEvents();

    int32_t Device = -1;
    std::unique_ptr<TPlayerChannel> Channel;
    TTitleRef Title;
    bool Paused = false;
    bool AutoFade = true;
    uint32_t FadeStartTick = 0;
    uint32_t FadeTime = 2000;

    std::function<void(TSinglePlayer&, TPlayerChannel&, double position, double length)> OnPosition;
    std::function<void(TSinglePlayer&, TPlayerTitle*)> OnTitleLoaded;
    std::function<void(TSinglePlayer&, int code)> OnStateChange;
    std::function<void(TSinglePlayer&)> OnBeforePlay;
    // A play was counted; the database records it.
    std::function<void(TPlayerTitle&)> OnCountPlay;
    // A play ended (stop, end, another title) after it sounded for the statistics share of its
    // length, pauses left out; also when statistics are off. For the play log.
    std::function<void(TPlayerTitle&, const QDateTime& start, int64_t heardMs)> OnPlayHeard;

    bool StoppedByUser = false;
    bool NextSignalled = false;
    bool FadeRunning = false;
    bool FadePointReached = false;
    bool Ended = false;

private:
    void Fire(int code);
    bool TitleFileExists() const;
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
    bool timerRunning_ = false;
};
