#pragma once
// Threads: UI controls, decode thread fills, audio thread renders; they meet in the parts' atomics.

#include "AudioDecoder.h"
#include "DeclickGate.h"
#include "DecodeFeeder.h"
#include "LevelCapture.h"
#include "PeakingEqualizer.h"
#include "StreamVolume.h"
#include "StretchStage.h"
#include "SyncPoints.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AudioDevice;

// One playable title: decode feeder -> stretch stage (tempo, pitch, rate) -> equaliser -> volume
// and slide, with sync points and level/spectrum capture. Positions are seconds of the title,
// also under tempo change.
class AudioStream {
public:
    static constexpr int kRate = AudioDecoder::kEngineRate;
    static constexpr double kEndOfStream = SyncPoints::kEndOfStream;
    static constexpr int kFftValues = LevelCapture::kFftValues;

    using Event = SyncPoints::Event;

    // UI thread. None when the input holds no playable audio.
    static std::unique_ptr<AudioStream> OpenFile(const QString& path);
    // The image must outlive the stream.
    static std::unique_ptr<AudioStream> OpenMemory(const QByteArray* image);
    // A stream that goes while it is heard fades out first, as at Stop: on a device that mixes
    // on its own this waits for that (about one buffer, at most kGoingWaitMs).
    ~AudioStream();
    static constexpr int kGoingWaitMs = 60;
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // ---- UI thread ----
    double Length() const { return length_; }
    // Joins the device's mix; the stream leaves it when destroyed. False when the device refuses
    // the stream (or there is none): the stream then has no device.
    bool AttachTo(AudioDevice* device);
    AudioDevice* Device() const { return device_; }
    // Called by a device that is being destroyed: the stream has no device and stops, so its
    // player sees the end instead of a stream that plays nowhere.
    void DeviceClosed();

    // Pause, Stop and a seek fade what is heard out over 10 ms before the cut; a resume, and the
    // first sound after a seek, fade back in over 10 ms.
    void Play(bool restart);
    void Pause();
    void Stop();
    // Playing: neither paused, stopped, ended nor faded out.
    bool IsActive() const { return state_.load(std::memory_order_acquire) == kPlaying; }
    void SetPosition(double seconds);
    double Position() const;
    // 0..1; ramps across the next rendered buffer.
    void SetVolume(float volume) { volume_.Set(volume); }
    float Volume() const { return volume_.Now(); }
    // Slides the volume to silence in `ms`, then stops.
    void SlideToSilence(int ms) { volume_.SlideToSilence(ms); }
    void SetTempo(float percent) { tempo_.store(percent, std::memory_order_relaxed); }
    // A new pitch or rate factor builds a new stretcher here; the audio thread takes it over. The
    // value it already has changes nothing, so re-applying it cannot disturb the sound.
    void SetPitch(float semitones);
    // Speed and pitch together, against the title as recorded: 1 plays it as it is, whatever its
    // sample rate (every title is decoded to the device's rate); 1.02 plays it 2 % faster and
    // higher. A factor of 0 or less counts as 1.
    void SetRateFactor(double factor);
    float Tempo() const { return tempo_.load(std::memory_order_relaxed); }
    float Pitch() const { return pitch_.load(std::memory_order_relaxed); }
    double RateFactor() const { return rateFactor_.load(std::memory_order_relaxed); }
    PeakingEqualizer& Equalizer() { return equalizer_; }
    // A fixed linear gain before the equaliser and the volume (loudness levelling); set before
    // the stream plays.
    void SetGain(float linear) { gain_.store(linear, std::memory_order_relaxed); }
    float Gain() const { return gain_.load(std::memory_order_relaxed); }

    // At a position in seconds, or kEndOfStream. Answers a handle, 0 when no slot is free.
    uint32_t SetSync(double position, int user) { return syncs_.Set(position, user); }
    void RemoveSync(uint32_t handle) { syncs_.Remove(handle); }
    std::optional<Event> NextEvent() { return syncs_.NextEvent(); }

    // Peak of the last rendered buffer: low word left, high word right, 0..32768 each.
    uint32_t Level() const { return capture_.Level(); }
    // Magnitudes of a 1024-point FFT over the last played samples (mono, Hann window).
    std::array<float, kFftValues> Fft() const { return capture_.Fft(); }

    // The decode thread has delivered the first audio (or found the end).
    bool AudioReady() const { return feeder_.HasAudio(); }
    // Offline rendering, on the thread that renders: waits until the decode thread is far
    // enough ahead (or at the end).
    void WaitReady();

    // ---- audio thread ----
    // Adds this stream's output to `mix`. Frames at most kMaxBlock.
    // Answers how many frames from the buffer's start carry its sound (0 when it does not play).
    int RenderInto(float* mix, int frames);
    static constexpr int kMaxBlock = 4096;

private:
    enum State : int { kStopped, kPlaying, kPaused };

    AudioStream();
    bool Start();
    // Audio thread: once the decode thread has answered seek `gen`, drops what came before.
    bool AdoptSeek(uint32_t gen);
    double CurrentPosition() const;

    DecodeFeeder feeder_;
    double length_ = 0;
    std::unique_ptr<StretchStage> stretch_;  // made once the source rate is known
    PeakingEqualizer equalizer_;
    StreamVolume volume_;
    DeclickGate gate_;  // audio thread
    SyncPoints syncs_;
    LevelCapture capture_;
    AudioDevice* device_ = nullptr;  // UI thread

    std::atomic<int> state_{kStopped};
    std::atomic<double> position_{0};
    std::atomic<bool> consumedAny_{false};
    // Audio thread writes after every buffer: nothing of the title is heard any more.
    std::atomic<bool> quiet_{true};
    std::atomic<float> tempo_{0};
    std::atomic<float> pitch_{0};
    std::atomic<double> rateFactor_{1};
    std::atomic<float> gain_{1};

    // Audio thread only.
    std::vector<float> block_;
    double origin_ = 0;  // seconds of the last seek target
    double lastPosition_ = -1;
    bool heard_ = false;  // the last buffer played some of the title
};
