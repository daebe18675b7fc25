/*
 * Reads the tags of generated tone files in each supported container through ReadTitleTags, which
 * picks the reader by file extension and fills a TPlayerTitle. The tests cover full tags and text
 * outside the basic Unicode plane. They also cover missing tags with their placeholders and the
 * file-name fallback. Files that can't be read must leave the record unchanged apart from the file
 * name.
 */
#include "core/titles/TPlayerTitle.h"
#include "core/titles/TitleTagReader.h"
#include "support/AudioFixtures.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// One set of tags is written into every fixture; the comment has a line break, so the reader's
// joining of lines is visible.
const QMap<QString, QString> kFullTags = {{"title", "Für Elise"},
                                          {"artist", "Beethoven"},
                                          {"album", "Klavier"},
                                          {"genre", "Klassik"},
                                          {"date", "1810"},
                                          {"track", "5/12"},
                                          {"comment", "Zeile 1\nZeile 2"},
                                          {"disc", "2"}};

TEST(TitleTagReader, ReadsEveryFormatThroughItsExtension)
{
    QTemporaryDir dir;
    struct Case {
        const char* file;
        bool hasComment;  // the fixture writer stores a comment in this container
        bool hasDisc;
    };
    // CAPS.WMA checks that the extension is matched regardless of case; the WAV fixture carries a
    // comment but no disc number.
    const Case cases[] = {
        {"t.mp3", true, true},   {"t.ogg", true, true},      {"t.m4a", true, true},
        {"t.wma", false, false}, {"CAPS.WMA", false, false}, {"t.aif", true, true},
        {"t.wav", true, false},  {"t.flac", true, true},
    };
    for (const Case& c : cases) {
        const QString path = MakeToneFile(dir.path(), c.file, 2.0, kFullTags);
        ASSERT_FALSE(path.isEmpty()) << c.file;
        TPlayerTitle t;
        ASSERT_TRUE(ReadTitleTags(t, path)) << c.file;
        EXPECT_TRUE(t.TagsRead) << c.file;
        EXPECT_EQ(t.FileName, path);
        EXPECT_EQ(t.Title, QString("Für Elise")) << c.file;
        EXPECT_EQ(t.Interpret, QString("Beethoven")) << c.file;
        EXPECT_EQ(t.Album, QString("Klavier")) << c.file;
        EXPECT_EQ(t.Genre, QString("Klassik")) << c.file;
        // The length comes from the audio, so the 2-second tone is allowed 0.15 s of slack.
        EXPECT_NEAR(t.Length, 2.0, 0.15) << c.file;
        // The line break in the stored comment arrives as a space.
        if (c.hasComment) EXPECT_EQ(t.Comment, QString("Zeile 1 Zeile 2")) << c.file;
        if (c.hasDisc) EXPECT_EQ(t.DiscNumber, QString("2")) << c.file;
    }
}

TEST(TitleTagReader, TextsBeyondTheBasicPlaneArriveWhole)
{
    QTemporaryDir dir;
    // The title holds a character outside the basic plane, which a QString stores as two UTF-16
    // units, so the check shows that both arrive together.
    const QString title = QString::fromUtf8("Herz \xF0\x9F\x92\x96 Ä");
    for (const char* name : {"e.mp3", "e.ogg", "e.flac", "e.m4a"}) {
        const QString path = MakeToneFile(dir.path(), name, 1.0, {{"title", title}});
        ASSERT_FALSE(path.isEmpty()) << name;
        TPlayerTitle t;
        ASSERT_TRUE(ReadTitleTags(t, path)) << name;
        EXPECT_EQ(t.Title, title) << name;
    }
}

TEST(TitleTagReader, MissingTagsReadAsDashesAndTheTitleFallsBackToTheFileName)
{
    QTemporaryDir dir;
    // Three files: one with no tags, one with only an artist, and an MP2 stream with no tag
    // container at all.
    const QString bare = MakeToneFile(dir.path(), "Ohne Tags.mp3", 1.0);
    const QString artistOnly =
        MakeToneFile(dir.path(), "nur künstler.ogg", 1.0, {{"artist", "ABBA"}});
    const QString mp2 = MakeToneFile(dir.path(), "roh.mp2", 1.0);
    ASSERT_FALSE(bare.isEmpty() || artistOnly.isEmpty() || mp2.isEmpty());

    TPlayerTitle t;
    // A stale comment shows that missing fields are cleared, not kept.
    t.Comment = "alt";
    ASSERT_TRUE(ReadTitleTags(t, bare));
    // Without a title tag, the title is the file name with its extension; the artist and track
    // read as --, and the comment and disc as empty.
    EXPECT_EQ(t.Title, QString("Ohne Tags.mp3"));
    EXPECT_EQ(t.Interpret, QString("--"));
    EXPECT_EQ(t.Track, QString("--"));
    EXPECT_EQ(t.Comment, QString());
    EXPECT_EQ(t.DiscNumber, QString());

    TPlayerTitle a;
    ASSERT_TRUE(ReadTitleTags(a, artistOnly));
    EXPECT_EQ(a.Interpret, QString("ABBA"));
    EXPECT_EQ(a.Title, QString("nur künstler.ogg"));

    TPlayerTitle raw;
    ASSERT_TRUE(ReadTitleTags(raw, mp2));
    EXPECT_EQ(raw.Title, QString("roh.mp2"));
    // Even without tags, the length is taken from the stream.
    EXPECT_GT(raw.Length, 0.5f);
}

TEST(TitleTagReader, BadFilesLeaveTheRecordAsItWas)
{
    QTemporaryDir dir;
    // Writes a file and returns its full path; the file is closed when the lambda returns.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    struct Case {
        const char* name;
        QString path;
        bool fileNameSet;
    };
    // A missing file leaves the file name unset, while every file that exists sets it, even one of
    // zero bytes or the wrong content, although reading fails.
    const Case cases[] = {
        {"missing", dir.filePath("weg.mp3"), false},
        {"zeroBytes", write("leer.mp3", {}), true},
        {"textAsMp3", write("text.mp3", QByteArray("kein Ton, nur Text\n").repeated(50)), true},
        {"textAsM4a", write("text.m4a", QByteArray("kein Ton\n")), true},
        {"unknownExtension", write("bild.xyz", QByteArray(100, 'x')), true},
    };
    for (const Case& c : cases) {
        TPlayerTitle t;
        // Preset values that a failed read must keep.
        t.Title = "vorher";
        t.Length = 7;
        EXPECT_FALSE(ReadTitleTags(t, c.path)) << c.name;
        EXPECT_EQ(t.Title, QString("vorher")) << c.name;
        EXPECT_EQ(t.Length, 7.0f) << c.name;
        EXPECT_FALSE(t.TagsRead) << c.name;
        EXPECT_EQ(t.FileName, c.fileNameSet ? c.path : QString()) << c.name;
    }
    // MakeTitleFromFile still returns a record for an unreadable file, with the file name set and
    // no title.
    const auto temporary = MakeTitleFromFile(dir.filePath("leer.mp3"));
    EXPECT_EQ(temporary->FileName, dir.filePath("leer.mp3"));
    EXPECT_TRUE(temporary->Title.isEmpty());
}

}  // namespace
