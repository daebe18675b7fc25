/*
 * Keeps output devices keyed by a device number and owns every open AudioDevice in `open_`. The
 * Mode chooses the kind: Offline devices driven by a ManualClock, Null devices, or PortAudio
 * outputs in System mode. In System mode, device -1 is the system default, and 0, 1, … index
 * `outputs_`, the PortAudio devices with at least two output channels. In other modes, names come
 * from `listed_`. Init opens a device and replaces any open one; Free closes it.
 */
#include "AudioEngine.h"

#include "LibraryChatter.h"
#include "NullDevice.h"
#include "OfflineDevice.h"
#include "PortAudioDevice.h"
#include "core/base/Logging.h"

#include <portaudio.h>

const QString AudioEngine::kDefaultDeviceName = QStringLiteral("Standard Ausgabegerät");

AudioEngine::AudioEngine(Mode mode, ManualClock* clock) : mode_(mode), clock_(clock)
{
    // ALSA's and JACK's probing messages go to the log, not to the terminal.
    LibraryChatter::Route();
    // PortAudio starts only in System mode. A failure leaves `outputs_` empty and still allows
    // device -1, which then plays into a NullDevice.
    if (mode_ != Mode::System) return;
    const PaError error = Pa_Initialize();
    portAudio_ = error == paNoError;
    if (!portAudio_) {
        qCWarning(lcAudio) << "PortAudio startet nicht:" << Pa_GetErrorText(error);
        return;
    }
    for (int i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info && info->maxOutputChannels >= 2) outputs_.push_back(i);
    }
}

AudioEngine::~AudioEngine()
{
    // Devices close while PortAudio is still initialised; Pa_Terminate comes last.
    open_.clear();
    if (portAudio_) Pa_Terminate();
}

std::optional<QString> AudioEngine::DeviceName(int device) const
{
    if (device == -1) return kDefaultDeviceName;
    if (mode_ != Mode::System) {
        if (device < 0 || device >= listed_.size()) return std::nullopt;
        return listed_[device];
    }
    if (device < 0 || size_t(device) >= outputs_.size()) return std::nullopt;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(outputs_[size_t(device)]);
    // A device in range whose info is missing yields an empty name, not nullopt.
    return info ? QString::fromUtf8(info->name) : QString();
}

QStringList AudioEngine::DeviceNames() const
{
    QStringList names;
    // Runs from -1 until the first nullopt, so entry 0 is the default output and entry i+1 belongs
    // to device i.
    for (int device = -1;; ++device) {
        const auto name = DeviceName(device);
        if (!name) break;
        names << *name;
    }
    return names;
}

// Translates PortAudio's default output into a position in `outputs_`; nullopt when it is not
// listed or PortAudio is not running.
std::optional<int> AudioEngine::DefaultListed() const
{
    if (!portAudio_) return std::nullopt;
    const PaDeviceIndex index = Pa_GetDefaultOutputDevice();
    for (size_t i = 0; i < outputs_.size(); ++i)
        if (outputs_[i] == index) return int(i);
    return std::nullopt;
}

bool AudioEngine::Reopen(int device)
{
    AudioDevice* open = Device(device);
    return open ? open->Reopen() : Init(device);
}

bool AudioEngine::Init(int device)
{
    // Closes the old device first, so a failed open leaves this number with no device.
    open_.erase(device);
    if (device == kNoDevice) return false;
    // A card the tests list as gone does not open.
    if (mode_ != Mode::System && !listed_.isEmpty() && device >= listed_.size()) return false;
    std::unique_ptr<AudioDevice> opened;
    switch (mode_) {
        case Mode::Offline:
            opened = std::make_unique<OfflineDevice>(clock_);
            break;
        case Mode::Null:
            opened = std::make_unique<NullDevice>();
            break;
        case Mode::System:
            if (device == -1) {
                const PaDeviceIndex index = portAudio_ ? Pa_GetDefaultOutputDevice() : paNoDevice;
                if (index != paNoDevice) opened = PortAudioDevice::Open(index, kDefaultDeviceName);
                // No sound card: play at real-time pace into nothing.
                if (!opened) opened = std::make_unique<NullDevice>();
            } else if (device >= 0 && size_t(device) < outputs_.size()) {
                opened = PortAudioDevice::Open(outputs_[size_t(device)], *DeviceName(device));
            }
            break;
    }
    if (!opened) return false;
    open_[device] = std::move(opened);
    return true;
}

void AudioEngine::Free(int device)
{
    open_.erase(device);
}

AudioDevice* AudioEngine::Device(int device) const
{
    const auto it = open_.find(device);
    return it == open_.end() ? nullptr : it->second.get();
}

OfflineDevice* AudioEngine::Offline(int device) const
{
    // The cast holds because Offline mode creates only OfflineDevice objects.
    return mode_ == Mode::Offline ? static_cast<OfflineDevice*>(Device(device)) : nullptr;
}

bool AudioEngine::SetVolume(int device, float volume)
{
    // Answers false when no device under this number is open, and changes nothing.
    AudioDevice* open = Device(device);
    if (!open) return false;
    open->SetVolume(volume);
    return true;
}

float AudioEngine::Volume(int device) const
{
    const AudioDevice* open = Device(device);
    return open ? open->Volume() : 0.0f;
}
