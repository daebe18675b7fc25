#include "core/audio/LoudnessAnalysis.h"

#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// What ffmpeg's own R128 meter says of the file: integrated loudness.
double FfmpegLoudness(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(60000)) return 0;
    const QString log = QString::fromUtf8(ffmpeg.readAllStandardError());
    const auto match =
        QRegularExpression(QStringLiteral("I:\\s+(-?[0-9.]+) LUFS")).globalMatch(log);
    double last = 0;
    for (auto it = match; it.hasNext();) last = it.next().captured(1).toDouble();
    return last;  // the summary comes last
}

TEST(LoudnessAnalysis, MatchesFfmpegsMeter)
{
    QTemporaryDir dir;
    const QStringList files{
        MakeSourceFile(dir.path(), "quiet.wav",
                       "sine=frequency=1000:sample_rate=44100:duration=6,volume=0.1"),
        MakeSourceFile(dir.path(), "bass.wav",
                       "sine=frequency=80:sample_rate=44100:duration=6,volume=0.7"),
        MakeMusicFile(dir.path(), "music.mp3", 8)};
    for (const QString& file : files) {
        ASSERT_FALSE(file.isEmpty());
        const auto ours = AnalyseLoudness(file);
        ASSERT_TRUE(ours) << file.toStdString();
        EXPECT_NEAR(ours->lufs, FfmpegLoudness(file), 0.2) << file.toStdString();
        EXPECT_LT(ours->peakDbtp, 0.5);
    }
}

// The sound range: a silent intro and a silent tail are outside it; silence and no audio give
// no values at all.
TEST(LoudnessAnalysis, SoundRangeLeavesOutSilence)
{
    QTemporaryDir dir;
    const QString framed =
        MakeSourceFile(dir.path(), "framed.wav",
                       "aevalsrc=exprs='if(between(t,2,5),0.5*sin(2*PI*440*t),0)':s=44100:d=9");
    const auto loudness = AnalyseLoudness(framed);
    ASSERT_TRUE(loudness);
    EXPECT_NEAR(loudness->soundStart, 2.0, 0.01);
    EXPECT_NEAR(loudness->soundEnd, 5.0, 0.01);

    const QString silent = MakeSourceFile(dir.path(), "silent.wav", "aevalsrc=0:s=44100:d=3");
    EXPECT_FALSE(AnalyseLoudness(silent));
    EXPECT_FALSE(AnalyseLoudness(AudioFixtures::Path("text.mp3")));
    const std::atomic<bool> cancelled{true};
    EXPECT_FALSE(AnalyseLoudness(framed, &cancelled));
}

TEST(LoudnessAnalysis, GainReachesTheTargetBelowThePeakCeiling)
{
    struct Case {
        double lufs, peak, target, gain;
    };
    for (const Case& c : {Case{-28, -12, -18, 10},     // quiet, room above
                          Case{-8, -0.1, -18, -10},    // loud: lowered
                          Case{-30, -0.5, -18, -0.5},  // spiky: the peak limits the rise
                          Case{-20, -1.0, -18, 0}})    // already at the ceiling
        EXPECT_NEAR(LoudnessGainDb(TLoudness{c.lufs, c.peak, 0, 0}, c.target), c.gain, 1e-9)
            << c.lufs << " " << c.peak;
}

}  // namespace
