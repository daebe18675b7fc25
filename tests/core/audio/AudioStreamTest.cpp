#include "support/AllocationWatch.h"
#include "support/AudioFixtures.h"

#include "core/audio/AudioDevice.h"
#include "core/audio/AudioEngine.h"
#include "core/audio/AudioStream.h"
#include "core/audio/OfflineDevice.h"
#include "core/base/Clock.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <memory>

namespace {

// One stream on an offline device, recording what it plays.
struct StreamRig {
    ManualClock clock;
    AudioEngine engine{AudioEngine::Mode::Offline, &clock};
    std::unique_ptr<AudioStream> stream;

    explicit StreamRig(const QString& fixture)
    {
        engine.Init(-1);
        stream = AudioStream::OpenFile(AudioFixtures::Path(fixture));
        if (stream) stream->AttachTo(engine.Device(-1));
    }
    OfflineDevice& Device() { return *engine.Offline(-1); }
    // Plays `ms` and answers the RMS level (dB) of the left channel over the last half of it.
    double PlayRmsDb(int ms)
    {
        Device().Recorded.clear();
        Device().Record = true;
        Device().Render(ms);
        const auto& r = Device().Recorded;
        double sum = 0;
        size_t n = 0;
        for (size_t i = r.size() / 2 / 2 * 2; i < r.size(); i += 2, ++n) sum += double(r[i]) * r[i];
        return 10 * std::log10(sum / double(n));
    }
    // Renders until the stream stops; answers the rendered milliseconds.
    int PlayToEnd(int maxMs)
    {
        int ms = 0;
        while (stream->IsActive() && ms < maxMs) {
            Device().Render(10);
            ms += 10;
        }
        return ms;
    }
    int PeakBin()
    {
        const auto fft = stream->Fft();
        return int(std::max_element(fft.begin(), fft.end()) - fft.begin());
    }
};

class Formats : public testing::TestWithParam<const char*> {};

TEST_P(Formats, DecodeToTheEndAtTheirLength)
{
    StreamRig rig(QString("tone.") + GetParam());
    ASSERT_TRUE(rig.stream);
    EXPECT_NEAR(rig.stream->Length(), 3.0, 0.1);
    rig.stream->Play(true);
    const int ms = rig.PlayToEnd(6000);
    EXPECT_NEAR(ms, 3000, 150);
    EXPECT_NEAR(rig.stream->Position(), rig.stream->Length(), 0.15);
}

INSTANTIATE_TEST_SUITE_P(AudioStream, Formats,
                         testing::Values("mp1", "mp2", "mp3", "wav", "ogg", "aif", "wma", "m4a",
                                         "flac"));

TEST(AudioStream, MemoryImagePlaysLikeTheFile)
{
    QFile file(AudioFixtures::Path("tone.m4a"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    StreamRig rig("tone.m4a");
    rig.stream = AudioStream::OpenMemory(&image);
    ASSERT_TRUE(rig.stream);
    rig.stream->AttachTo(rig.engine.Device(-1));
    rig.stream->Play(true);
    EXPECT_NEAR(rig.PlayToEnd(6000), 3000, 150);
}

TEST(AudioStream, EqualizerBandRaisesItsCentreAndLeavesOthers)
{
    StreamRig flat("five.wav");
    flat.stream->Play(true);
    const double reference = flat.PlayRmsDb(1000);

    StreamRig boosted("five.wav");
    boosted.stream->Equalizer().SetGain(4, 6);  // 1 kHz
    boosted.stream->Play(true);
    EXPECT_NEAR(boosted.PlayRmsDb(1000) - reference, 6.0, 0.5);

    StreamRig low("five.wav");
    low.stream->Equalizer().SetGain(0, 6);  // 60 Hz
    low.stream->Play(true);
    EXPECT_NEAR(low.PlayRmsDb(1000) - reference, 0.0, 0.5);
}

TEST(AudioStream, TempoPlaysTheTitleFaster)
{
    StreamRig rig("five.wav");
    rig.stream->SetTempo(10);
    rig.stream->Play(true);
    const int ms = rig.PlayToEnd(8000);
    EXPECT_NEAR(ms, 5000 / 1.1, 60);
    EXPECT_NEAR(rig.stream->Position(), 5.0, 0.05);
}

TEST(AudioStream, PitchAnOctaveUpDoublesTheSpectrumPeak)
{
    StreamRig plain("five.wav");
    plain.stream->Play(true);
    plain.Device().Render(500);
    const int bin = plain.PeakBin();
    EXPECT_NEAR(bin * 44100.0 / 1024, 1000, 44100.0 / 1024);

    StreamRig shifted("five.wav");
    shifted.stream->SetPitch(12);
    shifted.stream->Play(true);
    shifted.Device().Render(500);
    EXPECT_NEAR(shifted.PeakBin(), 2 * bin, 1);
}

TEST(AudioStream, PitchChangesWhilePlayingKeepThePlaceAndTheSound)
{
    StreamRig rig("five.wav");
    rig.stream->SetTempo(4);
    rig.stream->Play(true);
    rig.Device().Render(1000);
    const double before = rig.stream->Position();
    for (float pitch : {1.0f, 2.0f, -1.5f, 0.0f}) {
        rig.stream->SetPitch(pitch);
        rig.stream->SetRate(pitch == 0 ? 0 : 44100 + pitch * 1000);
        rig.Device().Render(250);
        EXPECT_GT(rig.stream->Level() & 0xFFFF, 8000u) << "no gap after the change to " << pitch;
    }
    // One second at 4 % faster, give or take the stretcher's own buffering.
    EXPECT_NEAR(rig.stream->Position() - before, 1.04, 0.1);
}

TEST(AudioStream, TheMixAllocatesNothingWhilePlayingSeekingChangingSettingsAndEndingStretched)
{
    StreamRig rig("five.wav");
    auto second = AudioStream::OpenFile(AudioFixtures::Path("tone.mp3"));
    second->AttachTo(rig.engine.Device(-1));
    for (AudioStream* s : {rig.stream.get(), second.get()}) {
        s->Equalizer().SetGain(3, 4);
        s->Play(true);
    }
    constexpr int kEndUser = 77;
    rig.stream->SetSync(AudioStream::kEndOfStream, kEndUser);
    std::vector<float> out(512 * 2);
    size_t allocations = 0;
    const auto mix = [&](int blocks) {
        for (int i = 0; i < blocks && rig.stream->IsActive(); ++i) {
            rig.stream->WaitReady();
            second->WaitReady();
            AllocationWatch watch;
            rig.Device().Mix(out.data(), 512);
            allocations += watch.Count();
        }
    };
    mix(20);
    rig.stream->SetTempo(8);
    mix(20);
    rig.stream->SetPitch(3);  // the new stretcher is built here, outside the mix
    second->SetRate(40000);
    mix(20);
    rig.stream->SetPosition(1.0);
    second->SlideToSilence(100);
    rig.stream->SetVolume(0.5f);
    mix(40);
    // On to the end with tempo, pitch and rate still changed: the stretcher is drained there.
    rig.stream->SetPitch(2);
    rig.stream->SetRate(45000);
    mix(600);
    EXPECT_EQ(rig.stream->Tempo(), 8.0f);
    EXPECT_EQ(rig.stream->Pitch(), 2.0f);
    EXPECT_EQ(rig.stream->Rate(), 45000.0f);
    // The title ended: the stream stopped by itself, raised its end sync and stands at its end.
    EXPECT_FALSE(rig.stream->IsActive());
    const auto event = rig.stream->NextEvent();
    ASSERT_TRUE(event) << "the end of the title was never reached";
    EXPECT_EQ(event->user, kEndUser);
    EXPECT_NEAR(rig.stream->Position(), rig.stream->Length(), 0.01);
    EXPECT_EQ(allocations, 0u);
}

TEST(AudioStream, ASlowTitleOnItsFirstStretcherEndsWithoutAllocating)
{
    StreamRig rig("short1.wav");
    rig.stream->SetTempo(-20);  // no new pitch or rate: the stretcher made at load stretches
    rig.stream->SetSync(AudioStream::kEndOfStream, 5);
    rig.stream->Play(true);
    std::vector<float> out(512 * 2);
    size_t allocations = 0;
    int blocks = 0;
    for (; blocks < 400 && rig.stream->IsActive(); ++blocks) {
        rig.stream->WaitReady();
        AllocationWatch watch;
        rig.Device().Mix(out.data(), 512);
        allocations += watch.Count();
    }
    ASSERT_TRUE(rig.stream->NextEvent()) << "the end of the title was never reached";
    EXPECT_NEAR(blocks * 512 / 44100.0, 1.0 / 0.8, 0.05);
    EXPECT_EQ(allocations, 0u);
}

TEST(AudioStream, FullScaleToneReadsFullLevelAndVolumeScalesIt)
{
    StreamRig rig("full.wav");
    rig.stream->Play(true);
    rig.Device().Render(200);
    const uint32_t level = rig.stream->Level();
    EXPECT_GT(level & 0xFFFF, 32000u);
    EXPECT_GT(level >> 16, 32000u);
    rig.stream->SetVolume(0.5f);
    rig.Device().Render(50);
    EXPECT_NEAR(double(rig.stream->Level() & 0xFFFF), 16384, 300);
    rig.stream->Pause();
    rig.Device().Render(50);
    EXPECT_EQ(rig.stream->Level(), 0u);
}

TEST(AudioStream, SlideToSilenceStopsTheStreamAfterItsTime)
{
    StreamRig rig("five.wav");
    rig.stream->Play(true);
    rig.Device().Render(100);
    rig.stream->SlideToSilence(500);
    rig.Device().Render(450);
    EXPECT_TRUE(rig.stream->IsActive());
    EXPECT_GT(rig.stream->Volume(), 0.0f);
    rig.Device().Render(100);
    EXPECT_FALSE(rig.stream->IsActive());
    EXPECT_EQ(rig.stream->Volume(), 0.0f);
}

TEST(AudioStream, DeviceGainScalesTheMix)
{
    StreamRig rig("full.wav");
    rig.engine.SetVolume(-1, 0.25f);
    rig.stream->Play(true);
    rig.Device().Recorded.clear();
    rig.Device().Record = true;
    rig.Device().Render(100);
    const auto& r = rig.Device().Recorded;
    EXPECT_NEAR(*std::max_element(r.begin(), r.end()), 0.25f, 0.01f);
}

// The recorded left channel of `rig` divided by that of `reference`, where the reference is loud
// enough to divide by; NaN elsewhere.
std::vector<double> GainCurve(StreamRig& rig, StreamRig& reference)
{
    const auto& a = rig.Device().Recorded;
    const auto& b = reference.Device().Recorded;
    std::vector<double> gain;
    for (size_t i = 0; i < std::min(a.size(), b.size()); i += 2)
        gain.push_back(std::abs(b[i]) > 0.05f ? double(a[i]) / b[i] : std::nan(""));
    return gain;
}

TEST(AudioStream, AVolumeStepRampsLinearlyAcrossTheNextBuffer)
{
    constexpr int kBlock = OfflineDevice::kBlockFrames;
    StreamRig reference("five.wav");
    StreamRig stepped("five.wav");
    for (StreamRig* rig : {&reference, &stepped}) {
        rig->stream->Play(true);
        rig->Device().Record = true;
        rig->Device().RenderFrames(4 * kBlock);
    }
    stepped.stream->SetVolume(0.5f);
    for (StreamRig* rig : {&reference, &stepped}) rig->Device().RenderFrames(2 * kBlock);

    const std::vector<double> gain = GainCurve(stepped, reference);
    ASSERT_EQ(gain.size(), size_t(6 * kBlock));
    int checked = 0;
    for (int i = 0; i < 6 * kBlock; ++i) {
        if (std::isnan(gain[size_t(i)])) continue;
        const int inRamp = i - 4 * kBlock;  // frame of the buffer after the step
        const double expected = inRamp < 0         ? 1.0
                                : inRamp >= kBlock ? 0.5
                                                   : 1.0 - 0.5 * (inRamp + 1) / kBlock;
        ASSERT_NEAR(gain[size_t(i)], expected, 1e-4) << "frame " << i;
        ++checked;
    }
    EXPECT_GT(checked, 3 * kBlock);
}

TEST(AudioStream, AttachToAFullDeviceIsRefusedAndLeavesTheStreamWithoutDevice)
{
    StreamRig rig("short1.wav");
    std::vector<std::unique_ptr<AudioStream>> others;
    for (int i = 1; i < AudioDevice::kMaxStreams; ++i) {
        others.push_back(AudioStream::OpenFile(AudioFixtures::Path("short1.wav")));
        ASSERT_TRUE(others.back()->AttachTo(rig.engine.Device(-1)));
    }
    auto refused = AudioStream::OpenFile(AudioFixtures::Path("short1.wav"));
    EXPECT_FALSE(refused->AttachTo(rig.engine.Device(-1)));
    EXPECT_EQ(refused->Device(), nullptr);
    EXPECT_FALSE(refused->AttachTo(nullptr));
}

TEST(AudioStream, ADeviceClosedUnderAPlayingStreamStopsIt)
{
    StreamRig rig("five.wav");
    rig.stream->Play(true);
    rig.Device().Render(100);
    ASSERT_TRUE(rig.stream->IsActive());
    rig.engine.Free(-1);
    EXPECT_EQ(rig.stream->Device(), nullptr);
    EXPECT_FALSE(rig.stream->IsActive()) << "a stream that plays nowhere would never end";
}

TEST(AudioStream, ADeviceGainStepRampsLinearlyAcrossTheNextBuffer)
{
    constexpr int kBlock = OfflineDevice::kBlockFrames;
    StreamRig reference("five.wav");
    StreamRig stepped("five.wav");
    for (StreamRig* rig : {&reference, &stepped}) {
        rig->stream->Play(true);
        rig->Device().Record = true;
        rig->Device().RenderFrames(3 * kBlock);
    }
    stepped.engine.SetVolume(-1, 0.25f);
    for (StreamRig* rig : {&reference, &stepped}) rig->Device().RenderFrames(2 * kBlock);

    const std::vector<double> gain = GainCurve(stepped, reference);
    ASSERT_EQ(gain.size(), size_t(5 * kBlock));
    for (int i = 0; i < 5 * kBlock; ++i) {
        if (std::isnan(gain[size_t(i)])) continue;
        const int inRamp = i - 3 * kBlock;
        const double expected = inRamp < 0         ? 1.0
                                : inRamp >= kBlock ? 0.25
                                                   : 1.0 - 0.75 * (inRamp + 1) / kBlock;
        ASSERT_NEAR(gain[size_t(i)], expected, 1e-4) << "frame " << i;
    }
}

}  // namespace
