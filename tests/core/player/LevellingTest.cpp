#include "core/audio/LoudnessAnalysis.h"

#include "support/AudioFixtures.h"
#include "support/PlayerRig.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// A deck's player with levelling and silence skipping as the options set them.
struct DeckRig : PlayerRig {
    QTemporaryDir dir;

    DeckRig(bool loudness, bool skipSilence)
    {
        system.Loudness = loudness;
        system.LoudnessTarget = -18;
        system.SkipSilence = skipSilence;
        player->Channel().SetLevelling(true);
    }
    // Made, measured as the background scan does, and loaded.
    void LoadMeasured(const QString& name, const QString& source)
    {
        title.Reset();
        title.FileName = MakeSourceFile(dir.path(), name, source);
        ASSERT_FALSE(title.FileName.isEmpty());
        const auto loudness = AnalyseLoudness(title.FileName);
        ASSERT_TRUE(loudness);
        title.LoudnessLufs = float(loudness->lufs);
        title.TruePeakDbtp = float(loudness->peakDbtp);
        title.SoundStart = float(loudness->soundStart);
        title.SoundEnd = float(loudness->soundEnd);
        title.Measured = true;
        player->SetTitle(&title);
        player->SetVolume(100);
    }
    std::vector<float> PlayFor(int ms)
    {
        Device().Record = true;
        player->Play();
        Render(ms);
        return Device().Recorded;
    }
};

// Two titles 10 dB apart come out at the target; a title whose rise would clip is held below
// -1 dBTP.
TEST(Levelling, TitlesPlayAtTheTargetAndNeverAboveTheCeiling)
{
    for (const char* volume : {"0.3", "0.0949"}) {
        DeckRig rig(true, false);
        rig.LoadMeasured(
            "tone.wav",
            QStringLiteral("sine=frequency=1000:sample_rate=44100:duration=6,volume=") + volume);
        const auto out = IntegratedLoudness(rig.PlayFor(5000));
        ASSERT_TRUE(out);
        EXPECT_NEAR(*out, -18.0, 0.5) << "volume " << volume;
    }

    DeckRig rig(true, false);
    rig.LoadMeasured("spiky.wav",
                     "aevalsrc=exprs='0.0316*sin(2*PI*1000*t)+if(lt(mod(t,1),0.0005),"
                     "0.95,0)':s=44100:d=5");
    const std::vector<float> out = rig.PlayFor(4500);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(20.0 * std::log10(peak), -1.0 + 0.05);
    EXPECT_GT(20.0 * std::log10(peak), -3.0) << "lowered only as far as needed";

    DeckRig off(false, false);
    off.LoadMeasured("quiet.wav", "sine=frequency=1000:sample_rate=44100:duration=6,volume=0.0949");
    EXPECT_NEAR(*IntegratedLoudness(off.PlayFor(5000)), off.title.LoudnessLufs, 0.5)
        << "off: the title as it is";
}

// 2 s silent intro, 10 s of sound, 4 s silent tail, fade 3 s: with the option the deck starts
// at the first sound and the fade starts 3 s before the last sound.
TEST(SkipSilence, StartAtTheFirstSoundAndFadeBeforeTheLast)
{
    struct Case {
        bool skip;
        double start, fadePoint, shownLength;
    };
    for (const Case& c : {Case{true, 2.0, 9.0, 12.0}, Case{false, 0.0, 13.0, 16.0}}) {
        DeckRig rig(false, c.skip);
        rig.player->SetFadeTime(3000);
        rig.LoadMeasured("framed.wav",
                         "aevalsrc=exprs='if(between(t,2,12),0.5*sin(2*PI*440*t),0)':s=44100:d=16");
        double shownLength = 0;
        QObject::connect(rig.player.get(), &TSinglePlayer::PositionChanged,
                         [&](double, double length) { shownLength = length; });
        rig.player->Play();
        rig.Render(200);
        EXPECT_NEAR(rig.player->Position(), c.start + 0.2, 0.1) << "skip " << c.skip;
        EXPECT_NEAR(shownLength, c.shownLength, 0.05) << "remaining time follows";
        ASSERT_TRUE(rig.RenderUntil(
            [&] { return rig.PositionOf(int(TPlayerEvent::FadePoint)) >= 0; }, 20000));
        EXPECT_NEAR(rig.PositionOf(int(TPlayerEvent::FadePoint)), c.fadePoint, 0.05)
            << "skip " << c.skip;
    }
}

}  // namespace
