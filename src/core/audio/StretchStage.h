#pragma once
// Threads: UI builds/frees stretchers, audio thread uses one; via an atomic pointer and SPSC queue.

#include "SpscQueue.h"

#include <atomic>
#include <cstddef>
#include <vector>

class DecodeFeeder;
class Stretcher;

// Tempo, pitch and rate of one stream: takes source frames from the decode feeder and hands out
// what SoundTouch makes of them, or the source frames themselves while nothing is changed. A new
// pitch or rate builds a new stretcher off the audio thread; the audio thread takes it over and
// refills it with the input the old one still held, so playback goes on where it was.
class StretchStage {
public:
    // Source frames handed to SoundTouch at a time.
    static constexpr int kChunk = 1024;

    StretchStage();
    ~StretchStage();
    StretchStage(const StretchStage&) = delete;
    StretchStage& operator=(const StretchStage&) = delete;

    // Decode thread, once before the first render: grows the first stretcher's buffers, so the
    // load stays quick and the audio thread never allocates.
    void WarmFirst();

    // ---- UI thread ----
    // Builds a stretcher for the new pitch and rate factor; the audio thread takes it over.
    void Replace(float pitchSemitones, double rateFactor);
    void FreeRetired();

    // ---- audio thread ----
    // Takes over a pending stretcher and sets the tempo.
    void Apply(float tempoPercent);
    // Up to `frames` frames into `out`; fewer only when the source has nothing more for now, or,
    // after the end of the source (`sourceEnded`), once the stretcher is drained.
    int Produce(DecodeFeeder& source, bool sourceEnded, float* out, int frames);
    // Source frames taken since the last Reset, and those of them not played yet.
    double TakenFrames() const { return taken_; }
    double PendingFrames() const;
    // After a seek: forgets the input held.
    void Reset();

private:
    void AdoptPending();
    void RememberInput(const float* frames, size_t count);

    // Stretchers travel UI -> audio thread through pending_ and back through retired_; the UI
    // thread frees them.
    std::atomic<Stretcher*> pending_{nullptr};
    SpscQueue<Stretcher*, 8> retired_;

    // Audio thread only (and the decode thread before the first render).
    Stretcher* stretch_ = nullptr;
    std::vector<float> history_;  // the last source frames given to the stretcher
    size_t historyAt_ = 0;
    size_t historyFill_ = 0;
    std::vector<float> scratch_;
    bool active_ = false;
    double taken_ = 0;
};
