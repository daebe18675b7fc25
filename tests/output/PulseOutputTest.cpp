// The real output path: titles played through PortAudio reach a private PulseAudio daemon's null
// sinks, and what their monitors record is what the operator would hear: the right tone, at the
// right level without dropouts, on the chosen device only, and a cross-fade where one tone falls
// as the other comes in. Its own program, because the rig sets the process's sound environment.
#include "support/FakeOperator.h"
#include "support/PulseSuite.h"
#include "support/ToneAnalysis.h"

#include "core/audio/AudioEngine.h"
#include "core/base/Clock.h"
#include "core/decks/TDeckControl.h"
#include "core/decks/TDspControls.h"
#include "core/decks/TMonitor.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/THistory.h"
#include "core/playlist/TPlaylistNavigator.h"
#include "core/playlist/TWishlist.h"
#include "core/settings/TIniImage.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <memory>
#include <tuple>

namespace {

constexpr int kRate = PulseRig::kRate;
// ffmpeg's sine source plays at an eighth of full scale.
constexpr double kToneAmplitude = 0.125;

class PulseOutput : public PulseSuite {
protected:
    static void SetUpTestSuite() { StartRig({"sink_a", "sink_b"}); }
    static void TearDownTestSuite() { StopRig(); }
    void SetUp() override
    {
        PulseSuite::SetUp();
        ASSERT_TRUE(files_.isValid());
    }

    QString Tone(const QString& name, double seconds, int frequency)
    {
        const QString file = MakeToneFile(files_.path(), name, seconds, {}, frequency);
        EXPECT_FALSE(file.isEmpty()) << name.toStdString();
        return file;
    }
    // Records every sink while `play` runs; answers each sink's left channel.
    std::map<QString, std::vector<float>> Record(const std::function<void()>& play)
    {
        std::map<QString, std::vector<float>> out;
        for (const QString sink : {"sink_a", "sink_b"})
            EXPECT_TRUE(rig_->StartRecording(sink)) << rig_->Error().toStdString();
        play();
        for (const QString sink : {"sink_a", "sink_b"}) out[sink] = rig_->StopRecording(sink);
        return out;
    }

    QTemporaryDir files_;
};

// The engine's device number for a PortAudio device name; none when PortAudio does not list it.
std::optional<int> DeviceNamed(const AudioEngine& engine, const QString& name)
{
    const QStringList names = engine.DeviceNames();
    const qsizetype at = names.indexOf(name);
    if (at < 0) return std::nullopt;
    return int(at) - 1;
}

// Lets real time pass as the window does: the player poll and, during a cross-fade, the fader
// chart's timer.
template <typename Tick>
void RunFor(int ms, Tick tick)
{
    SteadyClock clock;
    for (const int64_t end = clock.NowMs() + ms; clock.NowMs() < end;) {
        tick();
        QThread::msleep(10);
    }
}

// The decks play the list from its first row for `ms`, as the program drives them.
void PlayFromFirstRow(TDeckControl& decks, TCurrentPlaylist& list, TPlayerPoller& poller, int ms)
{
    list.SetCurrentRow(1);
    decks.PlayButton();
    RunFor(ms, [&] { poller.Tick(); });
}

// The current playlist the decks play from, its navigation and history, with scripted answers.
struct Playlist {
    explicit Playlist(const Clock& clock) : list{{questions, wait, progress, clock}} {}
    auto Parts() { return std::tie(questions, list, navigator, history); }

    ScriptedQuestions questions;
    DirectProgressRunner progress;
    RecordingWait wait;
    TCurrentPlaylist list;
    TPlaylistNavigator navigator{list};
    THistory history;
};

struct DeviceCase {
    const char* name;
    QString device;  // empty: "Standard Ausgabegerät"
    QString sink;    // where it must sound
    int frequency;
};

TEST_F(PulseOutput, ATitleSoundsOnItsDeviceOnly)
{
    const DeviceCase cases[] = {
        {"default device", {}, "sink_a", 440},
        {"named first sink", PulseRig::PcmName("sink_a"), "sink_a", 1000},
        {"second sink", PulseRig::PcmName("sink_b"), "sink_b", 660},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        SteadyClock clock;
        SYSTEM_IMAGE system;
        AudioEngine engine(AudioEngine::Mode::System);
        const std::optional<int> device =
            c.device.isEmpty() ? std::optional<int>(-1) : DeviceNamed(engine, c.device);
        ASSERT_TRUE(device) << c.device.toStdString() << " is not among the devices: "
                            << engine.DeviceNames().join(", ").toStdString();
        ASSERT_TRUE(engine.Init(*device));
        TSinglePlayer player({engine, clock, system}, *device);
        TPlayerTitle title;
        title.FileName = Tone(QString("t%1.wav").arg(c.frequency), 1.2, c.frequency);
        const auto recorded = Record([&] {
            player.SetTitle(TTitleRef(&title));
            player.SetVolume(100);
            player.Play();
            RunFor(1500, [&] { player.Poll(); });
        });
        player.Stop(false);

        for (const auto& [sink, samples] : recorded) {
            SCOPED_TRACE(sink.toStdString());
            if (sink != c.sink) {
                EXPECT_LT(ToneAnalysis::Rms(samples), 1e-4) << "sound on the wrong sink";
                continue;
            }
            const size_t onset = ToneAnalysis::FirstSound(samples, 0.01f);
            ASSERT_LT(onset + kRate, samples.size()) << "no second of sound recorded";
            // The middle of the tone, away from its edges.
            const std::span<const float> steady(samples.data() + onset + kRate / 5, kRate / 2);
            EXPECT_NEAR(ToneAnalysis::ZeroCrossingFrequency(steady, kRate), c.frequency, 2.0);
            EXPECT_NEAR(
                20 * std::log10(ToneAnalysis::Rms(steady) * std::sqrt(2.0) / kToneAmplitude), 0.0,
                0.5)
                << "level in dB against the file's";
            // No dropout: every 10 ms of the tone's first second sounds at its level.
            int dropouts = 0;
            for (size_t at = onset + kRate / 100; at < onset + kRate; at += kRate / 100) {
                const std::span<const float> tenMs(samples.data() + at, kRate / 100);
                if (ToneAnalysis::Rms(tenMs) * std::sqrt(2.0) < 0.8 * kToneAmplitude) ++dropouts;
            }
            EXPECT_EQ(dropouts, 0) << "10 ms stretches below the tone's level";
        }
    }
}

TEST_F(PulseOutput, ACrossFadeLowersTheOutgoingToneWhileTheIncomingComesIn)
{
    constexpr int kOut = 440, kIn = 1000;
    constexpr double kFade = 2.0;
    SteadyClock clock;
    SYSTEM_IMAGE system;
    AudioEngine engine(AudioEngine::Mode::System);
    ASSERT_TRUE(engine.Init(-1));
    Playlist p(clock);
    auto [questions, list, navigator, history] = p.Parts();
    TPlayerPoller poller{clock};
    TPlayerTitle outgoing, incoming;
    outgoing.FileName = Tone("out.wav", 3.5, kOut);
    incoming.FileName = Tone("in.wav", 4.0, kIn);
    list.AppendTitles({TTitleRef(&outgoing), TTitleRef(&incoming)}, false, false);
    TSinglePlayer deck1({engine, clock, system}, -1), deck2({engine, clock, system}, -1);
    poller.Add(&deck1);
    poller.Add(&deck2);
    TDeckControl decks({deck1, deck2, navigator, history, questions, engine, clock, system, poller},
                       {100, int(kFade * 10)});

    const auto recorded = Record([&] { PlayFromFirstRow(decks, list, poller, 4500); });
    deck1.Stop(false);
    deck2.Stop(false);

    // Each tone's amplitude in 50 ms windows, relative to its full level.
    const std::vector<float>& samples = recorded.at("sink_a");
    constexpr size_t kWindow = kRate / 20;
    std::vector<double> out, in;
    for (size_t at = 0; at + kWindow <= samples.size(); at += kWindow) {
        const std::span<const float> window(samples.data() + at, kWindow);
        out.push_back(ToneAnalysis::ToneAmplitude(window, kOut, kRate) / kToneAmplitude);
        in.push_back(ToneAnalysis::ToneAmplitude(window, kIn, kRate) / kToneAmplitude);
    }
    const auto first = [](const std::vector<double>& v, size_t from, auto pred) {
        while (from < v.size() && !pred(v[from])) ++from;
        return from;
    };
    const size_t outStarts = first(out, 0, [](double a) { return a > 0.5; });
    // The window the tone starts in is only partly filled: the fall is looked for after it.
    const size_t fadeStarts = first(out, outStarts + 1, [](double a) { return a < 0.97; });
    const size_t inStarts = first(in, 0, [](double a) { return a > 0.5; });
    const size_t outEnds = first(out, fadeStarts, [](double a) { return a < 0.03; });
    ASSERT_LT(outEnds, out.size()) << "the outgoing title never fell silent";

    QString curve;
    for (size_t i = outStarts; i < std::min(out.size(), outEnds + 10); ++i)
        curve += QString(" %1/%2").arg(out[i], 0, 'f', 2).arg(in[i], 0, 'f', 2);
    SCOPED_TRACE("out/in per 50 ms:" + curve.toStdString());

    // Before the fade the outgoing tone plays alone at full level.
    for (size_t i = outStarts + 1; i < fadeStarts; ++i) {
        EXPECT_NEAR(out[i], 1.0, 0.03) << "window " << i;
        EXPECT_LT(in[i], 0.02) << "window " << i;
    }
    // The outgoing tone falls evenly across the fade time; the incoming title starts at half of
    // it and then plays at full level while the other one keeps falling.
    EXPECT_NEAR(double(outEnds - fadeStarts) * 0.05, kFade, 0.15);
    EXPECT_NEAR(double(inStarts - fadeStarts) * 0.05, kFade / 2, 0.15);
    for (size_t i = fadeStarts + 1; i <= outEnds; ++i) {
        const double expected = 1.0 - double(i - fadeStarts) * 0.05 / kFade;
        EXPECT_NEAR(out[i], expected, 0.08) << "outgoing at window " << i;
        if (i > inStarts) {
            EXPECT_NEAR(in[i], 1.0, 0.03) << "incoming at window " << i;
        }
    }
    EXPECT_LT(ToneAnalysis::Rms(recorded.at("sink_b")), 1e-4) << "sound on the second sink";
}

// Pre-listening beside the decks: deck 1 plays one tone on the main card while the monitor plays
// another on the pre-listening card; each card sounds with its own tone only.
TEST_F(PulseOutput, TheMonitorSoundsOnTheSecondCardBesideTheDeck)
{
    constexpr int kDeckTone = 440, kMonitorTone = 1000;
    SteadyClock clock;
    SYSTEM_IMAGE system;
    AudioEngine engine(AudioEngine::Mode::System);
    const std::optional<int> main = DeviceNamed(engine, PulseRig::PcmName("sink_a"));
    const std::optional<int> pre = DeviceNamed(engine, PulseRig::PcmName("sink_b"));
    ASSERT_TRUE(main && pre) << engine.DeviceNames().join(", ").toStdString();
    system.SoundDevice = *main;
    system.PreDevice = *pre;
    ASSERT_TRUE(engine.Init(*main));
    Playlist p(clock);
    auto [questions, list, navigator, history] = p.Parts();
    TWishlist wishlist{{questions, system, clock}};
    TPlayerPoller poller{clock};
    TPlayerTitle onAir, preListened;
    onAir.FileName = Tone("deck.wav", 2.0, kDeckTone);
    preListened.FileName = Tone("monitor.wav", 2.0, kMonitorTone);
    list.AppendTitles({TTitleRef(&onAir)}, false, false);
    TSinglePlayer deck1({engine, clock, system}, *main), deck2({engine, clock, system}, *main);
    TSinglePlayer monitorPlayer({engine, clock, system}, *pre);
    for (TSinglePlayer* player : {&deck1, &deck2, &monitorPlayer}) poller.Add(player);
    TDeckControl decks({deck1, deck2, navigator, history, questions, engine, clock, system, poller},
                       {100, 20});
    TMonitor monitor({monitorPlayer, engine, system, questions, decks, navigator, wishlist});
    monitor.SetVolumePosition(0);  // full volume, as the deck

    const auto recorded = Record([&] {
        list.SetCurrentRow(1);
        decks.PlayButton();
        monitor.PreListen(&preListened);
        RunFor(1600, [&] { poller.Tick(); });
    });
    deck1.Stop(false);
    monitorPlayer.Stop(false);
    EXPECT_TRUE(questions.asked.empty()) << "the device check let it play";

    const struct {
        const char* sink;
        int own;
        int other;
    } cases[] = {{"sink_a", kDeckTone, kMonitorTone}, {"sink_b", kMonitorTone, kDeckTone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sink);
        const std::vector<float>& samples = recorded.at(c.sink);
        const size_t onset = ToneAnalysis::FirstSound(samples, 0.01f);
        ASSERT_LT(onset + kRate, samples.size()) << "no second of sound recorded";
        const std::span<const float> steady(samples.data() + onset + kRate / 5, kRate / 2);
        EXPECT_NEAR(ToneAnalysis::ToneAmplitude(steady, c.own, kRate) / kToneAmplitude, 1.0, 0.05);
        EXPECT_LT(ToneAnalysis::ToneAmplitude(steady, c.other, kRate) / kToneAmplitude, 0.01)
            << "the other card's tone leaks in";
    }
}

// The incoming title never changes the outgoing one: a 48 kHz title fades out at its own pitch
// while the 44.1 kHz title after it starts with its own settings (five semitones up). Before, the
// incoming title's rate and pitch reached both decks: the outgoing 1000 Hz fell to 919 Hz.
TEST_F(PulseOutput, AnIncomingTitlesSoundValuesLeaveTheFadingTitleAlone)
{
    constexpr int kOut = 1000, kIn = 440;
    const double raisedIn = kIn * std::pow(2.0, 5.0 / 12.0);
    SteadyClock clock;
    SYSTEM_IMAGE system;
    AudioEngine engine(AudioEngine::Mode::System);
    ASSERT_TRUE(engine.Init(-1));
    Playlist p(clock);
    auto [questions, list, navigator, history] = p.Parts();
    CountingPump pump;
    DMMusicDB db{TMusicDBServices{&questions, &p.progress, &pump, &clock}};
    db.DatabasePath = files_.filePath("DM_DB.dmd");
    TPlayerPoller poller{clock};
    TPlayerTitle outgoing, incoming;
    outgoing.FileName = files_.filePath("out48.wav");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                           "sine=frequency=1000:sample_rate=48000:duration=3",
                                           "-ar", "48000", "-ac", "2", outgoing.FileName}),
              0);
    incoming.FileName = Tone("in.wav", 3.0, kIn);
    incoming.Dsp->Enabled = true;
    incoming.Dsp->Pitch = 5;
    list.AppendTitles({TTitleRef(&outgoing), TTitleRef(&incoming)}, false, false);
    TSinglePlayer deck1({engine, clock, system}, -1), deck2({engine, clock, system}, -1);
    poller.Add(&deck1);
    poller.Add(&deck2);
    TDeckControl decks({deck1, deck2, navigator, history, questions, engine, clock, system, poller},
                       {100, 20});
    TDspControls dsp({deck1, deck2, questions, db});
    for (TSinglePlayer* deck : {&deck1, &deck2}) {
        QObject::connect(deck, &TSinglePlayer::BeforePlay,
                         [&dsp, &decks, deck] { dsp.BeforePlay(*deck, decks.Volume()); });
    }

    const auto recorded = Record([&] { PlayFromFirstRow(decks, list, poller, 3000); });
    deck1.Stop(false);
    deck2.Stop(false);

    // The fade starts at 1 s; the incoming title comes in at 2 s; 2.1-2.5 s both sound.
    const std::vector<float>& samples = recorded.at("sink_a");
    const size_t onset = ToneAnalysis::FirstSound(samples, 0.01f);
    ASSERT_LT(onset + size_t(2.5 * kRate), samples.size());
    const std::span<const float> overlap(samples.data() + onset + size_t(2.1 * kRate),
                                         kRate * 2 / 5);
    const auto level = [&](double frequency) {
        return ToneAnalysis::ToneAmplitude(overlap, frequency, kRate) / kToneAmplitude;
    };
    EXPECT_GT(level(kOut), 0.15) << "the outgoing title at its own pitch, fading";
    EXPECT_LT(level(kOut * 44100.0 / 48000.0), 0.03) << "the outgoing title slowed down";
    EXPECT_LT(level(kOut * std::pow(2.0, 5.0 / 12.0)), 0.03) << "the outgoing title raised";
    EXPECT_GT(level(raisedIn), 0.8) << "the incoming title with its own settings";
    EXPECT_LT(level(kIn), 0.03);
}

}  // namespace
