#pragma once
// Threads: PortAudio's callback thread mixes and marks the end of the output; the UI thread
// opens, reopens and closes (see AudioDevice).

#include "AudioDevice.h"

#include <atomic>
#include <memory>

// A sound card through PortAudio, stereo float at 44100 Hz, 512-frame buffers, mixed on
// PortAudio's thread raised to real-time priority where the system allows it.
class PortAudioDevice final : public AudioDevice {
public:
    // `index` is PortAudio's device index; none when the card refuses to open.
    static std::unique_ptr<PortAudioDevice> Open(int index, const QString& name);
    ~PortAudioDevice() override;
    bool Running() const override;
    bool Reopen() override;

private:
    PortAudioDevice(int index, const QString& name) : AudioDevice(name), index_(index) {}
    bool OpenStream();
    void CloseStream();
    static int Callback(const void*, void* output, unsigned long frames,
                        const struct PaStreamCallbackTimeInfo*, unsigned long, void* device);
    static void StreamFinished(void* device);
    // Logs once when the callback's thread did not get real-time priority.
    void ReportPriority() const;

    int index_;
    void* stream_ = nullptr;
    // Written once by the callback: whether its thread runs real-time (0 not asked yet, 1 yes,
    // -1 refused).
    std::atomic<int> realtime_{0};
    // Set while the UI thread stops the output itself: that end is no failure.
    std::atomic<bool> closing_{false};
};
