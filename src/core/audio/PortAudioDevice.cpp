#include "PortAudioDevice.h"

#include "AudioStream.h"
#include "LibraryChatter.h"
#include "core/base/Logging.h"

#include <portaudio.h>

#include <algorithm>

namespace {
int MixCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                PaStreamCallbackFlags, void* device)
{
    LibraryChatter::MarkAudioThread();
    static_cast<AudioDevice*>(device)->Mix(static_cast<float*>(output), int(frames));
    return paContinue;
}
}  // namespace

std::unique_ptr<PortAudioDevice> PortAudioDevice::Open(int index, const QString& name)
{
    std::unique_ptr<PortAudioDevice> device(new PortAudioDevice(index, name));
    if (!device->OpenStream()) return nullptr;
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
    PaStream* stream = nullptr;
    PaError error = Pa_OpenStream(&stream, nullptr, &out, AudioStream::kRate, 512, paNoFlag,
                                  &MixCallback, static_cast<AudioDevice*>(this));
    if (error == paNoError) {
        stream_ = stream;
        // A callback stream ends only by our stop or by the host's error (a card pulled, the
        // sound server gone): the second is a failure the watch reports.
        error = Pa_SetStreamFinishedCallback(stream, &PortAudioDevice::StreamFinished);
    }
    if (error == paNoError) error = Pa_StartStream(stream_);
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
    auto* self = static_cast<PortAudioDevice*>(static_cast<AudioDevice*>(device));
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
