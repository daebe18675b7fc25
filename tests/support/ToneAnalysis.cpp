/*
 * Pure, stateless measurements of a recorded block of float samples: a tone's frequency from its
 * zero crossings, the RMS level, one tone's peak amplitude via a Goertzel filter over a Hann
 * window, and where sound first starts.
 */
#include "ToneAnalysis.h"

#include <cmath>
#include <numbers>

namespace ToneAnalysis {

double ZeroCrossingFrequency(std::span<const float> samples, int rate)
{
    size_t first = 0, last = 0, crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    }
    // With fewer than two crossings there is no span to measure, so 0 means none. Example: 9
    // crossings spanning 400 samples at 44100 give 8 / 2 * 44100 / 400 = 441 Hz.
    if (crossings < 2) return 0;
    // Two crossings per period, counted between the first and the last one.
    return double(crossings - 1) / 2.0 * rate / double(last - first);
}

double Rms(std::span<const float> samples)
{
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return std::sqrt(sum / double(samples.size()));
}

double ToneAmplitude(std::span<const float> samples, double frequency, int rate)
{
    const size_t n = samples.size();
    // The window divides by n - 1, so fewer than two samples would divide by zero.
    if (n < 2) return 0;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double previous = 0, beforePrevious = 0, windowSum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double window =
            0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
        windowSum += window;
        const double current = samples[i] * window + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious -
                         coefficient * previous * beforePrevious;
    // Dividing by the window's sum undoes the Hann window's loss of level, and the factor 2 turns
    // the magnitude into the sine's peak.
    return 2 * std::sqrt(std::max(power, 0.0)) / windowSum;
}

size_t FirstSound(std::span<const float> samples, float threshold)
{
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > threshold) return i;
    return samples.size();
}

}  // namespace ToneAnalysis
