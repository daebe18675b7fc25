#pragma once
// Threads: PortAudio's callback thread mixes and marks the end of the output; the UI thread
// opens, reopens and closes (see AudioDevice).

#include "AudioDevice.h"

#include <atomic>
#include <memory>

// A sound card through PortAudio, stereo float at 44100 Hz, 512-frame buffers.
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
    static void StreamFinished(void* device);

    int index_;
    void* stream_ = nullptr;
    // Set while the UI thread stops the output itself: that end is no failure.
    std::atomic<bool> closing_{false};
};
