#include "core/decks/TMixRender.h"

#include "core/audio/AudioDecoder.h"
#include "core/audio/AudioFileWriter.h"
#include "core/audio/OfflineDevice.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/player/TSinglePlayer.h"
#include "support/AudioFixtures.h"
#include "support/FakeOperator.h"
#include "support/ToneAnalysis.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr int kRate = 44100;

// The left channel of a decoded file.
std::vector<float> ReadLeft(const QString& path)
{
    AudioDecoder decoder;
    if (!decoder.OpenFile(path)) return {};
    std::vector<float> left;
    std::vector<float> block(4096 * 2);
    while (const int n = decoder.Read(block.data(), 4096)) {
        for (int i = 0; i < n; ++i) left.push_back(block[size_t(i) * 2]);
    }
    return left;
}

double Amplitude(const std::vector<float>& left, double from, double to, double frequency)
{
    const auto first = size_t(from * kRate);
    const auto count = size_t((to - from) * kRate);
    if (first + count > left.size()) return -1;
    return ToneAnalysis::ToneAmplitude(std::span(left).subspan(first, count), frequency, kRate);
}

struct RenderRig {
    QTemporaryDir dir;
    ScriptedQuestions questions;
    RecordingWait wait;
    DirectProgressRunner progress;
    DMMusicDB db;
    std::vector<std::unique_ptr<TPlayerTitle>> owned;
    TTitleList titles;

    // Titles of 20 s, one tone each.
    explicit RenderRig(const std::vector<int>& tones)
    {
        for (size_t i = 0; i < tones.size(); ++i) {
            const QString name = QString("t%1.wav").arg(i + 1);
            auto title = std::make_unique<TPlayerTitle>();
            title->FileName = MakeToneFile(dir.path(), name, 20.0, {}, tones[i]);
            title->Interpret = "Band";
            title->Title = name;
            title->Length = 20;
            titles.push_back(title.get());
            owned.push_back(std::move(title));
        }
    }
};

// Three titles with a 3 s fade: each next one starts half-way through the fade, so the mix is
// 60 - 2 x 1.5 s long and both tones sound where two titles meet. A title's own settings (here
// five semitones up) are applied as in the program. WAV and FLAC read back the same.
TEST(TMixRender, ThreeTitlesCrossFadedIntoAFile)
{
    const std::vector<int> tones = {440, 1000, 2500};
    const double raised = 1000 * std::pow(2.0, 5.0 / 12.0);
    RenderRig r(tones);
    r.owned[1]->Dsp->Enabled = true;
    r.owned[1]->Dsp->Pitch = 5;
    ASSERT_FALSE(r.owned[2]->FileName.isEmpty());
    TAppSettings settings;
    settings.Controls.FadeTime = 30;

    for (const auto format : {AudioFileWriter::Format::Wav, AudioFileWriter::Format::Flac}) {
        const QString out =
            r.dir.filePath(format == AudioFileWriter::Format::Wav ? "mix.wav" : "mix.flac");
        SCOPED_TRACE(out.toStdString());
        TMixRender render({r.questions, r.wait, r.progress, r.db}, settings);
        EXPECT_DOUBLE_EQ(render.ExpectedSeconds(r.titles), 57.0);
        int reports = 0;
        render.OnProgress = [&reports](double, int) { return ++reports < 0; };
        AudioFileWriter writer;
        ASSERT_TRUE(writer.Open(out, format)) << writer.Error().toStdString();
        const TMixRenderResult result =
            render.Run(r.titles, [&writer](const float* f, int n) { return writer.Write(f, n); });
        ASSERT_EQ(result.end, TMixRenderResult::End::Done);
        EXPECT_EQ(result.started, 3);
        EXPECT_GE(reports, 50);
        ASSERT_TRUE(writer.Finish()) << writer.Error().toStdString();
        EXPECT_FALSE(QFile::exists(out + ".part"));

        const std::vector<float> left = ReadLeft(out);
        EXPECT_EQ(int64_t(left.size()), result.frames);
        // 60 - 2 x 1.5 s. The next deck starts at the first player poll past the half of the
        // fade, as in the program: each of the two transitions may come up to one 50 ms poll
        // and one buffer late, never early.
        const double block = OfflineDevice::kBlockFrames;
        const double poll = TSinglePlayer::kPollMs * kRate / 1000.0;
        EXPECT_GE(double(left.size()), 57.0 * kRate - block);
        EXPECT_LE(double(left.size()), 57.0 * kRate + 2 * (poll + block));
        // Where two titles meet (18.5-20 s and 37-38.5 s), both tones sound: the outgoing one
        // fading, the incoming one at full level (the tones are made at 1/8 scale). A title's own
        // settings reach only its own deck: the first title fades out at its own pitch while the
        // second one starts raised, and the second one fades out raised under the third.
        const double raised0 = tones[0] * std::pow(2.0, 5.0 / 12.0);
        EXPECT_GT(Amplitude(left, 18.7, 19.5, tones[0]), 0.01);
        EXPECT_LT(Amplitude(left, 18.7, 19.5, raised0), 0.003);
        EXPECT_GT(Amplitude(left, 18.7, 19.5, raised), 0.08);
        EXPECT_GT(Amplitude(left, 37.2, 38.0, raised), 0.01);
        EXPECT_LT(Amplitude(left, 37.2, 38.0, tones[1]), 0.003);
        EXPECT_GT(Amplitude(left, 37.2, 38.0, tones[2]), 0.08);
        // Elsewhere one title alone, the second one raised as its own settings say.
        EXPECT_GT(Amplitude(left, 8, 10, tones[0]), 0.08);
        EXPECT_LT(Amplitude(left, 8, 10, raised), 0.003);
        EXPECT_GT(Amplitude(left, 27, 29, raised), 0.08);
        EXPECT_LT(Amplitude(left, 27, 29, tones[1]), 0.003);
        EXPECT_LT(Amplitude(left, 27, 29, tones[0]), 0.003);
        EXPECT_GT(Amplitude(left, 45, 47, tones[2]), 0.08);
        EXPECT_LT(Amplitude(left, 45, 47, raised), 0.003);
    }
}

// A list without one playable file ends at once and writes nothing; a sink that fails stops the
// render; a cancel from the progress stops it.
TEST(TMixRender, EndsWithoutPlayableTitleFailedSinkOrCancel)
{
    RenderRig r({700, 900});
    TAppSettings settings;
    settings.Controls.FadeTime = 20;
    {
        auto title = std::make_unique<TPlayerTitle>();
        title->FileName = r.dir.filePath("gone.wav");
        title->Length = 20;
        TMixRender render({r.questions, r.wait, r.progress, r.db}, settings);
        int64_t written = 0;
        const auto result = render.Run({title.get()}, [&written](const float*, int n) {
            written += n;
            return true;
        });
        EXPECT_EQ(result.end, TMixRenderResult::End::NothingPlayable);
        EXPECT_EQ(written, 0);
    }
    {
        TMixRender render({r.questions, r.wait, r.progress, r.db}, settings);
        int calls = 0;
        const auto result =
            render.Run(r.titles, [&calls](const float*, int) { return ++calls < 3; });
        EXPECT_EQ(result.end, TMixRenderResult::End::WriteFailed);
        EXPECT_EQ(calls, 3);
    }
    {
        TMixRender render({r.questions, r.wait, r.progress, r.db}, settings);
        render.OnProgress = [](double seconds, int) { return seconds >= 2; };
        const auto result = render.Run(r.titles, [](const float*, int) { return true; });
        EXPECT_EQ(result.end, TMixRenderResult::End::Cancelled);
        EXPECT_LT(result.frames, 4 * kRate);
    }
}

}  // namespace
