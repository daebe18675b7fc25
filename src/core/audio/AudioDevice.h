#pragma once
// Threads: UI attaches streams and sets the gain, the audio thread mixes; via atomic slots.

#include <QString>

#include <array>
#include <atomic>
#include <vector>

class AudioStream;

// One output: a mixer of attached streams with a device gain ("master volume"), stereo 44100 Hz.
// A new gain ramps linearly across the next mixed buffer.
class AudioDevice {
public:
    static constexpr int kMaxStreams = 16;

    explicit AudioDevice(QString name);
    // Streams still attached are let go; they play nowhere until attached again.
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const QString& Name() const { return name_; }
    // Whether the device takes streams to play.
    virtual bool Running() const = 0;
    // Whether it mixes on its own, in step with the clock (not only when asked to render).
    virtual bool RendersOnItsOwn() const { return true; }

    // UI thread. Attach answers false when every slot is taken.
    bool Attach(AudioStream* stream);
    void Detach(AudioStream* stream);
    void SetVolume(float volume);
    float Volume() const { return gain_.load(std::memory_order_relaxed); }

    // Audio thread: writes `frames` mixed frames (interleaved stereo) to `out`. Answers how many
    // frames from the start carry a playing stream's sound; the rest is silence.
    int Mix(float* out, int frames);

protected:
    // Offline rendering: lets every attached stream's decoder catch up first.
    void WaitForStreams();

private:
    QString name_;
    std::array<std::atomic<AudioStream*>, kMaxStreams> streams_{};
    std::atomic<int> mixing_{0};
    std::atomic<float> gain_{1};
    float mixedGain_ = -1;  // audio thread: the gain of the last mix; -1 before the first
};
