#pragma once

#include <cstddef>
#include <span>

// What a recording sounds like, for tests of the output path: frequency, level, and how loud a
// given tone is within a stretch of sound.
namespace ToneAnalysis {

// The frequency of a single tone, from its zero crossings.
double ZeroCrossingFrequency(std::span<const float> samples, int rate);
double Rms(std::span<const float> samples);
// The peak amplitude of the sine at `frequency` in the samples (Goertzel over a Hann window), so
// one tone is measured while another sounds beside it.
double ToneAmplitude(std::span<const float> samples, double frequency, int rate);
// The index of the first sample louder than `threshold`; the size when there is none.
size_t FirstSound(std::span<const float> samples, float threshold);

}  // namespace ToneAnalysis
