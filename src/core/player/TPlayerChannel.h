#pragma once

#include "core/audio/AudioStream.h"
#include "core/base/TPlayerBase.h"
#include "core/titles/TPlayerTitle.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class AudioEngine;
class Clock;
class TSinglePlayer;
struct SYSTEM_IMAGE;

// The one audio stream of a player: a title opened with tempo, pitch, rate and the ten-band
// equaliser, started with the end and fade sync points. Window thread only; the stream it owns
// says how it meets the audio threads.
class TPlayerChannel final : public TPlayerBase {
public:
    enum SyncKind { kEndSync = 1, kFadeSync = 2, kHalfFadeSync = 3 };

    TPlayerChannel(TSinglePlayer* player, AudioEngine& engine, const SYSTEM_IMAGE& system,
                   const Clock& clock);
    ~TPlayerChannel() override;

    // Close, remember the title, Load; whether a stream exists.
    bool Open(const TTitleRef& title);
    bool Load();
    void Close();

    void Play(bool restart);
    void Pause();
    void Stop();
    // Slides the volume to silence in `ms`, then the stream stops.
    void FadeOut(int ms);
    bool IsPlaying() const;
    void SetPosition(double seconds);
    double Position() const;
    // The stream's length in seconds, 0 without a stream.
    double Length() const;
    // Where the title's sound ends when silence is skipped, otherwise `length`.
    double SoundLength(double length) const;
    void SetVolume(int percent);
    int Volume() const;
    void SetTempo(float percent);
    void SetRate(float hz);
    void SetPitch(float semitones);
    void SetupEqualizer();
    void SetBandGain(int band, float dB);
    float BandGain(int band) const;

    void RemoveSyncs();
    void RemoveFadeSyncs();
    // Fade point `fadeMs` before the end and half-fade half of it before, when the title is longer.
    void SetFadeSyncs(uint32_t fadeMs);
    // The next sync point raised by the audio thread, in the order raised.
    std::optional<AudioStream::Event> NextEvent();

    // Levels (low word left, high word right) and spectrum of what the stream plays.
    uint32_t Level() const;
    std::array<float, AudioStream::kFftValues> Fft() const;

    TWeakRef<TSinglePlayer> Player;
    QByteArray RamImage;
    std::unique_ptr<AudioStream> Stream;
    bool Equalizer = false;
    TTitleRef Title;
    bool UseRamCache = false;
    // A deck's channel: measured titles play at the loudness target and skip their silence
    // when the options say so.
    bool Levelling = false;
    uint32_t EndSync = 0;
    uint32_t FadeSync = 0;
    uint32_t HalfFadeSync = 0;

private:
    int PlayerDevice() const;
    bool SkipsSilence(const TPlayerTitle& title) const;

    AudioEngine& engine_;
    const SYSTEM_IMAGE& system_;
    const Clock& clock_;
};
