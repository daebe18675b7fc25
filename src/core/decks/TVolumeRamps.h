#pragma once

// The player volume (0..100) of both decks and its ramps: "Mute" to 0, "Leise" to the quiet
// value, "Normal" back to the volume the operator set last. A ramp moves by a twentieth of its
// distance each mute-timer tick. Holds numbers only; the deck control applies them to the decks.
// Window thread only.
class TVolumeRamps {
public:
    enum class TRamp { None, Mute, Silent, Normal };
    static constexpr int kTickMs = 50;  // one step of a running ramp
    // What the volume slider shows.
    struct TView {
        int volume;    // its position
        bool enabled;  // off while muted or quiet
        bool ramping;  // the mute timer runs
    };

    // The start volume comes from the settings.
    explicit TVolumeRamps(int volume);

    // Clamped to 0..100. An operator's value while the slider is enabled ends a ramp and becomes
    // the normal volume; then true (the settings keep it).
    bool SetVolume(int value, bool fromOperator);
    int Volume() const { return volume_; }
    int NormalVolume() const { return normalVolume_; }
    bool Enabled() const { return ramp_ != TRamp::Mute && ramp_ != TRamp::Silent; }

    // `quiet` is the volume of "Leise" (the setting MuteValue).
    void Start(TRamp ramp, int quiet);
    // One step of the running ramp; false (and no change) when none runs.
    bool Tick(int quiet);
    TRamp Ramp() const { return ramp_; }
    bool Running() const { return running_; }
    int Step() const { return step_; }
    TView View() const { return {volume_, Enabled(), running_}; }

private:
    int volume_;
    int normalVolume_;
    TRamp ramp_ = TRamp::None;
    bool running_ = false;
    int step_ = 1;
};
