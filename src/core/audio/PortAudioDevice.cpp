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
    std::unique_ptr<PortAudioDevice> device(new PortAudioDevice(name));
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
    if (!info || info->maxOutputChannels < 2) return nullptr;
    PaStreamParameters out{};
    out.device = index;
    out.channelCount = 2;
    out.sampleFormat = paFloat32;
    // Music for an audience wants no gaps more than quick reactions: a tenth of a second of
    // buffer rides out a busy machine (PortAudio's own "high" latency was seen to drop out).
    out.suggestedLatency = std::max(info->defaultHighOutputLatency, 0.1);
    PaStream* stream = nullptr;
    PaError error = Pa_OpenStream(&stream, nullptr, &out, AudioStream::kRate, 512, paNoFlag,
                                  &MixCallback, device.get());
    if (error == paNoError) {
        device->stream_ = stream;
        error = Pa_StartStream(stream);
    }
    if (error != paNoError) {
        qCWarning(lcAudio) << "Ausgabegerät" << name
                           << "lässt sich nicht öffnen:" << Pa_GetErrorText(error);
        return nullptr;
    }
    return device;
}

PortAudioDevice::~PortAudioDevice()
{
    if (!stream_) return;
    Pa_StopStream(stream_);
    Pa_CloseStream(stream_);
}

bool PortAudioDevice::Running() const
{
    return stream_ && Pa_IsStreamActive(stream_) == 1;
}
