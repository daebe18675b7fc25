#pragma once
// Threads: PortAudio's callback thread mixes; the UI thread opens and closes (see AudioDevice).

#include "AudioDevice.h"

#include <memory>

// A sound card through PortAudio, stereo float at 44100 Hz, 512-frame buffers.
class PortAudioDevice final : public AudioDevice {
public:
    // `index` is PortAudio's device index; none when the card refuses to open.
    static std::unique_ptr<PortAudioDevice> Open(int index, const QString& name);
    ~PortAudioDevice() override;
    bool Running() const override;

private:
    explicit PortAudioDevice(const QString& name) : AudioDevice(name) {}

    void* stream_ = nullptr;
};
