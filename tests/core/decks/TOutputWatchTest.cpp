#include "core/audio/AudioEngine.h"
#include "core/audio/AudioStream.h"
#include "core/audio/OfflineDevice.h"
#include "core/base/Clock.h"
#include "core/decks/TOutputWatch.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the watch said, with the clock's time.
struct Said {
    QString what;
    int64_t atMs;
    bool operator==(const Said&) const = default;
};

struct Recorder {
    std::vector<Said> said;
    void Connect(TOutputWatch& watch, const ManualClock& clock)
    {
        QObject::connect(&watch, &TOutputWatch::DeviceLost,
                         [this, &clock](int, const QString&, TOutputWatch::Loss loss) {
                             said.push_back({TOutputWatch::LossText(loss), clock.NowMs()});
                         });
        QObject::connect(&watch, &TOutputWatch::DeviceBack, [this, &clock](int, const QString&) {
            said.push_back({"zurück", clock.NowMs()});
        });
        QObject::connect(
            &watch, &TOutputWatch::GaveUp, [this, &clock](int, const QString&, int attempts) {
                said.push_back({QString("aufgegeben nach %1").arg(attempts), clock.NowMs()});
            });
    }
};

// Lets `ms` pass in 250 ms polls, rendering the device as a running card would be pulled.
void RunFor(OfflineDevice& device, TOutputWatch& watch, int ms)
{
    for (int done = 0; done < ms; done += 250) {
        device.Render(250);
        watch.Tick();
    }
}

struct LossCase {
    const char* name;
    int refusals;  // reopens that fail before one succeeds
    std::vector<Said> expected;
};

// A card lost mid-title: said once at once, opened again after 1, 2, 4 ... seconds, and the
// stream on it is held where it was and goes on from there when the card is back; a card that
// does not come back is given up after the bounded attempts.
TEST(TOutputWatch, ALostOutputIsSaidOnceAndOpenedAgainWithGrowingPauses)
{
    const QString lost = TOutputWatch::LossText(TOutputWatch::Loss::Ended);
    const LossCase cases[] = {
        {"back at the first attempt", 0, {{lost, 1250}, {"zurück", 2250}}},
        {"back at the third", 2, {{lost, 1250}, {"zurück", 2250 + 2000 + 4000}}},
        {"never back", 100, {{lost, 1250}, {"aufgegeben nach 4", 2250 + 2000 + 4000 + 8000}}},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        AudioEngine engine(AudioEngine::Mode::Offline, &clock);
        ASSERT_TRUE(engine.Init(0));
        OfflineDevice& device = *engine.Offline(0);
        TOutputWatch::Timing timing;
        timing.retries = 4;
        TOutputWatch watch(engine, clock, timing);
        Recorder recorder;
        recorder.Connect(watch, clock);
        watch.Watch(0);
        auto stream = AudioStream::OpenFile(AudioFixtures::Path("long200.wav"));
        ASSERT_TRUE(stream);
        ASSERT_TRUE(stream->AttachTo(&device));
        stream->Play(true);

        RunFor(device, watch, 1000);
        EXPECT_TRUE(device.Reached(stream.get()));
        const double held = stream->Position();
        device.Fail(c.refusals);
        RunFor(device, watch, 30000);

        EXPECT_EQ(recorder.said.size(), c.expected.size());
        for (size_t i = 0; i < std::min(recorder.said.size(), c.expected.size()); ++i) {
            EXPECT_EQ(recorder.said[i].what, c.expected[i].what) << i;
            EXPECT_NEAR(double(recorder.said[i].atMs), double(c.expected[i].atMs), 260) << i;
        }
        EXPECT_EQ(stream->Device(), &device) << "the stream left its card";
        EXPECT_TRUE(stream->IsActive()) << "the title stays on air, held";
        const bool back = c.expected.back().what == "zurück";
        EXPECT_EQ(watch.IsLost(0), !back);
        if (back) {
            EXPECT_GT(stream->Position(), held + 1.0) << "it went on after the card came back";
        } else {
            EXPECT_NEAR(stream->Position(), held, 0.05) << "held where the card was lost";
            EXPECT_FALSE(device.Running());
        }
    }
}

// A card whose output stops pulling without ending (an ALSA thread stuck after a card was
// pulled): said after the stall time, and back once it pulls again after the reopen.
TEST(TOutputWatch, AnOutputThatStopsPullingIsSaidAfterTheStallTime)
{
    ManualClock clock;
    AudioEngine engine(AudioEngine::Mode::Offline, &clock);
    ASSERT_TRUE(engine.Init(0));
    OfflineDevice& device = *engine.Offline(0);
    device.Paced = true;
    TOutputWatch watch(engine, clock);
    Recorder recorder;
    recorder.Connect(watch, clock);
    watch.Watch(0);
    RunFor(device, watch, 2000);
    for (int ms = 0; ms < 3500; ms += 250) {
        clock.Advance(250);  // time passes, nothing is pulled
        watch.Tick();
    }
    ASSERT_EQ(recorder.said.size(), 1u);
    EXPECT_EQ(recorder.said[0].what, TOutputWatch::LossText(TOutputWatch::Loss::Hangs));
    EXPECT_NEAR(double(recorder.said[0].atMs), 2000 + 3000, 5) << "the rendered clock rounds";
    RunFor(device, watch, 2000);
    ASSERT_EQ(recorder.said.size(), 2u);
    EXPECT_EQ(recorder.said[1].what, "zurück");
    EXPECT_FALSE(watch.IsLost(0));
}

// A card the list no longer has: the failed open is said, and the attempts open it once it is
// listed again.
TEST(TOutputWatch, AnOutputThatDidNotOpenIsSaidAndTriedAgain)
{
    ManualClock clock;
    AudioEngine engine(AudioEngine::Mode::Offline, &clock);
    engine.SetListedNames({"Onboard"});
    ASSERT_FALSE(engine.Init(1));
    TOutputWatch watch(engine, clock);
    Recorder recorder;
    recorder.Connect(watch, clock);
    watch.OpenFailed(1);
    watch.Tick();
    ASSERT_EQ(recorder.said.size(), 1u);
    EXPECT_EQ(recorder.said[0].what, "Gerät lässt sich nicht öffnen");
    clock.Advance(1000);
    watch.Tick();
    EXPECT_EQ(engine.Device(1), nullptr);
    engine.SetListedNames({"Onboard", "USB"});
    clock.Advance(2000);
    watch.Tick();
    ASSERT_EQ(recorder.said.size(), 2u);
    EXPECT_EQ(recorder.said[1].what, "zurück");
    EXPECT_NE(engine.Device(1), nullptr);
    EXPECT_FALSE(watch.IsLost(1));
}

}  // namespace
