/*
 * Checks how AudioStream decodes, times, shapes and meters sound by playing streams on an
 * OfflineDevice of an AudioEngine with a manual clock. Every result comes from rendering a known
 * number of milliseconds or frames and reading the recorded interleaved stereo samples. StreamRig
 * opens one stream, attaches it to the default device (-1) and turns the recording into an RMS
 * level, a play time or a spectrum peak. The equalizer, tempo, pitch, rate, volume and gain tests
 * compare a changed stream with a plain one or with numbers derived from the fixture's tone. The
 * allocation tests wrap each Device().Mix in an AllocationWatch to count heap calls on the mixing
 * path.
 */
#include "support/AllocationWatch.h"
#include "support/AudioFixtures.h"
#include "support/ToneAnalysis.h"

#include "core/audio/AudioDevice.h"
#include "core/audio/AudioEngine.h"
#include "core/audio/AudioStream.h"
#include "core/audio/OfflineDevice.h"
#include "core/base/Clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

// One stream on an offline device, recording what it plays.
struct StreamRig {
    // The engine is given this clock's address, so the clock is a member that lives as long as the
    // rig.
    ManualClock clock;
    AudioEngine engine{AudioEngine::Mode::Offline, &clock};
    // Null when the file could not be opened; the tests assert on it before using it.
    std::unique_ptr<AudioStream> stream;

    // A fixture of the shared set, or a file by its full path.
    explicit StreamRig(const QString& fixture)
    {
        // The default device is opened first. The stream is attached only if it opened, so a
        // failed open leaves a null stream instead of failing inside the constructor.
        engine.Init(-1);
        stream = AudioStream::OpenFile(
            QDir::isAbsolutePath(fixture) ? fixture : AudioFixtures::Path(fixture));
        if (stream) stream->AttachTo(engine.Device(-1));
    }
    OfflineDevice& Device() { return *engine.Offline(-1); }
    // Plays `ms` and answers the RMS level (dB) of the left channel over the last half of it.
    double PlayRmsDb(int ms)
    {
        // The recording is emptied on each call, so only this play is measured.
        Device().Recorded.clear();
        Device().Record = true;
        Device().Render(ms);
        const auto& r = Device().Recorded;
        double sum = 0;
        size_t n = 0;
        // Recorded holds interleaved left and right samples. r.size()/2/2*2 is the first even
        // index of the second half, and stepping by 2 sums only left samples: with 2000 samples, i
        // runs from 1000 over 500 left samples.
        for (size_t i = r.size() / 2 / 2 * 2; i < r.size(); i += 2, ++n) sum += double(r[i]) * r[i];
        // Ten times log10 of the mean square gives dB, so a 6 dB difference between two rigs is
        // about a doubled amplitude.
        return 10 * std::log10(sum / double(n));
    }
    // Renders until the stream stops; answers the rendered milliseconds.
    int PlayToEnd(int maxMs)
    {
        int ms = 0;
        // Rendering goes in 10 ms steps, so the answer has a 10 ms grain. maxMs ends the loop for
        // a stream that never stops.
        while (stream->IsActive() && ms < maxMs) {
            Device().Render(10);
            ms += 10;
        }
        return ms;
    }
    int PeakBin()
    {
        // The answer is the index of the largest Fft value. The pitch test turns it into hertz as
        // bin × 44100 / 1024.
        const auto fft = stream->Fft();
        return int(std::max_element(fft.begin(), fft.end()) - fft.begin());
    }
};

class Formats : public testing::TestWithParam<const char*> {};

TEST_P(Formats, DecodeToTheEndAtTheirLength)
{
    // Each format's tone must report about three seconds and play out in about three seconds of
    // rendering, ending with its position at its length.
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
    // The rig's file stream is replaced by one decoded from the bytes read above, attached to the
    // same default device.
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
    // Raising band 4 by 6 dB lifts the 1 kHz tone by about 6 dB against the flat rig. Raising band
    // 0 the same amount leaves it within 0.5 dB.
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
    // Tempo 10 plays 10 % faster. The five-second title ends after about 5000 / 1.1 ≈ 4545 ms of
    // rendering, and its position still reaches 5 s.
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
    // One bin is 44100 / 1024 ≈ 43 Hz, so the 1 kHz tone lands near bin 23 (about 990 Hz), checked
    // within one bin.
    EXPECT_NEAR(bin * 44100.0 / 1024, 1000, 44100.0 / 1024);

    StreamRig shifted("five.wav");
    // A shift of 12 is an octave, so the peak bin doubles, within one bin.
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
    // Each step changes pitch and rate factor together. After 250 ms the low 16 bits of Level must
    // stay above 8000, so the change leaves no silent gap.
    for (float pitch : {1.0f, 2.0f, -1.5f, 0.0f}) {
        rig.stream->SetPitch(pitch);
        rig.stream->SetRateFactor(1.0 + pitch * 0.02);
        rig.Device().Render(250);
        EXPECT_GT(rig.stream->Level() & 0xFFFF, 8000u) << "no gap after the change to " << pitch;
    }
    // One second at 4 % faster, give or take the stretcher's own buffering.
    EXPECT_NEAR(rig.stream->Position() - before, 1.04, 0.1);
}

// A tone file's sample rate and the rate factor the stream is given for it.
struct RateCase {
    int fileRate;
    double factor;
};

// Every title is decoded to the device's rate, so it keeps its own pitch whatever its sample rate;
// the rate factor changes speed and pitch together against the title.
TEST(AudioStream, ATitleKeepsItsPitchWhateverItsSampleRateAndTheFactorScalesSpeedAndPitch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The last case uses the factor 48000 / 44100, the ratio between the two rates used here.
    const RateCase cases[] = {{44100, 1.0}, {48000, 1.0}, {22050, 1.0},   {44100, 0.9},
                              {48000, 0.9}, {48000, 1.1}, {44100, 1.125}, {48000, 48000 / 44100.0}};
    std::map<int, QString> files;
    for (const RateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileRate << " Hz file, factor " << c.factor);
        // One tone file per sample rate, made on first use and reused by later cases with the same
        // rate.
        QString& file = files[c.fileRate];
        if (file.isEmpty())
            file = MakeToneFile(dir.path(), QString("tone%1.wav").arg(c.fileRate), 3.0, {}, 1000,
                                c.fileRate);
        ASSERT_FALSE(file.isEmpty());
        StreamRig rig(file);
        ASSERT_TRUE(rig.stream);
        rig.stream->SetRateFactor(c.factor);
        rig.stream->Play(true);
        // 300 ms are rendered first, so the measured second starts on a settled stream.
        rig.Device().Render(300);
        const double from = rig.stream->Position();
        rig.Device().Recorded.clear();
        rig.Device().Record = true;
        rig.Device().Render(1000);
        std::vector<float> left;
        for (size_t i = 0; i < rig.Device().Recorded.size(); i += 2)
            left.push_back(rig.Device().Recorded[i]);
        // Zero crossings over one second at the device's kRate give the heard frequency, which
        // must be 1000 Hz times the factor whatever the file's rate: factor 0.9 gives 900 Hz. The
        // position must advance by the factor, in seconds.
        EXPECT_NEAR(ToneAnalysis::ZeroCrossingFrequency(left, AudioStream::kRate), 1000 * c.factor,
                    1.0);
        EXPECT_NEAR(rig.stream->Position() - from, c.factor, 0.02)
            << "seconds of the title a second";
    }
}

// Re-applying a pitch or rate factor the stream already has must not build a new stretcher: the
// sound stays sample for sample what it is without the repeats.
TEST(AudioStream, AValueReappliedUnchangedLeavesTheSoundUntouched)
{
    StreamRig once("five.wav");
    StreamRig repeated("five.wav");
    // Both rigs get the same pitch and rate before playing. Only repeated gets them again before
    // every block.
    for (StreamRig* rig : {&once, &repeated}) {
        rig->stream->SetPitch(1.5f);
        rig->stream->SetRateFactor(1.05);
        rig->stream->Play(true);
        rig->Device().Record = true;
    }
    // 40 blocks of kBlockFrames each. The two recordings must then match sample for sample and
    // must not be silent (RMS above 0.05).
    for (int block = 0; block < 40; ++block) {
        repeated.stream->SetPitch(1.5f);
        repeated.stream->SetRateFactor(1.05);
        for (StreamRig* rig : {&once, &repeated})
            rig->Device().RenderFrames(OfflineDevice::kBlockFrames);
    }
    ASSERT_EQ(once.Device().Recorded.size(), repeated.Device().Recorded.size());
    EXPECT_TRUE(once.Device().Recorded == repeated.Device().Recorded);
    EXPECT_GT(ToneAnalysis::Rms(repeated.Device().Recorded), 0.05);
}

TEST(AudioStream, TheMixMakesNoHeapCallWhilePlayingSeekingChangingSettingsAndEndingStretched)
{
    StreamRig rig("five.wav");
    auto second = AudioStream::OpenFile(AudioFixtures::Path("tone.mp3"));
    second->AttachTo(rig.engine.Device(-1));
    for (AudioStream* s : {rig.stream.get(), second.get()}) {
        s->Equalizer().SetGain(3, 4);
        s->Play(true);
    }
    // The user value of the end sync, matched against the event raised at the end.
    constexpr int kEndUser = 77;
    rig.stream->SetSync(AudioStream::kEndOfStream, kEndUser);
    std::vector<float> out(512 * 2);
    size_t allocations = 0;
    // Each block waits for both streams outside the watch, so only the Mix of 512 frames is
    // counted. The loop stops once the first stream ends.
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
    // Every settings change below happens between mix calls, outside the watched span.
    rig.stream->SetTempo(8);
    mix(20);
    rig.stream->SetPitch(3);  // the new stretcher is built here, outside the mix
    second->SetRateFactor(0.9);
    mix(20);
    rig.stream->Equalizer().SetGain(5, -6);  // ramps in the mix
    mix(5);
    rig.stream->SetPosition(1.0);
    second->SlideToSilence(100);
    rig.stream->SetVolume(0.5f);
    mix(40);
    // On to the end with tempo, pitch and rate still changed: the stretcher is drained there.
    rig.stream->SetPitch(2);
    rig.stream->SetRateFactor(1.02);
    // 600 blocks of 512 frames are about 7 s of output, more than the rest of the title needs from
    // position 1.0, so the end falls inside this call.
    mix(600);
    EXPECT_EQ(rig.stream->Tempo(), 8.0f);
    EXPECT_EQ(rig.stream->Pitch(), 2.0f);
    EXPECT_EQ(rig.stream->RateFactor(), 1.02);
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
    // Tempo -20 plays at 0.8 speed, so the one-second title takes about 1 / 0.8 = 1.25 s, counted
    // as blocks × 512 frames at 44100 Hz.
    EXPECT_NEAR(blocks * 512 / 44100.0, 1.0 / 0.8, 0.05);
    EXPECT_EQ(allocations, 0u);
}

TEST(AudioStream, FullScaleToneReadsFullLevelAndVolumeScalesIt)
{
    StreamRig rig("full.wav");
    rig.stream->Play(true);
    rig.Device().Render(200);
    const uint32_t level = rig.stream->Level();
    // Level packs one 16-bit peak into each half. A full-scale tone reads above 32000 in both
    // halves.
    EXPECT_GT(level & 0xFFFF, 32000u);
    EXPECT_GT(level >> 16, 32000u);
    rig.stream->SetVolume(0.5f);
    rig.Device().Render(50);
    // Volume 0.5 halves the low half to about 16384. After a pause both halves read 0.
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
    // The 500 ms slide starts after 100 ms of play. After 450 ms of it the stream still plays with
    // some volume; 100 ms later it has stopped at volume 0.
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
    // Device gain 0.25 brings the full-scale tone's recorded peak down to about 0.25.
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
    // Only left samples are compared. A reference below 0.05 in magnitude gives NaN, so samples
    // near a zero crossing cannot inflate the ratio.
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

    // One gain value per frame over the six recorded blocks: four before the step and two after
    // it.
    const std::vector<double> gain = GainCurve(stepped, reference);
    ASSERT_EQ(gain.size(), size_t(6 * kBlock));
    int checked = 0;
    for (int i = 0; i < 6 * kBlock; ++i) {
        if (std::isnan(gain[size_t(i)])) continue;
        const int inRamp = i - 4 * kBlock;  // frame of the buffer after the step
        // Before the step the ratio is 1, and after the next buffer it is 0.5. In between it falls
        // linearly: the ramp's frame 0 gives 1 - 0.5/kBlock, and its last frame gives 0.5.
        const double expected = inRamp < 0         ? 1.0
                                : inRamp >= kBlock ? 0.5
                                                   : 1.0 - 0.5 * (inRamp + 1) / kBlock;
        ASSERT_NEAR(gain[size_t(i)], expected, 1e-4) << "frame " << i;
        ++checked;
    }
    // More than three of the six blocks must have been checked, so the NaN skips cannot leave the
    // test nearly empty.
    EXPECT_GT(checked, 3 * kBlock);
}

// The recorded left channel's third difference: a tone of 1 kHz barely passes it, a jump or a
// transient (what clicks) does.
std::vector<double> Clicks(const std::vector<float>& recorded)
{
    std::vector<double> out;
    // i starts at 6 so that the earliest left sample used, i - 6, is index 0. The weights 1, -3,
    // 3, -1 form the third difference.
    for (size_t i = 6; i < recorded.size(); i += 2)
        out.push_back(std::abs(double(recorded[i]) - 3.0 * recorded[i - 2] + 3.0 * recorded[i - 4] -
                               recorded[i - 6]));
    return out;
}

// A moved band slider ramps the band across one buffer, as the volume does: the sound around the
// move carries no more high-frequency energy than the steady tone after it.
TEST(AudioStream, ABandMoveRampsWithoutAClick)
{
    constexpr int kBlock = OfflineDevice::kBlockFrames;
    const struct {
        const char* name;
        std::vector<std::pair<int, float>> before, after;
    } cases[] = {
        {"1 kHz band up", {}, {{4, 12}}},
        {"1 kHz band from up to down", {{4, 12}}, {{4, -12}}},
        {"600 Hz band down", {}, {{3, -12}}},
        {"every band at once (the preamp)",
         {{4, 6}},
         {{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}, {8, 9}, {9, 9}}},
        {"back to flat", {{4, 12}, {5, -6}}, {{4, 0}, {5, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRig rig("five.wav");
        // The "before" gains are set ahead of Play, so they have settled by the time recording
        // starts.
        for (auto [band, dB] : c.before) rig.stream->Equalizer().SetGain(band, dB);
        rig.stream->Play(true);
        // 20 blocks let the stream settle. The recording then holds 4 steady blocks, the move, and
        // the 24 blocks after it.
        rig.Device().RenderFrames(20 * kBlock);
        rig.Device().Record = true;
        rig.Device().RenderFrames(4 * kBlock);
        for (auto [band, dB] : c.after) rig.stream->Equalizer().SetGain(band, dB);
        rig.Device().RenderFrames(24 * kBlock);
        const std::vector<double> clicks = Clicks(rig.Device().Recorded);
        // The move, the ramp and what follows; and the steady tone well after it.
        const double aroundMove =
            *std::max_element(clicks.begin() + 3 * kBlock, clicks.begin() + 9 * kBlock);
        const double before = *std::max_element(clicks.begin(), clicks.begin() + 3 * kBlock);
        const double after = *std::max_element(clicks.end() - 4 * kBlock, clicks.end());
        // Around the move, the third difference may reach at most twice the larger of the steady
        // values before and after it.
        EXPECT_LT(aroundMove, 2 * std::max(before, after))
            << "before " << before << ", after " << after;
    }
}

// Pause, Stop and a resume cut the sound between two buffers: the gate fades it out over the
// 10 ms after the cut, or in over the 10 ms after the resume, and no sample jumps.
TEST(AudioStream, PauseStopAndResumeFadeOverTenMillisecondsInsteadOfCutting)
{
    constexpr int kBlock = OfflineDevice::kBlockFrames;
    constexpr int kRamp = 441;     // 10 ms
    constexpr double kTone = 0.5;  // five.wav's amplitude
    const struct {
        const char* name;
        std::function<void(AudioStream&, OfflineDevice&)> before, cut;
        bool fadesIn;
    } cases[] = {
        {"pause", {}, [](AudioStream& s, OfflineDevice&) { s.Pause(); }, false},
        {"stop", {}, [](AudioStream& s, OfflineDevice&) { s.Stop(); }, false},
        {"resume",
         [](AudioStream& s, OfflineDevice& d) {
             s.Pause();
             d.RenderFrames(8 * kBlock);
         },
         [](AudioStream& s, OfflineDevice&) { s.Play(false); }, true},
        {"a seek while playing",
         {},
         [](AudioStream& s, OfflineDevice&) { s.SetPosition(2.0); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRig rig("five.wav");
        rig.stream->Play(true);
        rig.Device().RenderFrames(20 * kBlock);
        rig.Device().Record = true;
        rig.Device().RenderFrames(2 * kBlock);
        // steady is the tone's own largest third difference, the yardstick for the cut.
        const std::vector<double> toneClicks = Clicks(rig.Device().Recorded);
        const double steady = *std::max_element(toneClicks.begin(), toneClicks.end());
        if (c.before) c.before(*rig.stream, rig.Device());
        // The recording is emptied just before the cut, so r[0] is the first frame after it.
        rig.Device().Recorded.clear();
        c.cut(*rig.stream, rig.Device());
        rig.Device().RenderFrames(2 * kBlock);
        const std::vector<float>& r = rig.Device().Recorded;
        double firstPeak = 0;
        for (int i = 0; i < kRamp; ++i) {
            // The envelope of the fade, give or take the tone's own step per sample.
            const double gain = c.fadesIn ? double(i + 1) / kRamp : double(kRamp - i - 1) / kRamp;
            ASSERT_LE(std::abs(r[size_t(i) * 2]), kTone * gain + 1e-3) << "frame " << i;
            // The largest of the first 50 frames must exceed 0.8 × 0.5 = 0.4, so the fade-out
            // starts from the sound's level and not from silence.
            if (i < 50) firstPeak = std::max(firstPeak, double(std::abs(r[size_t(i) * 2])));
        }
        if (c.fadesIn) {
            const auto after = r.begin() + 2 * kRamp;
            EXPECT_NEAR(*std::max_element(after, r.end()), kTone, 0.01) << "full level after";
        } else {
            EXPECT_GT(firstPeak, 0.8 * kTone) << "the fade starts where the sound was";
            // Silent after the fade (a seek then fades the new place in).
            const int silentUpTo =
                c.name == std::string("a seek while playing") ? kBlock : 2 * kBlock;
            for (int i = kRamp; i < silentUpTo; ++i)
                ASSERT_EQ(r[size_t(i) * 2], 0.0f) << "frame " << i;
        }
        const std::vector<double> clicks = Clicks(r);
        // No third difference across the cut may exceed three times that of the steady tone.
        EXPECT_LT(*std::max_element(clicks.begin(), clicks.end()), 3 * steady)
            << "steady " << steady;
    }
}

TEST(AudioStream, AttachToAFullDeviceIsRefusedAndLeavesTheStreamWithoutDevice)
{
    StreamRig rig("short1.wav");
    std::vector<std::unique_ptr<AudioStream>> others;
    // The loop starts at 1 because the rig's own stream fills one slot. The device then holds
    // kMaxStreams streams, and the next attach is refused.
    for (int i = 1; i < AudioDevice::kMaxStreams; ++i) {
        others.push_back(AudioStream::OpenFile(AudioFixtures::Path("short1.wav")));
        ASSERT_TRUE(others.back()->AttachTo(rig.engine.Device(-1)));
    }
    auto refused = AudioStream::OpenFile(AudioFixtures::Path("short1.wav"));
    EXPECT_FALSE(refused->AttachTo(rig.engine.Device(-1)));
    EXPECT_EQ(refused->Device(), nullptr);
    // A null device is refused as well.
    EXPECT_FALSE(refused->AttachTo(nullptr));
}

TEST(AudioStream, ADeviceClosedUnderAPlayingStreamStopsIt)
{
    StreamRig rig("five.wav");
    rig.stream->Play(true);
    rig.Device().Render(100);
    ASSERT_TRUE(rig.stream->IsActive());
    // Freeing device -1 under the playing stream detaches the stream and stops it.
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
    // Device gain 0.25 is set after 3 blocks. The ratio falls linearly across the next buffer,
    // from 1 - 0.75/kBlock down to 0.25, and stays there; NaN frames are skipped.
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
