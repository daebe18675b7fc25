#pragma once
// Threads: built off the audio thread, then used by the audio thread alone until handed back.

#include <memory>

namespace soundtouch {
class SoundTouch;
}

// SoundTouch with a fixed pitch and rate. Changing those makes SoundTouch design a new
// anti-alias filter, which allocates; so a new pitch or rate means a new Stretcher. Tempo
// changes are free of allocation and happen in place.
class Stretcher {
public:
    Stretcher(float pitchSemitones, float rateHz, int sourceRate);
    ~Stretcher();
    Stretcher(const Stretcher&) = delete;
    Stretcher& operator=(const Stretcher&) = delete;

    // Grows the buffers for `frames` frames in one go, so later use does not allocate.
    void Warm(int frames);

    const float Pitch;
    const float Rate;  // Hz, 0 = the title's own rate
    const double RateRatio;

    // Audio thread from here on.
    void SetTempo(float percent);
    float Tempo() const { return tempo_; }
    bool Neutral() const { return tempo_ == 0 && Pitch == 0 && RateRatio == 1; }
    // Source frames consumed per output frame.
    double SourcePerOutput() const { return (1 + tempo_ / 100.0) * RateRatio; }
    // Source frames taken in that have not come out yet.
    double PendingSourceFrames() const;

    void Put(const float* frames, int count);
    int Receive(float* out, int frames);
    void Flush();
    void Clear();

private:
    std::unique_ptr<soundtouch::SoundTouch> touch_;
    float tempo_ = 0;
};
