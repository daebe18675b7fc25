/*
 * Drives TSilenceWatch with a ManualClock: each case gives a sample for any time, and the loop
 * feeds one every 250 ms, then advances the clock. Every SilenceFound is recorded with its reason,
 * the clock time and the repeat count it carried, and SilenceEnded signals are counted. Both are
 * compared with the case's expectations, so the reported times show how long each kind of silence
 * must last before the watch speaks.
 */
#include "core/base/Clock.h"
#include "core/decks/TSilenceWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Reason = TSilenceWatch::Reason;

// One SilenceFound report; the defaulted == lets whole lists be compared in one check.
struct Found {
    Reason reason;
    int64_t atMs;
    int repeat;
    bool operator==(const Found&) const = default;
};

struct SilenceCase {
    const char* name;
    int runMs;
    // The sample at a time; frame counts are made from the time where something moves.
    std::function<TProgrammeSample(int64_t ms)> sample;
    std::vector<Found> found;
    int ended;
};

// Frames that move with the time, as a running output pulls them.
uint64_t Moving(int64_t ms)
{
    // 44 frames per millisecond, so a moving count rises by 11000 per 250 ms poll.
    return uint64_t(ms) * 44;
}

TEST(TSilenceWatch, SaysWhyNothingReachesTheOutput)
{
    const SilenceCase cases[] = {
        {"playing",
         20000,
         [](int64_t ms) {
             return TProgrammeSample{true, true, true, Moving(ms), Moving(ms)};
         },
         {},
         0},
        {"the card gone",
         11000,
         [](int64_t ms) {
             // Nothing moves after 1000 ms: the first report comes at 6000 and repeats with count
             // 2 at 11000.
             return TProgrammeSample{true, true, ms < 1000, Moving(std::min<int64_t>(ms, 1000)),
                                     Moving(std::min<int64_t>(ms, 1000))};
         },
         {{Reason::DeviceLost, 6000, 1}, {Reason::DeviceLost, 11000, 2}},
         0},
        {"an output that runs but pulls nothing",
         7000,
         [](int64_t ms) {
             return TProgrammeSample{true, true, true, Moving(std::min<int64_t>(ms, 1000)),
                                     Moving(std::min<int64_t>(ms, 1000))};
         },
         {{Reason::DeviceLost, 6000, 1}},
         0},
        {"the decoder stalls",
         7000,
         [](int64_t ms) {
             return TProgrammeSample{true, true, true, Moving(ms),
                                     Moving(std::min<int64_t>(ms, 1000))};
         },
         {{Reason::DecoderStalled, 6000, 1}},
         0},
        {"no file plays",
         7000,
         [](int64_t ms) {
             // Nothing is ever decoded, and this reason is expected after 5000 ms rather than
             // 6000.
             return TProgrammeSample{true, false, true, Moving(ms), 0};
         },
         {{Reason::NoPlayableFile, 5000, 1}},
         0},
        {"a gap shorter than the watch's",
         20000,
         [](int64_t ms) {
             // The gap lasts 4500 ms, shorter than the 5000 ms stall above, so nothing is
             // reported.
             const bool gap = ms >= 2000 && ms < 6500;
             return TProgrammeSample{true, true, true, Moving(ms), gap ? Moving(2000) : Moving(ms)};
         },
         {},
         0},
        {"paused: silence is wanted",
         20000,
         [](int64_t ms) {
             return TProgrammeSample{false, true, true, Moving(ms), 0};
         },
         {},
         0},
        {"sound comes back and goes again",
         16000,
         [](int64_t ms) {
             const bool sounds = ms < 1000 || (ms >= 8000 && ms < 9000);
             const int64_t heard =
                 std::min<int64_t>(ms, 1000) + std::clamp<int64_t>(ms - 8000, 0, 1000);
             // Adding `sounds` makes the count step by one exactly at 8000, where the clamp still
             // gives 0: 44000 at 7750, then 44001. The second report at 14000 again carries repeat
             // 1 because the silence ended in between.
             return TProgrammeSample{true, true, true, Moving(ms), Moving(heard) + sounds};
         },
         {{Reason::DecoderStalled, 6000, 1}, {Reason::DecoderStalled, 14000, 1}},
         1},
        {"stopped after the report",
         10000,
         [](int64_t ms) {
             // Leaving the first flag false from 7000 counts as the silence ending once.
             return TProgrammeSample{ms < 7000, false, true, Moving(ms), 0};
         },
         {{Reason::NoPlayableFile, 5000, 1}},
         1},
    };
    for (const SilenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        TSilenceWatch watch(clock);
        std::vector<Found> found;
        int ended = 0;
        QObject::connect(&watch, &TSilenceWatch::SilenceFound,
                         [&](Reason reason, const QString& text, int repeat) {
                             EXPECT_EQ(text, TSilenceWatch::ReasonText(reason));
                             found.push_back({reason, clock.NowMs(), repeat});
                         });
        QObject::connect(&watch, &TSilenceWatch::SilenceEnded, [&] { ++ended; });
        // The feed comes before the advance, so NowMs() in the handler equals the fed time, from 0
        // up to runMs inclusive.
        for (int64_t ms = 0; ms <= c.runMs; ms += 250) {
            watch.Feed(c.sample(ms));
            clock.Advance(250);
        }
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(ended, c.ended);
    }
    EXPECT_EQ(TSilenceWatch::ReasonText(Reason::DeviceLost), "Gerät verloren");
    EXPECT_EQ(TSilenceWatch::ReasonText(Reason::DecoderStalled), "Decoder hängt");
    EXPECT_EQ(TSilenceWatch::ReasonText(Reason::NoPlayableFile), "keine spielbare Datei");
}

}  // namespace
