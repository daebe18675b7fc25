#include "AudioDevice.h"

#include "AudioStream.h"

#include <algorithm>
#include <thread>

AudioDevice::AudioDevice(QString name) : name_(std::move(name)) {}

AudioDevice::~AudioDevice()
{
    for (auto& slot : streams_)
        if (AudioStream* stream = slot.exchange(nullptr)) stream->DeviceClosed();
}

bool AudioDevice::Attach(AudioStream* stream)
{
    // UI thread only, so a free slot stays free until taken here.
    for (size_t i = 0; i < streams_.size(); ++i) {
        if (streams_[i].load() != nullptr) continue;
        // The count starts before the stream is in the slot, so the mixer never adds to an old one.
        sounded_[i].store(0, std::memory_order_relaxed);
        streams_[i].store(stream);
        return true;
    }
    return false;
}

uint64_t AudioDevice::FramesSounded(const AudioStream* stream) const
{
    for (size_t i = 0; i < streams_.size(); ++i)
        if (stream && streams_[i].load() == stream) return sounded_[i].load();
    return 0;
}

void AudioDevice::Detach(AudioStream* stream)
{
    for (auto& slot : streams_) {
        AudioStream* expected = stream;
        slot.compare_exchange_strong(expected, nullptr);
    }
    // A mix that began before the slot was cleared may still hold the stream.
    while (mixing_.load() != 0) std::this_thread::yield();
}

void AudioDevice::SetVolume(float volume)
{
    gain_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

void AudioDevice::WaitForStreams()
{
    for (auto& slot : streams_)
        if (AudioStream* stream = slot.load()) stream->WaitReady();
}

int AudioDevice::Mix(float* out, int frames)
{
    mixing_.store(1);
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    int sounding = 0;
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, AudioStream::kMaxBlock);
        float* part = out + size_t(done) * 2;
        for (size_t i = 0; i < streams_.size(); ++i) {
            if (AudioStream* stream = streams_[i].load()) {
                const int produced = stream->RenderInto(part, n);
                if (produced > 0) {
                    sounding = std::max(sounding, done + produced);
                    sounded_[i].fetch_add(uint64_t(produced), std::memory_order_relaxed);
                }
            }
        }
        done += n;
    }
    framesMixed_.fetch_add(uint64_t(frames), std::memory_order_relaxed);
    const float gain = gain_.load(std::memory_order_relaxed);
    if (mixedGain_ >= 0 && gain != mixedGain_ && frames > 0) {
        // Across this buffer from the last gain to the new one, reaching it on the last frame.
        const double step = (double(gain) - mixedGain_) / frames;
        for (int i = 0; i < frames; ++i) {
            const auto g = float(mixedGain_ + step * (i + 1));
            out[i * 2] *= g;
            out[i * 2 + 1] *= g;
        }
    } else if (gain != 1) {
        for (int i = 0; i < frames * 2; ++i) out[i] *= gain;
    }
    mixedGain_ = gain;
    mixing_.store(0);
    return sounding;
}
