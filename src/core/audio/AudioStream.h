#pragma once
// Threads: UI controls, decode thread fills, audio callback renders; events return via SPSC.

#include "AudioDecoder.h"
#include "PeakingEqualizer.h"
#include "SpscQueue.h"
#include "SpscRing.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class AudioDevice;
class Stretcher;

// One playable title: decoder, tempo/pitch/rate, equaliser, volume and slide, sync points,
// level and spectrum capture. Positions are seconds of the title, also under tempo change.
class AudioStream {
public:
    static constexpr int kRate = AudioDecoder::kEngineRate;
    static constexpr double kEndOfStream = -1;  // sync position meaning "at the end"
    static constexpr int kFftValues = 512;

    // A passed sync point, with the value given to SetSync and the position it was raised at.
    struct Event {
        int user = 0;
        double position = 0;
    };

    // UI thread. None when the input holds no playable audio.
    static std::unique_ptr<AudioStream> OpenFile(const QString& path);
    // The image must outlive the stream.
    static std::unique_ptr<AudioStream> OpenMemory(const QByteArray* image);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // ---- UI thread ----
    double Length() const { return length_; }
    // Joins the device's mix; the stream leaves it when destroyed.
    void AttachTo(AudioDevice* device);
    AudioDevice* Device() const { return device_; }
    // Called by a device that is being destroyed.
    void DeviceClosed() { device_ = nullptr; }

    void Play(bool restart);
    void Pause();
    void Stop();
    // Playing: neither paused, stopped, ended nor faded out.
    bool IsActive() const { return state_.load(std::memory_order_acquire) == kPlaying; }
    void SetPosition(double seconds);
    double Position() const;
    void SetVolume(float volume);  // 0..1
    float Volume() const { return volumeNow_.load(std::memory_order_relaxed); }
    // Slides the volume to silence in `ms`, then stops.
    void SlideToSilence(int ms);
    void SetTempo(float percent) { tempo_.store(percent, std::memory_order_relaxed); }
    // A new pitch or rate builds a new stretcher here; the audio thread takes it over.
    void SetPitch(float semitones);
    // 0 = the title's own rate.
    void SetRate(float hz);
    float Tempo() const { return tempo_.load(std::memory_order_relaxed); }
    float Pitch() const { return pitch_.load(std::memory_order_relaxed); }
    float Rate() const { return rate_.load(std::memory_order_relaxed); }
    PeakingEqualizer& Equalizer() { return equalizer_; }

    // At a position in seconds, or kEndOfStream. Answers a handle, 0 when no slot is free.
    uint32_t SetSync(double position, int user);
    void RemoveSync(uint32_t handle);
    std::optional<Event> NextEvent() { return events_.Pop(); }

    // Peak of the last rendered buffer: low word left, high word right, 0..32768 each.
    uint32_t Level() const { return level_.load(std::memory_order_relaxed); }
    // Magnitudes of a 1024-point FFT over the last played samples (mono, Hann window).
    std::array<float, kFftValues> Fft() const;

    // The decode thread has delivered the first audio (or found the end).
    bool AudioReady() const;
    // Offline rendering, on the thread that renders: waits until the decode thread is far
    // enough ahead (or at the end).
    void WaitReady();

    // ---- audio thread ----
    // Adds this stream's output to `mix`. Frames at most kMaxBlock.
    void RenderInto(float* mix, int frames);
    static constexpr int kMaxBlock = 4096;

private:
    enum State : int { kStopped, kPlaying, kPaused };
    struct SyncSlot {
        std::atomic<double> position{-2};  // -2 = free
        std::atomic<int> user{0};
        std::atomic<uint32_t> generation{0};
    };
    static constexpr int kSyncSlots = 8;

    AudioStream();
    bool Start();
    void DecodeLoop();
    // Audio thread: once the decode thread has answered seek `gen`, drops what came before.
    bool AdoptSeek(uint32_t gen);
    void ReplaceStretcher();
    void FreeRetiredStretchers();
    // Audio thread: takes over a pending stretcher, refilled with the input the old one held.
    void AdoptPendingStretcher();
    // Audio thread helpers.
    void ApplyCommands();
    int Produce(float* out, int frames);
    void RememberInput(const float* frames, size_t count);
    double CurrentPosition();
    void Capture(const float* out, int frames);
    void RaiseSyncs(double from, double to, bool ended);

    AudioDecoder decoder_;
    double length_ = 0;
    int sourceRate_ = kRate;
    SpscRing ring_;
    std::thread decodeThread_;
    std::atomic<bool> quit_{false};
    // The UI thread wakes the decode thread for a seek or the end (never the audio thread).
    std::mutex wakeLock_;
    std::condition_variable wake_;
    AudioDevice* device_ = nullptr;

    // Seeks: the UI thread raises seekGen_; the decode thread answers with decodeGen_ after
    // noting the ring index where the new data begins.
    std::atomic<uint32_t> seekGen_{0};
    std::atomic<double> seekTarget_{0};
    std::atomic<uint32_t> decodeGen_{0};
    std::atomic<uint64_t> ackWriteIndex_{0};
    std::atomic<double> ackPosition_{0};
    std::atomic<uint32_t> eofGen_{~0u};
    std::atomic<bool> consumedAny_{false};
    // The decode thread hands the warmed stretcher to the audio thread through this flag.
    std::atomic<bool> stretchReady_{false};

    std::atomic<int> state_{kStopped};
    std::atomic<double> position_{0};
    std::atomic<uint32_t> consumedGen_{0};

    // Volume commands, applied in the order given (each carries its sequence number).
    uint64_t commandSeq_ = 0;  // UI thread
    std::atomic<float> volumeTarget_{1};
    std::atomic<uint64_t> volumeSeq_{0};
    std::atomic<int> slideMs_{0};
    std::atomic<uint64_t> slideSeq_{0};
    std::atomic<float> volumeNow_{1};

    std::atomic<float> tempo_{0};
    std::atomic<float> pitch_{0};
    std::atomic<float> rate_{0};

    std::array<SyncSlot, kSyncSlots> syncs_;
    SpscQueue<Event, 64> events_;

    std::atomic<uint32_t> level_{0};
    std::array<std::atomic<float>, 1024> history_{};
    std::atomic<uint32_t> historyAt_{0};

    PeakingEqualizer equalizer_;

    // Stretchers travel UI -> audio thread through pendingStretch_ and back through
    // retiredStretch_; the UI thread frees them.
    std::atomic<Stretcher*> pendingStretch_{nullptr};
    SpscQueue<Stretcher*, 8> retiredStretch_;

    // Audio thread only.
    Stretcher* stretch_ = nullptr;
    std::vector<float> inputHistory_;  // the last frames given to the stretcher
    size_t inputHistoryAt_ = 0;
    size_t inputHistoryFill_ = 0;
    std::vector<float> scratch_;
    std::vector<float> block_;
    bool stretchActive_ = false;
    bool stretchFlushed_ = false;
    double stretchRatio_ = 1;  // source frames per output frame
    double fed_ = 0;           // source frames taken from the ring since the last seek target
    double origin_ = 0;        // seconds of the last seek target
    float volume_ = 1;
    bool sliding_ = false;
    double slideStep_ = 0;
    uint64_t appliedVolumeSeq_ = 0, appliedSlideSeq_ = 0;
    double lastPosition_ = -1;
};
