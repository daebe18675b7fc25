#pragma once
// Threads: PortAudio's callback thread mixes; the UI thread opens and closes (see AudioDevice).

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

private:
    explicit PortAudioDevice(const QString& name) : AudioDevice(name) {}
    static int Callback(const void*, void* output, unsigned long frames,
                        const struct PaStreamCallbackTimeInfo*, unsigned long, void* device);
    // Logs once when the callback's thread did not get real-time priority.
    void ReportPriority() const;

    void* stream_ = nullptr;
    // Written once by the callback: whether its thread runs real-time (0 not asked yet, 1 yes,
    // -1 refused).
    std::atomic<int> realtime_{0};
};
