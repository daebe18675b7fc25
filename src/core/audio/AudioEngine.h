#pragma once

#include "AudioDevice.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

class ManualClock;
class OfflineDevice;

// The output devices: "Standard Ausgabegerät" (-1) and every output PortAudio reports (0, 1, ...).
// Without a sound card device -1 is a null device; in offline mode every device renders on
// demand. UI thread only.
class AudioEngine {
public:
    enum class Mode { System, Null, Offline };
    static const QString kDefaultDeviceName;
    // A role left without a card (never opened, never the default).
    static constexpr int kNoDevice = -2;

    explicit AudioEngine(Mode mode = Mode::System, ManualClock* clock = nullptr);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    Mode GetMode() const { return mode_; }
    // Name of a device; none past the end of the list.
    std::optional<QString> DeviceName(int device) const;
    QStringList DeviceNames() const;
    // Null and offline modes list these cards after the default (tests of the choice by name).
    void SetListedNames(const QStringList& names) { listed_ = names; }
    // The listed device (0, 1, ...) that the default output is, when it is one of them.
    std::optional<int> DefaultListed() const;

    // Opens the device (again, when open); false when it cannot play.
    bool Init(int device);
    // A failed output opens again under the same mixer, so its streams go on where they were
    // held; a device that is not open is opened. False when it still cannot play.
    bool Reopen(int device);
    void Free(int device);
    // The open device, or null.
    AudioDevice* Device(int device) const;
    OfflineDevice* Offline(int device) const;

    bool SetVolume(int device, float volume);
    float Volume(int device) const;

private:
    Mode mode_;
    ManualClock* clock_;
    bool portAudio_ = false;
    std::vector<int> outputs_;  // PortAudio indices of output devices
    QStringList listed_;        // the null and offline modes' cards
    std::map<int, std::unique_ptr<AudioDevice>> open_;
};
