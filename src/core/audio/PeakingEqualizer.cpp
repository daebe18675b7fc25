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
    const double a = std::pow(10.0, dB / 40.0);
    const double w0 = 2 * std::numbers::pi * kCentres[band] / sampleRate_;
    const double sinW0 = std::sin(w0);
    const double alpha = sinW0 * std::sinh(std::numbers::ln2 / 2 * kBandwidthOctaves * w0 / sinW0);
    const double a0 = 1 + alpha / a;
    f.b0 = (1 + alpha * a) / a0;
    f.b1 = -2 * std::cos(w0) / a0;
    f.b2 = (1 - alpha * a) / a0;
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
        // Both channels in one pass: two independent recursions keep the pipeline busy.
        double l1 = f.z1[0], l2 = f.z2[0], r1 = f.z1[1], r2 = f.z2[1];
        const double b0 = f.b0, b1 = f.b1, b2 = f.b2, a1 = f.a1, a2 = f.a2;
        for (int i = 0; i < frames; ++i) {
            const double xl = samples[i * 2];
            const double xr = samples[i * 2 + 1];
            const double yl = b0 * xl + l1;
            const double yr = b0 * xr + r1;
            l1 = b1 * xl - a1 * yl + l2;
            r1 = b1 * xr - a1 * yr + r2;
            l2 = b2 * xl - a2 * yl;
            r2 = b2 * xr - a2 * yr;
            samples[i * 2] = float(yl);
            samples[i * 2 + 1] = float(yr);
        }
        f.z1[0] = l1;
        f.z2[0] = l2;
        f.z1[1] = r1;
        f.z2[1] = r2;
    }
}

void PeakingEqualizer::Reset()
{
    for (Biquad& f : filters_) f.z1[0] = f.z1[1] = f.z2[0] = f.z2[1] = 0;
}
