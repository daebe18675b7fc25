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
struct SYSTEM_IMAGE;

// The one audio stream of a player: a title opened with tempo, pitch, rate and the ten-band
// equaliser, started with the end and fade sync points. It knows nothing of its player: the
// player hands it the device and the fade time with each call. Window thread only; the stream
// it owns says how it meets the audio threads.
class TPlayerChannel final : public TPlayerBase {
public:
    enum SyncKind { kEndSync = 1, kFadeSync = 2, kHalfFadeSync = 3 };

    TPlayerChannel(AudioEngine& engine, const SYSTEM_IMAGE& system, const Clock& clock);
    ~TPlayerChannel() override;

    // Close, remember the title, open it on `device`; whether a stream exists.
    bool Open(const TTitleRef& title, int device);
    void Close();

    // Starts (restart) or resumes the stream with its end sync and, when `fadeMs` is given, its
    // fade syncs. False when the device refuses: the stream stays stopped.
    bool Play(bool restart, std::optional<uint32_t> fadeMs);
    void Pause();
    void Stop();
    // Slides the volume to silence in `ms`, then the stream stops.
    void FadeOut(int ms);
    bool IsPlaying() const;
    // Moves to `seconds`; plays on from there when `resume`.
    void SetPosition(double seconds, bool resume, std::optional<uint32_t> fadeMs);
    double Position() const;
    // The stream's length in seconds, 0 without a stream.
    double Length() const;
    // Where the title's sound ends when silence is skipped, otherwise `length`.
    double SoundLength(double length) const;
    void SetVolume(int percent);
    int Volume() const;
    void SetTempo(float percent);
    // A speed change relative to the file: 1 plays it as it is, whatever its sample rate.
    void SetSpeed(double factor);
    void SetPitch(float semitones);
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

    // The open stream, or null; for moving it to another device and for tests.
    AudioStream* Stream() const { return stream_.get(); }
    // The whole file is read into memory before its stream opens (the idle deck preloads).
    void SetUseRamCache(bool on) { useRamCache_ = on; }
    bool RamImageLoaded() const { return !ramImage_.isEmpty(); }
    // A deck's channel: measured titles play at the loudness target and skip their silence
    // when the options say so.
    void SetLevelling(bool on) { levelling_ = on; }

private:
    bool Load(int device);
    bool SkipsSilence(const TPlayerTitle& title) const;

    AudioEngine& engine_;
    const SYSTEM_IMAGE& system_;
    const Clock& clock_;
    QByteArray ramImage_;
    std::unique_ptr<AudioStream> stream_;
    TTitleRef title_;
    int device_ = -1;
    bool useRamCache_ = false;
    bool levelling_ = false;
    uint32_t endSync_ = 0;
    uint32_t fadeSync_ = 0;
    uint32_t halfFadeSync_ = 0;
};
