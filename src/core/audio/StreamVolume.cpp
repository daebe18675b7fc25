/*
 * The UI thread writes a target or a slide time and then stamps it with a fresh number from
 * commandSeq_. Before each buffer, the audio thread compares those stamps with the ones it last
 * applied, so each command is taken exactly once. Apply then moves value_ frame by frame, along a
 * linear ramp or by a constant slide step, and publishes the result through now_.
 */
#include "StreamVolume.h"

#include <algorithm>

void StreamVolume::Set(float volume)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    target_.store(volume, std::memory_order_relaxed);
    now_.store(volume, std::memory_order_relaxed);
    // The stamp is stored last, with release order, so a reader that sees the new stamp also sees
    // target_. now_ is set at once so that Now() reports the new volume before the audio thread
    // reaches it.
    volumeSeq_.store(++commandSeq_, std::memory_order_release);
}

void StreamVolume::SlideToSilence(int ms)
{
    slideMs_.store(std::max(ms, 0), std::memory_order_relaxed);
    slideSeq_.store(++commandSeq_, std::memory_order_release);
}

void StreamVolume::TakeCommands(int frames, bool audible)
{
    const uint64_t volumeSeq = volumeSeq_.load(std::memory_order_acquire);
    const uint64_t slideSeq = slideSeq_.load(std::memory_order_acquire);
    const bool newVolume = volumeSeq != appliedVolumeSeq_;
    const bool newSlide = slideSeq != appliedSlideSeq_;
    appliedVolumeSeq_ = volumeSeq;
    appliedSlideSeq_ = slideSeq;
    // When both kinds of command arrived since the last buffer, the later stamp decides. For
    // example, Set stamped 3 followed by a slide stamped 4 gives the slide, while a slide stamped
    // 4 followed by Set stamped 5 gives the volume.
    if (newVolume && (!newSlide || volumeSeq > slideSeq)) {
        const float target = target_.load(std::memory_order_relaxed);
        sliding_ = false;
        if (audible && frames > 0 && target != value_) {
            rampStart_ = value_;
            rampTarget_ = target;
            rampFrames_ = frames;
            rampDone_ = 0;
        } else {
            value_ = target;
            rampFrames_ = rampDone_ = 0;
        }
    } else if (newSlide) {
        // From where the volume is now, ramp or not, to silence in the given time.
        const int ms = slideMs_.load(std::memory_order_relaxed);
        rampFrames_ = rampDone_ = 0;
        sliding_ = true;
        // This is the step per frame. At 0.8 with 200 ms at 44100 Hz that is 8820 frames, so each
        // frame lowers the volume by about 0.0000907; 0 ms falls silent in the first frame.
        slideStep_ = ms > 0 ? value_ / (ms * 0.001 * sampleRate_) : value_;
    }
}

bool StreamVolume::Apply(float* samples, int frames)
{
    bool silent = false;
    for (int i = 0; i < frames; ++i) {
        if (rampDone_ < rampFrames_) {
            ++rampDone_;
            // The last frame of the ramp takes rampTarget_ itself, so rounding in the
            // interpolation cannot leave the volume slightly off the target.
            value_ = rampDone_ == rampFrames_
                         ? rampTarget_
                         : float(rampStart_ + (rampTarget_ - rampStart_) * rampDone_ / rampFrames_);
        } else if (sliding_) {
            value_ = float(std::max(0.0, value_ - slideStep_));
            if (value_ <= 0) {
                silent = true;
                sliding_ = false;
            }
        }
        samples[i * 2] *= value_;
        samples[i * 2 + 1] *= value_;
    }
    now_.store(value_, std::memory_order_relaxed);
    return silent;
}
