#include "PortAudioDevice.h"

#include "AudioStream.h"
#include "LibraryChatter.h"

#include <portaudio.h>

namespace {
int MixCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                PaStreamCallbackFlags, void* device)
{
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
    out.suggestedLatency = info->defaultLowOutputLatency;
    LibraryChatter quiet;
    PaStream* stream = nullptr;
    if (Pa_OpenStream(&stream, nullptr, &out, AudioStream::kRate, 512, paNoFlag, &MixCallback,
                      device.get()) != paNoError)
        return nullptr;
    device->stream_ = stream;
    if (Pa_StartStream(stream) != paNoError) return nullptr;
    return device;
}

PortAudioDevice::~PortAudioDevice()
{
    if (!stream_) return;
    LibraryChatter quiet;
    Pa_StopStream(stream_);
    Pa_CloseStream(stream_);
}

bool PortAudioDevice::Running() const
{
    return stream_ && Pa_IsStreamActive(stream_) == 1;
}
