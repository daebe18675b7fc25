/*
 * Stands in for a sound card by mixing 512-frame blocks on its own thread at real-time pace and
 * discarding them. Destroying it stops and joins that thread.
 */
#include "NullDevice.h"

#include "AudioStream.h"
#include "LibraryChatter.h"

#include <chrono>
#include <vector>

NullDevice::NullDevice() : AudioDevice(QStringLiteral("Standard Ausgabegerät"))
{
    thread_ = std::thread([this] { Run(); });
}

NullDevice::~NullDevice()
{
    quit_.store(true);
    thread_.join();
}

void NullDevice::Run()
{
    using namespace std::chrono;
    LibraryChatter::MarkAudioThread();
    std::vector<float> block(size_t(kBlockFrames) * 2);
    const auto period = duration_cast<steady_clock::duration>(
        duration<double>(double(kBlockFrames) / AudioStream::kRate));
    auto next = steady_clock::now();
    while (!quit_.load(std::memory_order_relaxed)) {
        Mix(block.data(), kBlockFrames);
        next += period;
        // Sleeping until an absolute time keeps the average pace exact, however long Mix takes.
        std::this_thread::sleep_until(next);
    }
}
