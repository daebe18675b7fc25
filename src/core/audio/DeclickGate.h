#pragma once
// Threads: the audio thread alone.

// Pause, resume, stop and a seek would cut the sound mid-wave, which clicks on a loudspeaker. The
// gate fades what is heard out over 10 ms before such a cut and back in over 10 ms after it. The
// program's own fades are the volume's (StreamVolume), not this.
class DeclickGate {
public:
    static constexpr int kFrames = 441;  // 10 ms at the engine rate

    // No sound passes: the fade-out is complete.
    bool Shut() const { return step_ == 0; }
    // Frames the fade-out still takes.
    int FramesToShut() const { return step_; }
    // Scales `frames` interleaved stereo frames, moving one step per frame towards open (`open`)
    // or shut; once shut, the rest is silence.
    void Apply(float* samples, int frames, bool open);

private:
    int step_ = kFrames;  // the gain is step_ / kFrames; a stream starts open
};
