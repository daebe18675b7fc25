/*
 * Checks the text forms in which a title's values are stored: the tag line, the data line and the
 * DSP line, each with parts joined by " | ", plus the day-number form of date and time. Reading is
 * lenient: unreadable parts keep the field's current value, and decimal commas are accepted.
 * Placeholders such as 0, -- and (null) stand for empty texts. Writers and readers are tested as
 * pairs, so a stored line reads back the same.
 */
#include "core/base/DateTimeValue.h"
#include "core/titles/TPlayerTitle.h"
#include "core/titles/TitleValues.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Collects the split pieces as strings so a case can compare the whole list at once.
QStringList Parts(const QString& value)
{
    const TSplitValue split(value);
    QStringList out;
    for (qsizetype i = 0; i < split.Count(); ++i) out.append(split[i].toString());
    return out;
}

TEST(TitleValues, SplitTrimsPiecesAndBlanksStrayBarsInTheRest)
{
    const struct {
        QString value;
        QStringList parts;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {" a||b |c | d ", {"a||b |c", "d"}},  // only " | " separates
        {"1 | x|y | 2|", {"1", "x|y", "2"}},  // bars after the last separator become blanks
        {"a |  | b", {"a", "", "b"}},
        {"a | ", {"a", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(Parts(c.value), c.parts) << c.value.toStdString();
}

// Expected fields after reading one tag line. The line's order is track, artist, title, genre, a
// fifth part none of these fields takes, album, comment and disc.
struct TagCase {
    QString tag;
    QString track, interpret, title, genre, album, comment, disc;
};

TEST(TitleValues, TagPartsByPositionWithPlaceholdersAndTheTitleFallback)
{
    // 0 and (null) in either case read as empty; -- or a missing title falls back to the file
    // name; parts past the eighth are ignored.
    const TagCase cases[] = {
        {"0 | Abba | Waterloo | 0 | 0 | 0 | 0 | 0", "", "Abba", "Waterloo", "", "", "", ""},
        {"5 | Abba | Waterloo", "5", "Abba", "Waterloo", "", "", "", ""},
        {"1 | Abba | -- | Pop | 1974 | Gold | c | 2", "1", "Abba", "Song.mp3", "Pop", "Gold", "c",
         "2"},
        {"1 | Abba", "1", "Abba", "Song.mp3", "", "", "", ""},
        {"(NULL) | (null) | 0 | -- | 0 | 0 | 0 | 0", "", "", "Song.mp3", "", "", "", ""},
        {"1 | A | T | G | Y | Al | C | D | extra", "1", "A", "T", "G", "Al", "C", "D"},
    };
    for (const auto& c : cases) {
        TPlayerTitle t;
        t.FileName = "/musik/Abba/Song.mp3";
        ReadTagValue(t, c.tag);
        SCOPED_TRACE(c.tag.toStdString());
        EXPECT_EQ(t.Track, c.track);
        EXPECT_EQ(t.Interpret, c.interpret);
        EXPECT_EQ(t.Title, c.title);
        EXPECT_EQ(t.Genre, c.genre);
        EXPECT_EQ(t.Album, c.album);
        EXPECT_EQ(t.Comment, c.comment);
        EXPECT_EQ(t.DiscNumber, c.disc);
    }
}

TEST(TitleValues, TitleFallbackTakesTheNameAfterABackslashToo)
{
    TPlayerTitle t;
    t.FileName = "D:\\Musik\\Pop\\Song A.mp3";
    // The file name is cut after the last backslash as well as after a slash.
    ReadTagValue(t, u"0 | x | --");
    EXPECT_EQ(t.Title, "Song A.mp3");
}

TEST(TitleValues, TagLineWritesEmptyAndNullTextsAsZero)
{
    // Writing puts 0 for empty texts and (null), keeps -- as it is, and fills the fifth part with
    // 0.
    TPlayerTitle t;
    t.Track = "5";
    t.Interpret = "(null)";
    t.Title = "--";
    t.Album = "Gold";
    EXPECT_EQ(TagValue(t), "5 | 0 | -- | 0 | 0 | Gold | 0 | 0");

    TPlayerTitle back;
    back.FileName = "/m/x.mp3";
    ReadTagValue(back, u"0 | A | T | 0 | 0 | Al | 0 | 0");
    // A cleared track is written as 0 and read back as empty, so the other fields still land in
    // their places.
    back.Track.clear();
    TPlayerTitle again;
    again.FileName = back.FileName;
    ReadTagValue(again, TagValue(back));
    EXPECT_EQ(again.Interpret, "A");
    EXPECT_EQ(again.Title, "T");
    EXPECT_EQ(again.Album, "Al");
}

TEST(TitleValues, DataValuesReadWithDecimalCommaAndUnreadablePartsKeepDefaults)
{
    // Parts are length, rating, play count, last play and favourite flag. Each part is read on its
    // own, so a bad part keeps its default while the others are still read. In these cases, one
    // failing part makes the result false. Missing trailing parts are no failure: the three-part
    // line returns true.
    const struct {
        QString data;
        float length;
        int note;
        int playCount;
        double lastPlay;
        bool favorit;
        bool readable;
    } cases[] = {
        {"215.500000 | 3 | 300 | 45000.250000 | 1", 215.5f, 3, 300, 45000.25, true, true},
        {"215,5 | 4 | 1 | 45000,5 | 0", 215.5f, 4, 1, 45000.5, false, true},
        {"1,234.5 | 2", 99.0f, 2, 0, 0, false, false},  // the first mark is the decimal one
        {"abc | x | y | z | 1", 99.0f, 0, 0, 0, true, false},
        {"120.000000 | 9 | -2", 120.0f, 9, -2, 0, false, true},  // kept as read
        {"120 | 300", 120.0f, 0, 0, 0, false, false},            // no rating fits 300
    };
    for (const auto& c : cases) {
        TPlayerTitle t;
        t.Length = 99;
        SCOPED_TRACE(c.data.toStdString());
        EXPECT_EQ(ReadDataValue(t, c.data), c.readable);
        EXPECT_FLOAT_EQ(t.Length, c.length);
        EXPECT_EQ(t.Note, c.note);
        EXPECT_EQ(t.PlayCount, c.playCount);
        EXPECT_DOUBLE_EQ(t.LastPlay, c.lastPlay);
        EXPECT_EQ(t.Favorit, c.favorit);
    }
}

TEST(TitleValues, DataAndDspLinesHaveTheStoredFormats)
{
    TPlayerTitle t;
    t.Length = 215.3f;
    t.Note = 4;
    t.PlayCount = 300;
    t.LastPlay = 46086.587;
    t.Favorit = true;
    // Data values are written with six decimals; 215.3f is held in a float as about 215.300003,
    // which is what shows.
    EXPECT_EQ(DataValue(t), "215.300003 | 4 | 300 | 46086.587000 | 1");

    QString lines;
    AppendTitleLines(lines, t);
    // Only an enabled DSP adds a DSP= line.
    EXPECT_FALSE(lines.contains("DSP=")) << "a disabled Dsp has no line";

    t.Dsp->Enabled = true;
    t.Dsp->Eq[0] = 1.5f;
    t.Dsp->Eq[9] = -12.25f;
    t.Dsp->Pitch = -0.5f;
    t.Dsp->Tempo = 3;
    t.Dsp->SampleRate = 44100.9f;
    t.Dsp->Preamp = 7;  // not stored
    // The line is the enabled flag, ten equaliser bands, then pitch and tempo with two decimals,
    // then the sample rate cut to a whole number: 44100.9 gives 44100. Preamp isn't part of it.
    EXPECT_EQ(DspValue(*t.Dsp),
              "1 | 1.50 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | -12.25 | -0.50 | "
              "3.00 | 44100");
    lines.clear();
    AppendTitleLines(lines, t);
    // AppendTitleLines ends lines with CRLF and puts the DSP line last.
    EXPECT_TRUE(lines.endsWith("\r\nDSP=" + DspValue(*t.Dsp) + "\r\n"));
}

TEST(TitleValues, DspLineWithFlagZeroLeavesTheValuesAlone)
{
    TDSPSettings dsp;
    dsp.Tempo = 7;
    // With flag 0, nothing after it is read: the bands stay 0 and the tempo keeps 7.
    ReadDspValue(dsp, u"0 | 1.00 | 2.00 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 | 22050");
    EXPECT_FALSE(dsp.Enabled);
    EXPECT_EQ(dsp.Eq[0], 0.0f);
    EXPECT_EQ(dsp.Tempo, 7.0f);

    // With flag 1, each part is read on its own: 1,5 gives 1.5, and the unreadable x keeps the
    // band at 0.
    ReadDspValue(dsp, u"1 | 1,5 | x | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0,25 | 12 | 22050");
    EXPECT_TRUE(dsp.Enabled);
    EXPECT_EQ(dsp.Eq[0], 1.5f);
    EXPECT_EQ(dsp.Eq[1], 0.0f);  // unreadable: kept
    EXPECT_EQ(dsp.Pitch, 0.25f);
    EXPECT_EQ(dsp.Tempo, 12.0f);
    EXPECT_EQ(dsp.SampleRate, 22050.0f);
}

TEST(DateTimeValue, DaysSince1899BothWays)
{
    const struct {
        QDateTime moment;
        double value;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(18, 0)), 2.75},
        {QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)),
         46086.0 + (14 * 3600 + 5 * 60 + 9) / 86400.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ToDateTimeValue(c.moment), c.value, 1e-9);
        EXPECT_EQ(FromDateTimeValue(c.value), c.moment);
    }
}

}  // namespace
