// The engine alone on the real output path: streams played through PortAudio into a private
// PulseAudio daemon's null sink, recorded from its monitor. What the operator hears when the
// machine is busy, at a pause, and from files of another sample rate. Its own program, because the
// rig sets the process's sound environment.
#include "support/AudioFixtures.h"
#include "support/PulseSuite.h"
#include "support/ToneAnalysis.h"

#include "core/audio/AudioEngine.h"
#include "core/audio/AudioStream.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = PulseRig::kRate;
// ffmpeg's sine source plays at an eighth of full scale.
constexpr double kToneAmplitude = 0.125;

class PulseEngine : public PulseSuite {
protected:
    static void SetUpTestSuite() { StartRig({"sink_a"}); }
    static void TearDownTestSuite() { StopRig(); }
    void SetUp() override
    {
        PulseSuite::SetUp();
        ASSERT_TRUE(files_.isValid());
        // After the rig: PortAudio finds the daemon through the environment the rig set.
        engine_ = std::make_unique<AudioEngine>(AudioEngine::Mode::System);
        ASSERT_TRUE(engine_->Init(-1));
    }

    // A stream of a tone file on the default device (the sink), decoded ahead and ready to play.
    std::unique_ptr<AudioStream> Tone(double seconds, int frequency, int sampleRate = 44100)
    {
        const QString file = MakeToneFile(
            files_.path(), QString("t%1-%2-%3.wav").arg(frequency).arg(sampleRate).arg(seconds),
            seconds, {}, frequency, sampleRate);
        if (file.isEmpty()) return nullptr;
        auto stream = AudioStream::OpenFile(file);
        if (!stream || !stream->AttachTo(engine_->Device(-1))) return nullptr;
        while (!stream->AudioReady()) QThread::msleep(5);
        return stream;
    }
    // The sink's left channel while `play` runs.
    std::vector<float> Record(const std::function<void()>& play)
    {
        EXPECT_TRUE(rig_->StartRecording("sink_a")) << rig_->Error().toStdString();
        play();
        // What is still on its way through the daemon.
        QThread::msleep(200);
        return rig_->StopRecording("sink_a");
    }

    QTemporaryDir files_;
    std::unique_ptr<AudioEngine> engine_;
};

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Every core kept busy, twice over, as a compiler does: threads that spin until stopped, and stop
// by themselves after `limit` however the test ends.
class LoadGenerator {
public:
    explicit LoadGenerator(std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        const unsigned count = 2 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back([this, until] {
                double x = 1;
                while (!stop_.load(std::memory_order_relaxed) &&
                       std::chrono::steady_clock::now() < until)
                    for (int k = 0; k < 100000; ++k) x = std::sqrt(x + k);
                sink_.store(x, std::memory_order_relaxed);
            });
    }
    ~LoadGenerator() { Stop(); }
    void Stop()
    {
        stop_.store(true);
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }
    size_t Threads() const { return threads_.size(); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<double> sink_{0};
    std::vector<std::thread> threads_;
};

struct Stretch {
    size_t at, length;
};

// Stretches of at least `minimum` samples where the sound is digitally silent, between the first
// and the last sound of the recording.
std::vector<Stretch> SilentStretches(const std::vector<float>& samples, size_t minimum)
{
    constexpr float kSilent = 1e-3f;  // -60 dB: nothing of a tone at -18 dB is left
    const size_t first = ToneAnalysis::FirstSound(samples, 0.01f);
    size_t last = samples.size();
    while (last > first && std::abs(samples[last - 1]) <= 0.01f) --last;
    std::vector<Stretch> found;
    for (size_t i = first; i < last;) {
        if (std::abs(samples[i]) >= kSilent) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < last && std::abs(samples[end]) < kSilent) ++end;
        if (end - i >= minimum) found.push_back({i, end - i});
        i = end;
    }
    return found;
}

std::string Describe(const std::vector<Stretch>& stretches)
{
    std::string text;
    for (const Stretch& s : stretches)
        text += " " + std::to_string(s.length * 1000 / kRate) + " ms at " +
                std::to_string(double(s.at) / kRate).substr(0, 5) + " s;";
    return text;
}

// A cross-fade while every core is busy: the outgoing tone slides to silence over 2 s, the incoming
// one starts half-way, and the recording has no silent stretch from the first sound to the last.
TEST_F(PulseEngine, ACrossFadeUnderFullLoadHasNoSilentStretch)
{
    constexpr int kOut = 440, kIn = 1000;
    auto outgoing = Tone(5.0, kOut);
    auto incoming = Tone(4.0, kIn);
    ASSERT_TRUE(outgoing && incoming);
    size_t loadThreads = 0;
    const std::vector<float> samples = Record([&] {
        LoadGenerator load(std::chrono::seconds(20));
        loadThreads = load.Threads();
        Sleep(300);  // the load is on before the sound starts
        outgoing->SetVolume(1);
        outgoing->Play(true);
        Sleep(2500);
        outgoing->SlideToSilence(2000);
        Sleep(1000);
        incoming->Play(true);
        Sleep(3500);  // the incoming tone plays to its end under load
        load.Stop();
    });
    SCOPED_TRACE(testing::Message() << loadThreads << " busy threads");
    ASSERT_GT(samples.size(), size_t(6 * kRate)) << "the recording is too short";

    // 2 ms of silence is already a dropout to the ear.
    const std::vector<Stretch> silent = SilentStretches(samples, kRate / 500);
    EXPECT_TRUE(silent.empty()) << silent.size() << " silent stretches:" << Describe(silent);

    // And it was the cross-fade: the outgoing tone alone first, the incoming one alone at the end.
    const size_t onset = ToneAnalysis::FirstSound(samples, 0.01f);
    ASSERT_LT(onset + 6 * size_t(kRate), samples.size());
    const std::span<const float> early(samples.data() + onset + kRate, kRate / 2);
    const std::span<const float> late(samples.data() + onset + 5 * kRate, kRate / 2);
    EXPECT_NEAR(ToneAnalysis::ToneAmplitude(early, kOut, kRate) / kToneAmplitude, 1.0, 0.05);
    EXPECT_NEAR(ToneAnalysis::ToneAmplitude(late, kIn, kRate) / kToneAmplitude, 1.0, 0.05);
    EXPECT_LT(ToneAnalysis::ToneAmplitude(late, kOut, kRate) / kToneAmplitude, 0.02);
}

// Pause, resume and Stop fade over 10 ms: the recorded wave never jumps further from one sample to
// the next than the tone itself does, and the pause is there.
TEST_F(PulseEngine, PauseResumeAndStopDoNotJump)
{
    constexpr int kTone = 1000;
    auto stream = Tone(4.0, kTone);
    ASSERT_TRUE(stream);
    const std::vector<float> samples = Record([&] {
        stream->Play(true);
        Sleep(1000);
        stream->Pause();
        Sleep(500);
        stream->Play(false);
        Sleep(1000);
        stream->Stop();
        Sleep(300);
    });
    const size_t onset = ToneAnalysis::FirstSound(samples, 0.01f);
    ASSERT_LT(onset + 2 * size_t(kRate), samples.size()) << "no two seconds of sound";

    // The pause: one stretch of silence of about half a second inside the sound.
    const std::vector<Stretch> silent = SilentStretches(samples, kRate / 10);
    ASSERT_EQ(silent.size(), 1u) << Describe(silent);
    EXPECT_NEAR(double(silent[0].length) / kRate, 0.5, 0.1);

    // The largest step of the steady tone, and the largest anywhere in the recording.
    const double toneStep = kToneAmplitude * 2 * std::sin(std::numbers::pi * kTone / kRate);
    double largest = 0;
    size_t largestAt = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (const double step = std::abs(double(samples[i]) - samples[i - 1]); step > largest) {
            largest = step;
            largestAt = i;
        }
    EXPECT_LT(largest, 1.1 * toneStep) << "a jump at " << double(largestAt) / kRate << " s";
}

// Files of another sample rate are decoded to the device's: a tone of 1 kHz sounds at 1 kHz, and
// the rate factor moves it by its own ratio.
TEST_F(PulseEngine, AFileSoundsAtItsOwnPitchWhateverItsSampleRate)
{
    const struct {
        int fileRate;
        double factor;
    } cases[] = {{44100, 1.0}, {48000, 1.0}, {48000, 0.95}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileRate << " Hz file, factor " << c.factor);
        auto stream = Tone(1.5, 1000, c.fileRate);
        ASSERT_TRUE(stream);
        stream->SetRateFactor(c.factor);
        const std::vector<float> samples = Record([&] {
            stream->Play(true);
            Sleep(1300);
        });
        const size_t onset = ToneAnalysis::FirstSound(samples, 0.01f);
        ASSERT_LT(onset + kRate, samples.size()) << "no second of sound recorded";
        const std::span<const float> steady(samples.data() + onset + kRate / 5, kRate / 2);
        EXPECT_NEAR(ToneAnalysis::ZeroCrossingFrequency(steady, kRate), 1000 * c.factor, 2.0);
    }
}

}  // namespace
