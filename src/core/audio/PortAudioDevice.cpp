#include "PortAudioDevice.h"

#include "AudioStream.h"
#include "LibraryChatter.h"
#include "ThreadPriority.h"
#include "core/base/Logging.h"

#include <portaudio.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
// How long the opening waits for the first callback to say whether it runs real-time.
constexpr auto kPriorityWait = std::chrono::milliseconds(500);
}  // namespace

int PortAudioDevice::Callback(const void*, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* device)
{
    auto* self = static_cast<PortAudioDevice*>(device);
    LibraryChatter::MarkAudioThread();
    if (self->realtime_.load(std::memory_order_relaxed) == 0) {
        // Once, on PortAudio's own thread: a busy machine must not take the processor from it.
        self->realtime_.store(ThreadPriority::RaiseToRealtime() ? 1 : -1,
                              std::memory_order_release);
    }
    self->Mix(static_cast<float*>(output), int(frames));
    return paContinue;
}

void PortAudioDevice::ReportPriority() const
{
    const auto until = std::chrono::steady_clock::now() + kPriorityWait;
    while (realtime_.load(std::memory_order_acquire) == 0 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (realtime_.load(std::memory_order_acquire) < 0)
        ThreadPriority::Refusals().Report(ThreadPriority::Kind::Output);
}

std::unique_ptr<PortAudioDevice> PortAudioDevice::Open(int index, const QString& name)
{
    std::unique_ptr<PortAudioDevice> device(new PortAudioDevice(index, name));
    if (!device->OpenStream()) return nullptr;
    device->ReportPriority();
    return device;
}

bool PortAudioDevice::OpenStream()
{
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index_);
    if (!info || info->maxOutputChannels < 2) return false;
    PaStreamParameters out{};
    out.device = index_;
    out.channelCount = 2;
    out.sampleFormat = paFloat32;
    // Music for an audience wants no gaps more than quick reactions: a tenth of a second of
    // buffer rides out a busy machine (PortAudio's own "high" latency was seen to drop out).
    out.suggestedLatency = std::max(info->defaultHighOutputLatency, 0.1);
    PaError error = paNoError;
    // Opened and started on a thread of its own at real-time priority (where allowed): the
    // threads the sound library makes for the stream (PortAudio's callback, the sound server
    // plugin's I/O loop) take its priority, so a busy machine starves none of them.
    std::thread([&] {
        ThreadPriority::RaiseToRealtime();
        PaStream* stream = nullptr;
        error = Pa_OpenStream(&stream, nullptr, &out, AudioStream::kRate, 512, paNoFlag,
                              &PortAudioDevice::Callback, this);
        if (error != paNoError) return;
        stream_ = stream;
        // A callback stream ends only by our stop or by the host's error (a card pulled, the
        // sound server gone): the second is a failure the watch reports.
        error = Pa_SetStreamFinishedCallback(stream, &PortAudioDevice::StreamFinished);
        if (error == paNoError) error = Pa_StartStream(stream);
    }).join();
    if (error != paNoError) {
        qCWarning(lcAudio) << "Ausgabegerät" << Name()
                           << "lässt sich nicht öffnen:" << Pa_GetErrorText(error);
        CloseStream();
        return false;
    }
    MarkFailed(false);
    return true;
}

void PortAudioDevice::StreamFinished(void* device)
{
    auto* self = static_cast<PortAudioDevice*>(device);
    if (!self->closing_.load()) self->MarkFailed(true);
}

void PortAudioDevice::CloseStream()
{
    if (!stream_) return;
    closing_.store(true);
    Pa_StopStream(stream_);
    Pa_CloseStream(stream_);
    stream_ = nullptr;
    closing_.store(false);
}

bool PortAudioDevice::Reopen()
{
    CloseStream();
    if (OpenStream()) return true;
    MarkFailed(true);
    return false;
}

PortAudioDevice::~PortAudioDevice()
{
    CloseStream();
}

bool PortAudioDevice::Running() const
{
    return stream_ && !Failed() && Pa_IsStreamActive(stream_) == 1;
}
