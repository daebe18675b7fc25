/*
 * Checks the helpers around a player title record. They read bitrate, sample rate and channel mode
 * from audio files, find and hand over the cover picture and check whether a title still exists.
 * They also format the length, rating and last-played texts. Several helpers accept nullptr and
 * give an empty or zero result. A last test checks the table of pitch ranges.
 */
#include "support/AudioFixtures.h"

#include "core/settings/PitchRange.h"
#include "core/titles/PlayerTitleInfo.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Raw bytes of a fixture, used as the expected cover picture.
QByteArray FileBytes(const QString& name)
{
    QFile file(AudioFixtures::Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PlayerTitleInfo, Mp3GivesMpegInfoAndOtherFormatsTheDefaults)
{
    QTemporaryDir dir;
    // A copy with an upper-case extension shows that the MPEG check doesn't depend on the case of
    // the extension.
    const QString upper = dir.filePath("TONE.MP3");
    ASSERT_TRUE(QFile::copy(AudioFixtures::Path("tone.mp3"), upper));
    for (const QString& path : {AudioFixtures::Path("tone.mp3"), upper}) {
        TPlayerTitle title;
        title.FileName = path;
        ReadAudioInfo(&title);
        EXPECT_NEAR(double(title.Bitrate), 128, 2) << path.toStdString();
        EXPECT_EQ(title.SampleRate, 44100u);
        EXPECT_TRUE(title.InfoFlag) << "LAME writes an Info header";
        EXPECT_EQ(title.ChannelMode, QString("Stereo"));
    }
    // The fields are preset with MPEG-like values, so the test shows that ReadAudioInfo overwrites
    // each of them for a non-MPEG file.
    TPlayerTitle wav;
    wav.FileName = AudioFixtures::Path("tone.wav");
    wav.Bitrate = 320;
    wav.SampleRate = 48000;
    wav.ChannelMode = "Stereo";
    wav.InfoFlag = true;
    ReadAudioInfo(&wav);
    EXPECT_EQ(wav.Bitrate, 0u);
    EXPECT_EQ(wav.SampleRate, 44100u);
    EXPECT_FALSE(wav.InfoFlag);
    EXPECT_EQ(wav.ChannelMode, QString("--"));
}

TEST(PlayerTitleInfo, CoverFollowsTheSearchOrderAndTakeCoverGivesTheHeldOneUp)
{
    TPlayerTitle logo;
    logo.FileName = AudioFixtures::Path("logo.mp3");
    ReadAudioInfo(&logo);
    EXPECT_EQ(logo.Cover, FileBytes("red.png")) << "a band logo alone is the cover";

    TPlayerTitle both;
    both.FileName = AudioFixtures::Path("frontback.mp3");
    ReadAudioInfo(&both);
    EXPECT_EQ(both.Cover, FileBytes("red.png")) << "the front cover wins over the back cover";

    // TakeCover hands over a held cover and clears the field; with nothing held, it reads the
    // picture from the file again.
    both.Cover = "held";
    EXPECT_EQ(TakeCover(&both), QByteArray("held"));
    EXPECT_TRUE(both.Cover.isEmpty());
    EXPECT_EQ(TakeCover(&both), FileBytes("red.png")) << "the second call reads the file";

    // A file without any picture gives an empty cover.
    TPlayerTitle plain;
    plain.FileName = AudioFixtures::Path("tone.mp3");
    EXPECT_TRUE(TakeCover(&plain).isEmpty());
}

TEST(PlayerTitleInfo, InvalidOrDestroyedTitlesAreNone)
{
    auto title = std::make_unique<TPlayerTitle>();
    title->FileName = AudioFixtures::Path("missing.mp3");
    // Checking on disk marks the file missing; without the check, the same record still counts as
    // valid.
    EXPECT_FALSE(IsValidTitle(title.get(), true));
    EXPECT_TRUE(title->FileMissing);
    EXPECT_TRUE(IsValidTitle(title.get(), false));
    // The reference notices when the record it points to is destroyed, so the title then counts as
    // invalid.
    const TTitleRef ref(title.get());
    title.reset();
    EXPECT_FALSE(IsValidTitle(ref, false));
    EXPECT_FALSE(IsValidTitle(nullptr, false));
    EXPECT_EQ(TakeCover(nullptr), QByteArray());
    EXPECT_EQ(LengthMs(nullptr), 0);
}

TEST(PlayerTitleInfo, DisplayTexts)
{
    TPlayerTitle title;
    // Length is in seconds and LengthMs cuts off instead of rounding: 212.9996 s is 212999.6 ms,
    // kept as 212999.
    title.Length = 212.9996f;
    EXPECT_EQ(LengthMs(&title), 212999);

    // Zero and negative ratings read as --, and 1 to 5 each have a text.
    const std::vector<std::pair<int, QString>> ratings = {
        {-3, "--"}, {0, "--"}, {1, "Schlecht"}, {2, "Geht so"}, {3, "OK"}, {4, "Gut"}, {5, "Top"}};
    for (const auto& [note, text] : ratings) {
        title.Note = int8_t(note);
        EXPECT_EQ(RatingText(&title), text) << note;
    }
    EXPECT_EQ(title.Note, 5);
    // RatingText also writes back: a negative note is set to 0.
    title.Note = -1;
    RatingText(&title);
    EXPECT_EQ(title.Note, 0) << "a negative rating is set to 0";

    const QDateTime now(QDate(2026, 3, 5), QTime(18, 0, 0));
    // Last-play values count days since the day-0 epoch, with the time of day as the fraction.
    const double today = double(QDate(1899, 12, 30).daysTo(now.date()));
    const double may3 = double(QDate(1899, 12, 30).daysTo(QDate(2024, 5, 3)));
    struct Case {
        int playCount;
        double lastPlay;
        QString text;
    };
    // A play today shows only the time (14:05:09 is 50709 of 86400 seconds). Another day with a
    // time shows date and time, and another day at midnight shows only the date. A title never
    // played shows nothing, even with a date.
    const std::vector<Case> cases = {
        {1, today + (14 * 3600 + 5 * 60 + 9) / 86400.0, "14:05:09"},
        {2, may3 + 9 / 24.0, "03.05.2024 09:00:00"},
        {2, may3, "03.05.2024"},
        {0, today, ""},
    };
    for (const Case& c : cases) {
        title.PlayCount = c.playCount;
        title.LastPlay = c.lastPlay;
        EXPECT_EQ(LastPlayedText(&title, now), c.text);
    }
}

TEST(PlayerTitleInfo, PitchRangeTable)
{
    // Valid indexes run from 0 to 6. Index 3 spans -300 to 300 with 60 ticks, and the display
    // texts show the bounds as decimals such as -0.5 and 6.0.
    ASSERT_TRUE(PitchRange(3));
    EXPECT_EQ(PitchRange(3)->Min, -300);
    EXPECT_EQ(PitchRange(3)->Max, 300);
    EXPECT_EQ(PitchRange(3)->Ticks, 60);
    EXPECT_EQ(PitchRange(0)->DisplayText(), QString("(Min: -0.5)  <-->  (Max: 0.5)"));
    EXPECT_EQ(PitchRange(6)->DisplayText(), QString("(Min: -6.0)  <-->  (Max: 6.0)"));
    EXPECT_FALSE(PitchRange(-1));
    EXPECT_FALSE(PitchRange(7));
}

}  // namespace
