#pragma once
// Threads: its pacing thread mixes; the UI thread starts and stops it (see AudioDevice).

#include "AudioDevice.h"

#include <atomic>
#include <thread>

// A machine without a sound device: a thread pulls the mix at real-time pace and drops it.
class NullDevice final : public AudioDevice {
public:
    static constexpr int kBlockFrames = 512;

    NullDevice();
    ~NullDevice() override;
    bool Running() const override { return true; }

private:
    void Run();

    std::atomic<bool> quit_{false};
    std::thread thread_;
};
