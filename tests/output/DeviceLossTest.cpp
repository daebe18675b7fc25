// A sound card lost on air, on the real output path: the private PulseAudio daemon's only sink
// goes away mid-title (its module unloaded, as when a USB card is pulled or the server restarts
// without it). The watch reports it at once, the title stays on its deck held where it was, the
// card is tried again with growing pauses, and once the sink is back the title goes on from there
// and sounds. Its own program, because the rig sets the process's sound environment.
#include "support/PulseRig.h"
#include "support/ToneAnalysis.h"

#include "core/audio/AudioDevice.h"
#include "core/audio/AudioEngine.h"
#include "core/audio/AudioStream.h"
#include "core/base/Clock.h"
#include "core/decks/TOutputWatch.h"
#include "core/player/TSinglePlayer.h"
#include "core/settings/TIniImage.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <functional>

namespace {

constexpr int kRate = PulseRig::kRate;
constexpr double kToneAmplitude = 0.125;  // ffmpeg's sine source
const QString kSink = QStringLiteral("sink_main");

// pactl against the rig's daemon (the rig put its address into this process's environment).
QString Pactl(const QStringList& args)
{
    QProcess pactl;
    pactl.start("pactl", args);
    if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0) {
        ADD_FAILURE() << "pactl " << args.join(' ').toStdString() << ": "
                      << pactl.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(pactl.readAllStandardOutput());
}

QString SinkModule()
{
    for (const QString& line : Pactl({"list", "short", "modules"}).split('\n'))
        if (line.contains("module-null-sink") && line.contains("sink_name=" + kSink))
            return line.section('\t', 0, 0);
    return {};
}

// Real time passes as the window's timers let it: the player's poll and the watch's tick, until
// `done` holds or `ms` have passed.
template <typename Done>
void RunUntil(int ms, const std::function<void()>& tick, Done done)
{
    SteadyClock clock;
    for (const int64_t end = clock.NowMs() + ms; clock.NowMs() < end && !done();) {
        tick();
        QThread::msleep(10);
    }
}

TEST(PulseDeviceLoss, AnUnloadedSinkIsSaidAtOnceAndTheTitleGoesOnWhenItIsBack)
{
    PulseRig rig({kSink});
    ASSERT_TRUE(rig.Ready()) << "PulseAudio: " << rig.Error().toStdString();
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString tone = MakeToneFile(files.path(), "tone.wav", 12.0, {}, 440);
    ASSERT_FALSE(tone.isEmpty());

    SteadyClock clock;
    SYSTEM_IMAGE system;
    AudioEngine engine(AudioEngine::Mode::System);
    const int device = int(engine.DeviceNames().indexOf(PulseRig::PcmName(kSink))) - 1;
    ASSERT_GE(device, 0) << engine.DeviceNames().join(", ").toStdString();
    ASSERT_TRUE(engine.Init(device));
    TOutputWatch::Timing timing;
    timing.firstRetryMs = 500;
    timing.maxRetryMs = 1000;
    timing.retries = 30;
    TOutputWatch watch(engine, clock, timing);
    watch.Watch(device);
    QStringList said;
    int64_t lostAt = -1;
    QObject::connect(&watch, &TOutputWatch::DeviceLost,
                     [&](int, const QString& name, TOutputWatch::Loss loss) {
                         said << name + ": " + TOutputWatch::LossText(loss);
                         lostAt = clock.NowMs();
                     });
    QObject::connect(&watch, &TOutputWatch::DeviceBack,
                     [&](int, const QString& name) { said << name + ": zurück"; });
    QObject::connect(&watch, &TOutputWatch::GaveUp,
                     [&](int, const QString& name, int) { said << name + ": aufgegeben"; });

    TSinglePlayer player({engine, clock, system}, device);
    TPlayerTitle title;
    title.FileName = tone;
    player.SetTitle(TTitleRef(&title));
    player.SetVolume(100);
    player.Play();
    const auto tick = [&] {
        player.Poll();
        watch.Tick();
    };
    AudioStream* stream = player.Channel().Stream();
    ASSERT_NE(stream, nullptr);
    // A fresh null sink takes a moment before it pulls.
    RunUntil(5000, tick, [&] { return stream->Position() > 1.0; });
    ASSERT_TRUE(engine.Device(device)->Reached(stream)) << "the title never reached the sink";

    const QString module = SinkModule();
    ASSERT_FALSE(module.isEmpty());
    Pactl({"unload-module", module});
    const int64_t unloadedAt = clock.NowMs();
    RunUntil(5000, tick, [&] { return lostAt >= 0; });
    ASSERT_EQ(said, QStringList{PulseRig::PcmName(kSink) + ": Gerät verloren"});
    EXPECT_LT(lostAt - unloadedAt, 1000) << "reported late";
    RecordProperty("reportedAfterMs", int(lostAt - unloadedAt));
    EXPECT_FALSE(engine.Device(device)->Reached(stream));

    // Gone for a while: the attempts fail, the title stays on its deck, held.
    const double held = stream->Position();
    RunUntil(2500, tick, [] { return false; });
    EXPECT_TRUE(watch.IsLost(device));
    EXPECT_TRUE(player.IsPlaying()) << "the title left its deck";
    EXPECT_EQ(player.Title(), &title);
    EXPECT_NEAR(stream->Position(), held, 0.05) << "the title ran on without a card";

    Pactl({"load-module", "module-null-sink", "sink_name=" + kSink, QString("rate=%1").arg(kRate),
           "channels=2"});
    const int64_t loadedAt = clock.NowMs();
    ASSERT_TRUE(rig.StartRecording(kSink)) << rig.Error().toStdString();
    RunUntil(5000, tick, [&] { return said.size() > 1; });
    ASSERT_EQ(said.size(), 2) << said.join(" / ").toStdString();
    RecordProperty("backAfterLoadMs", int(clock.NowMs() - loadedAt));
    EXPECT_EQ(said[1], PulseRig::PcmName(kSink) + ": zurück");
    RunUntil(3000, tick, [&] { return stream->Position() > held + 1.5; });
    const std::vector<float> samples = rig.StopRecording(kSink);
    player.Stop(false);

    EXPECT_GT(stream->Position(), held + 1.0) << "the title did not go on";
    const size_t onset = ToneAnalysis::FirstSound(samples, 0.01f);
    ASSERT_LT(onset + kRate, samples.size()) << "no second of sound after the sink came back";
    const std::span<const float> steady(samples.data() + onset + kRate / 5, kRate / 2);
    EXPECT_NEAR(ToneAnalysis::ZeroCrossingFrequency(steady, kRate), 440, 2.0);
    EXPECT_NEAR(ToneAnalysis::Rms(steady) * std::sqrt(2.0) / kToneAmplitude, 1.0, 0.06);
}

}  // namespace
