/*
 * Renders on the caller's thread in blocks of up to 512 frames. It mixes only while not failed,
 * and advances the manual clock by the frames' duration either way. Fail and Reopen simulate a
 * lost card that refuses a set number of reopens.
 */
#include "OfflineDevice.h"

#include "AudioStream.h"
#include "core/base/Clock.h"

#include <cmath>

OfflineDevice::OfflineDevice(ManualClock* clock)
    : AudioDevice(QStringLiteral("Offline")), clock_(clock), block_(size_t(kBlockFrames) * 2)
{
}

void OfflineDevice::Render(int ms)
{
    RenderFrames(int(std::llround(double(ms) * AudioStream::kRate / 1000.0)));
}

void OfflineDevice::Fail(int refusals)
{
    MarkFailed(true);
    refusals_ = refusals;
}

bool OfflineDevice::Reopen()
{
    if (refusals_ > 0) {
        --refusals_;
        return false;
    }
    MarkFailed(false);
    return true;
}

void OfflineDevice::RenderFrames(int frames)
{
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        if (!Failed()) {
            WaitForStreams();
            const int sounding = Mix(block_.data(), n);
            if (OnMixed) OnMixed(block_.data(), n, sounding);
            if (Record) Recorded.insert(Recorded.end(), block_.begin(), block_.begin() + n * 2);
        }
        done += n;
        if (clock_) {
            // Fractions of a millisecond carry over, so the clock adds up exactly. For example, at
            // 44100 Hz a block of 512 frames is 11.61 ms: the clock advances 11 and keeps 0.61.
            clockRemainder_ += double(n) * 1000.0 / AudioStream::kRate;
            const auto whole = int64_t(clockRemainder_);
            clockRemainder_ -= double(whole);
            clock_->Advance(whole);
        }
        if (OnBlock) OnBlock();
    }
}
