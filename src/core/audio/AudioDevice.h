#pragma once
// Threads: UI attaches streams and sets the gain, the audio thread mixes; via atomic slots. The
// audio thread counts frames and the output's end into atomics; any thread reads them.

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
    // The output ended on its own or with an error (a card pulled, the sound server gone): it
    // pulls no more frames until Reopen.
    bool Failed() const { return failed_.load(std::memory_order_acquire); }
    // Opens the output again with the same mixer: attached streams stay attached and go on
    // where they were held. False when it still cannot play.
    virtual bool Reopen() { return true; }

    // Frames the output pulled since it opened.
    uint64_t FramesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }
    // Frames of the stream's sound that went out since it was attached; 0 when not attached.
    uint64_t FramesSounded(const AudioStream* stream) const;
    // The engine's answer to "did this stream really reach a running device": attached here,
    // the output runs and has not failed, and some of the stream's sound went out.
    bool Reached(const AudioStream* stream) const
    {
        return Running() && !Failed() && FramesSounded(stream) > 0;
    }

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
    // Any thread: the output ended or errored; a reopen clears it.
    void MarkFailed(bool failed) { failed_.store(failed, std::memory_order_release); }

private:
    QString name_;
    std::array<std::atomic<AudioStream*>, kMaxStreams> streams_{};
    std::array<std::atomic<uint64_t>, kMaxStreams> sounded_{};
    std::atomic<uint64_t> framesMixed_{0};
    std::atomic<bool> failed_{false};
    std::atomic<int> mixing_{0};
    std::atomic<float> gain_{1};
    float mixedGain_ = -1;  // audio thread: the gain of the last mix; -1 before the first
};
