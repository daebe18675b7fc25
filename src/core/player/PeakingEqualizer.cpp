/*
 * Filters interleaved stereo samples through one peaking biquad per band. SetGain and Gain store
 * and load the gains atomically with no ordering, so another thread may set them while Process
 * runs. Process compares each gain with the one last designed (applied_) and redesigns only that
 * band's coefficients on a change. A band at 0 dB is skipped. Reset clears the filter state of
 * every band.
 */
#include "PeakingEqualizer.h"

#include <cmath>
#include <numbers>

void PeakingEqualizer::SetGain(int band, float dB)
{
    if (band < 0 || band >= kBands) return;
    gains_[band].store(dB, std::memory_order_relaxed);
}

float PeakingEqualizer::Gain(int band) const
{
    if (band < 0 || band >= kBands) return 0;
    return gains_[band].load(std::memory_order_relaxed);
}

void PeakingEqualizer::Design(int band, float dB)
{
    Biquad& f = filters_[band];
    // Gain is taken as amplitude to the power of half: 6 dB gives 10^(6/40) ≈ 1.413. At 0 dB a is
    // 1, so b0 = 1 and b2 = a2, and the filter passes samples unchanged.
    const double a = std::pow(10.0, dB / 40.0);
    const double w0 = 2 * std::numbers::pi * kCentres[band] / sampleRate_;
    const double sinW0 = std::sin(w0);
    const double alpha = sinW0 * std::sinh(std::numbers::ln2 / 2 * kBandwidthOctaves * w0 / sinW0);
    const double a0 = 1 + alpha / a;
    f.b0 = (1 + alpha * a) / a0;
    f.b1 = -2 * std::cos(w0) / a0;
    f.b2 = (1 - alpha * a) / a0;
    // For this filter shape the first feedback coefficient equals the first feedforward one.
    f.a1 = f.b1;
    f.a2 = (1 - alpha / a) / a0;
    applied_[band] = dB;
}

void PeakingEqualizer::Process(float* samples, int frames)
{
    for (int band = 0; band < kBands; ++band) {
        const float dB = gains_[band].load(std::memory_order_relaxed);
        if (dB != applied_[band]) Design(band, dB);
        // A flat band passes unchanged; its state stays as it was.
        if (applied_[band] == 0) continue;
        Biquad& f = filters_[band];
        // Samples are interleaved left/right, hence index i * 2 + ch. Each channel keeps its own
        // two state values between calls, so block boundaries do not click.
        for (int ch = 0; ch < 2; ++ch) {
            double z1 = f.z1[ch], z2 = f.z2[ch];
            for (int i = 0; i < frames; ++i) {
                const double x = samples[i * 2 + ch];
                const double y = f.b0 * x + z1;
                z1 = f.b1 * x - f.a1 * y + z2;
                z2 = f.b2 * x - f.a2 * y;
                samples[i * 2 + ch] = float(y);
            }
            f.z1[ch] = z1;
            f.z2[ch] = z2;
        }
    }
}

void PeakingEqualizer::Reset()
{
    for (Biquad& f : filters_) f.z1[0] = f.z1[1] = f.z2[0] = f.z2[1] = 0;
}
