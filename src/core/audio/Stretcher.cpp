/*
 * SoundTouch is wrapped with a counter, owedOutput_, of the output frames its input still owes.
 * Put adds count divided by SourcePerOutput, while Receive and Drain subtract what came out. Drain
 * feeds preallocated silence until nothing is owed or kMaxSilencePuts is used up, so the end of a
 * title needs no allocation.
 */
#include "Stretcher.h"

#include "AudioDecoder.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace {
// As SoundTouch's flush(): at most 200 x 128 frames of silence to push the last input out.
constexpr int kMaxSilencePuts = 200 * 128 / Stretcher::kSilenceFrames;
}  // namespace

Stretcher::Stretcher(float pitchSemitones, double rateFactor)
    : Pitch(pitchSemitones),
      RateRatio(rateFactor > 0 ? rateFactor : 1.0),
      touch_(std::make_unique<soundtouch::SoundTouch>()),
      silence_(size_t(kSilenceFrames) * 2, 0.0f)
{
    touch_->setSampleRate(AudioDecoder::kEngineRate);
    touch_->setChannels(2);
    touch_->setPitchSemiTones(double(Pitch));
    touch_->setRate(RateRatio);
}

Stretcher::~Stretcher() = default;

void Stretcher::Warm(int frames)
{
    // Half of the frames are put at +50 % and at least kSlowWarmFrames at -50 %, so the buffers
    // grow for both tempo extremes. flush and clear then leave the stretcher empty with its tempo
    // restored.
    const int slow = std::max(frames, kSlowWarmFrames);
    std::vector<float> silence(size_t(slow) * 2, 0.0f);
    touch_->setTempoChange(50);
    touch_->putSamples(silence.data(), uint(frames));
    touch_->setTempoChange(-50);
    touch_->putSamples(silence.data(), uint(slow));
    touch_->flush();  // off the audio thread: the allocation is fine here
    touch_->clear();
    touch_->setTempoChange(double(tempo_));
}

void Stretcher::SetTempo(float percent)
{
    if (percent == tempo_) return;
    tempo_ = percent;
    touch_->setTempoChange(double(percent));
}

double Stretcher::PendingSourceFrames() const
{
    // At tempo +25 % and rate 1, 1000 owed output frames stand for 1250 source frames. A negative
    // count, left when more came out than was owed, counts as 0.
    return std::max(owedOutput_, 0.0) * SourcePerOutput();
}

void Stretcher::Put(const float* frames, int count)
{
    touch_->putSamples(frames, uint(count));
    // At tempo -50 %, SourcePerOutput is 0.5, so 1024 frames put add 2048 owed output frames.
    owedOutput_ += double(count) / SourcePerOutput();
}

int Stretcher::Receive(float* out, int frames)
{
    const int got = int(touch_->receiveSamples(out, uint(frames)));
    owedOutput_ -= got;
    return got;
}

int Stretcher::Drain(float* out, int frames)
{
    draining_ = true;
    int done = 0;
    while (done < frames && !drained_) {
        // The request is the rounded owed count, limited to the room left in `out`.
        const auto owed = int(std::min<long long>(std::llround(owedOutput_), frames - done));
        if (owed <= 0) {
            drained_ = true;
            break;
        }
        const int got = int(touch_->receiveSamples(out + size_t(done) * 2, uint(owed)));
        owedOutput_ -= got;
        done += got;
        if (got == owed) continue;
        // The output is empty and still owed: push the rest out with silence.
        if (silencePuts_ == kMaxSilencePuts) {
            drained_ = true;
            break;
        }
        touch_->putSamples(silence_.data(), uint(kSilenceFrames));
        ++silencePuts_;
    }
    return done;
}

void Stretcher::Clear()
{
    touch_->clear();
    owedOutput_ = 0;
    silencePuts_ = 0;
    draining_ = false;
    drained_ = false;
}
