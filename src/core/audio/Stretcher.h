#pragma once
// Threads: built off the audio thread, then used by the audio thread alone until handed back.

#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

// SoundTouch with a fixed pitch and rate. Changing those makes SoundTouch design a new
// anti-alias filter, which allocates; so a new pitch or rate means a new Stretcher. Tempo
// changes are free of allocation and happen in place.
//
// The end of the input is drained with silence from a buffer allocated here, never with
// SoundTouch's flush(), which allocates: Drain() hands out exactly the frames the input is still
// owed, the way flush() counts them.
class Stretcher {
public:
    // Frames of silence fed at a time while draining; the size the stream feeds its input in.
    static constexpr int kSilenceFrames = 1024;
    // A slow tempo needs this much input warmed, however little is put at once (measured with
    // SoundTouch 2.3: at -50 % it holds about 4096 frames before its first output).
    static constexpr int kSlowWarmFrames = 4096;

    // `rateFactor`: speed and pitch together against the source, 1 = as it is.
    Stretcher(float pitchSemitones, double rateFactor);
    ~Stretcher();
    Stretcher(const Stretcher&) = delete;
    Stretcher& operator=(const Stretcher&) = delete;

    // Grows the buffers so that later use, putting up to half of `frames` at once (all of them
    // once, for a refill) at any tempo from -50 % to +50 %, does not allocate. Off the audio
    // thread. Measured with SoundTouch 2.3: chunks of 1024 need 2048 here.
    void Warm(int frames);

    const float Pitch;
    const double RateRatio;

    // Audio thread from here on.
    void SetTempo(float percent);
    float Tempo() const { return tempo_; }
    bool Neutral() const { return tempo_ == 0 && Pitch == 0 && RateRatio == 1; }
    // Source frames consumed per output frame.
    double SourcePerOutput() const { return (1 + tempo_ / 100.0) * RateRatio; }
    // Source frames taken in whose output has not been received yet.
    double PendingSourceFrames() const;

    void Put(const float* frames, int count);
    int Receive(float* out, int frames);
    // After the last Put: the output still owed, pushed out with silence. Answers fewer than
    // `frames` once everything owed has come out (Drained() then holds). Never allocates.
    int Drain(float* out, int frames);
    // Drain was called: from now on only Drain hands out output.
    bool Draining() const { return draining_; }
    bool Drained() const { return drained_; }
    void Clear();

private:
    std::unique_ptr<soundtouch::SoundTouch> touch_;
    std::vector<float> silence_;  // allocated here, so draining does not allocate
    float tempo_ = 0;
    double owedOutput_ = 0;  // output frames the input put so far is still owed
    int silencePuts_ = 0;
    bool draining_ = false;
    bool drained_ = false;
};
