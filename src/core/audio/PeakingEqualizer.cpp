#include "PeakingEqualizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Below this the memory of a flat band is inaudible and the band is skipped.
constexpr double kQuiet = 1e-12;
}  // namespace

PeakingEqualizer::PeakingEqualizer(double sampleRate) : sampleRate_(sampleRate)
{
    // A flat band's numerator equals its denominator: the ramp to a gain starts from there.
    for (int band = 0; band < kBands; ++band)
        bands_[band].now = bands_[band].target = Design(band, 0);
}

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

PeakingEqualizer::Coefficients PeakingEqualizer::Design(int band, float dB) const
{
    const double a = std::pow(10.0, dB / 40.0);
    const double w0 = 2 * std::numbers::pi * kCentres[band] / sampleRate_;
    const double sinW0 = std::sin(w0);
    const double alpha = sinW0 * std::sinh(std::numbers::ln2 / 2 * kBandwidthOctaves * w0 / sinW0);
    const double a0 = 1 + alpha / a;
    Coefficients c;
    c.b0 = (1 + alpha * a) / a0;
    c.b1 = -2 * std::cos(w0) / a0;
    c.b2 = (1 - alpha * a) / a0;
    c.a1 = c.b1;
    c.a2 = (1 - alpha / a) / a0;
    return c;
}

// ---- audio thread ----

void PeakingEqualizer::TakeChanges(int frames, bool audible)
{
    for (int band = 0; band < kBands; ++band) {
        Band& b = bands_[band];
        const float dB = gains_[band].load(std::memory_order_relaxed);
        if (dB == b.dB) continue;
        b.dB = dB;
        b.target = Design(band, dB);
        if (audible && frames > 0) {
            // From wherever the band is now, ramp or not. Between two stable filters every mix of
            // their coefficients is stable too (the stable region of a biquad is convex).
            const double n = frames;
            b.step = {(b.target.b0 - b.now.b0) / n, (b.target.b1 - b.now.b1) / n,
                      (b.target.b2 - b.now.b2) / n, (b.target.a1 - b.now.a1) / n,
                      (b.target.a2 - b.now.a2) / n};
            b.rampLeft = frames;
        } else {
            b.now = b.target;
            b.rampLeft = 0;
        }
    }
}

bool PeakingEqualizer::PassesUnchanged(const Band& b)
{
    if (b.rampLeft != 0 || b.dB != 0) return false;
    // A flat band's numerator equals its denominator: its output differs from its input only by
    // the ringing its memory still holds.
    for (int ch = 0; ch < 2; ++ch)
        if (std::abs(b.y1[ch] - b.x1[ch]) >= kQuiet || std::abs(b.y2[ch] - b.x2[ch]) >= kQuiet)
            return false;
    return true;
}

void PeakingEqualizer::Process(float* samples, int frames)
{
    if (frames <= 0) return;
    for (Band& b : bands_) {
        if (PassesUnchanged(b)) {
            const int last = frames - 1, before = frames >= 2 ? frames - 2 : -1;
            for (int ch = 0; ch < 2; ++ch) {
                b.x2[ch] = b.y2[ch] = before >= 0 ? samples[before * 2 + ch] : b.x1[ch];
                b.x1[ch] = b.y1[ch] = samples[last * 2 + ch];
            }
            continue;
        }
        const int ramped = std::min(b.rampLeft, frames);
        if (ramped > 0) Filter(b, samples, 0, ramped, true);
        if (ramped < frames) Filter(b, samples, ramped, frames, false);
    }
}

void PeakingEqualizer::Filter(Band& b, float* samples, int from, int to, bool ramping)
{
    Coefficients c = b.now;
    // Both channels in one pass: two independent recursions keep the pipeline busy.
    double lx1 = b.x1[0], lx2 = b.x2[0], ly1 = b.y1[0], ly2 = b.y2[0];
    double rx1 = b.x1[1], rx2 = b.x2[1], ry1 = b.y1[1], ry2 = b.y2[1];
    for (int i = from; i < to; ++i) {
        if (ramping) {
            c.b0 += b.step.b0;
            c.b1 += b.step.b1;
            c.b2 += b.step.b2;
            c.a1 += b.step.a1;
            c.a2 += b.step.a2;
        }
        const double xl = samples[i * 2];
        const double xr = samples[i * 2 + 1];
        const double yl = c.b0 * xl + c.b1 * lx1 + c.b2 * lx2 - c.a1 * ly1 - c.a2 * ly2;
        const double yr = c.b0 * xr + c.b1 * rx1 + c.b2 * rx2 - c.a1 * ry1 - c.a2 * ry2;
        lx2 = lx1;
        lx1 = xl;
        ly2 = ly1;
        ly1 = yl;
        rx2 = rx1;
        rx1 = xr;
        ry2 = ry1;
        ry1 = yr;
        samples[i * 2] = float(yl);
        samples[i * 2 + 1] = float(yr);
    }
    b.x1[0] = lx1, b.x2[0] = lx2, b.y1[0] = ly1, b.y2[0] = ly2;
    b.x1[1] = rx1, b.x2[1] = rx2, b.y1[1] = ry1, b.y2[1] = ry2;
    if (!ramping) return;
    b.rampLeft -= to - from;
    // The last frame of the ramp lands exactly on the new response.
    b.now = b.rampLeft == 0 ? b.target : c;
}

void PeakingEqualizer::Reset()
{
    for (Band& b : bands_)
        for (int ch = 0; ch < 2; ++ch) b.x1[ch] = b.x2[ch] = b.y1[ch] = b.y2[ch] = 0;
}
