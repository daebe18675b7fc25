/*
 * Scales stereo samples by a gain that moves one step per frame toward open or shut; a fully open
 * gate returns at once.
 */
#include "DeclickGate.h"

#include <algorithm>

void DeclickGate::Apply(float* samples, int frames, bool open)
{
    if (open && step_ == kFrames) return;
    for (int i = 0; i < frames; ++i) {
        step_ = open ? std::min(step_ + 1, kFrames) : std::max(step_ - 1, 0);
        const float gain = float(step_) / kFrames;
        samples[i * 2] *= gain;
        samples[i * 2 + 1] *= gain;
    }
}
