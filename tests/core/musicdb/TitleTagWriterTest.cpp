/*
 * Writes a fully edited record into real MP3 files and checks the result from several sides.
 * Edited builds the record, and Frame and PlayCounter pull single ID3v2 frames back out through
 * TagLib. The tests check that the file carries an ID3v2.3 tag plus an ID3v1 tag that TagLib,
 * ffprobe and the program's own reader all agree on. They also check that surrogate pairs survive
 * and which kinds of file WriteFileTags takes or refuses. A failed write must leave the file byte
 * for byte as it was, with no copy beside it.
 */
#include "core/musicdb/TitleTagWriter.h"
#include "core/titles/TPlayerTitle.h"
#include "core/titles/TitleTagReader.h"
#include "support/AudioFixtures.h"
#include "support/Ffprobe.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/popularimeterframe.h>

#include <sys/stat.h>

#include <memory>

namespace {

// Every field gets a known, non-default value so each one can be found in the file; Track "3/12"
// carries a total, and PlayCount 7 must appear both in POPM and in PCNT.
std::unique_ptr<TPlayerTitle> Edited(const QString& path)
{
    auto owned = std::make_unique<TPlayerTitle>();
    TPlayerTitle& t = *owned;
    t.FileName = path;
    t.Interpret = "Die Ärzte";
    t.Title = "Schrei nach Liebe";
    t.Album = "Die Bestie in Menschengestalt";
    t.Genre = "Rock";
    t.Track = "3/12";
    t.Year = "1993";
    t.Comment = "Live im Stadion";
    t.DiscNumber = "2";
    t.Note = 4;
    t.PlayCount = 7;
    return owned;
}

// Gives the first frame with this id as text, or an empty QString when there is none, so a missing
// frame fails the comparison instead of crashing.
QString Frame(TagLib::ID3v2::Tag* tag, const char* id)
{
    const auto& frames = tag->frameList(id);
    return frames.isEmpty() ? QString()
                            : QString::fromStdWString(frames.front()->toString().toWString());
}

// The play counter's 32-bit count; -1 without the frame.
long long PlayCounter(TagLib::ID3v2::Tag* tag)
{
    const auto& frames = tag->frameList("PCNT");
    if (frames.isEmpty()) return -1;
    // render() returns the whole frame including its 10-byte ID3v2 header; mid(10) skips that
    // header so toUInt reads the first four bytes of the counter.
    return frames.front()->render().mid(10).toUInt();
}

TEST(TitleTagWriter, WritesEveryFieldAsId3v23ThatTagLibAndFfprobeReadBack)
{
    QTemporaryDir dir;
    const QString path = MakeToneFile(dir.path(), "a.mp3", 2.0, {{"title", "alt"}});
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(WriteFileTags(*Edited(path)));

    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    ASSERT_TRUE(file.isValid());
    TagLib::ID3v2::Tag* v2 = file.ID3v2Tag(false);
    ASSERT_NE(v2, nullptr);
    // A major version of 3 means ID3v2.3, not the 2.4 that TagLib writes by default.
    EXPECT_EQ(v2->header()->majorVersion(), 3u);
    EXPECT_EQ(Frame(v2, "TPE1"), QString("Die Ärzte"));
    EXPECT_EQ(Frame(v2, "TIT2"), QString("Schrei nach Liebe"));
    EXPECT_EQ(Frame(v2, "TALB"), QString("Die Bestie in Menschengestalt"));
    EXPECT_EQ(Frame(v2, "TCON"), QString("Rock"));
    EXPECT_EQ(Frame(v2, "TRCK"), QString("3/12"));
    EXPECT_EQ(Frame(v2, "TPOS"), QString("2"));
    EXPECT_EQ(Frame(v2, "TDRC"), QString("1993"));  // TYER in the file, read as TDRC
    ASSERT_EQ(v2->frameList("COMM").size(), 1u);
    EXPECT_EQ(QString::fromStdWString(v2->comment().toWString()), QString("Live im Stadion"));
    ASSERT_EQ(v2->frameList("POPM").size(), 1u);
    auto* popm = dynamic_cast<TagLib::ID3v2::PopularimeterFrame*>(v2->frameList("POPM").front());
    ASSERT_NE(popm, nullptr);
    // Note 4 is expected as POPM rating 196, and PlayCount 7 as the POPM counter as well as in the
    // separate PCNT frame checked next.
    EXPECT_EQ(popm->rating(), 196);
    EXPECT_EQ(popm->counter(), 7u);
    EXPECT_EQ(PlayCounter(v2), 7);

    TagLib::ID3v1::Tag* v1 = file.ID3v1Tag(false);
    ASSERT_NE(v1, nullptr);
    EXPECT_EQ(QString::fromStdWString(v1->title().toWString()), QString("Schrei nach Liebe"));
    EXPECT_EQ(QString::fromStdWString(v1->artist().toWString()), QString("Die Ärzte"));
    // ID3v1 has no field for a total, so Track "3/12" must come out as 3.
    EXPECT_EQ(v1->year(), 1993u);
    EXPECT_EQ(v1->track(), 3u);
    EXPECT_EQ(QString::fromStdWString(v1->genre().toWString()), QString("Rock"));

    const QMap<QString, QString> probe = FfprobeTags(path);
    EXPECT_EQ(probe.value("artist"), QString("Die Ärzte"));
    EXPECT_EQ(probe.value("title"), QString("Schrei nach Liebe"));
    EXPECT_EQ(probe.value("album"), QString("Die Bestie in Menschengestalt"));
    EXPECT_EQ(probe.value("genre"), QString("Rock"));
    EXPECT_EQ(probe.value("track"), QString("3/12"));
    EXPECT_EQ(probe.value("disc"), QString("2"));
    EXPECT_EQ(probe.value("date"), QString("1993"));
    EXPECT_EQ(probe.value("comment"), QString("Live im Stadion"));
    // Only the MP3 itself is in the folder, so the write left no temporary or backup copy behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Characters beyond the Basic Multilingual Plane are two UTF-16 units; a conversion that takes
// TagLib's wide characters as UTF-32 breaks them into replacement characters.
TEST(TitleTagWriter, TextsBeyondTheBasicPlaneSurviveWriteAndRead)
{
    QTemporaryDir dir;
    const QString path = MakeToneFile(dir.path(), "herz.mp3", 1.0);
    ASSERT_FALSE(path.isEmpty());
    auto edited = Edited(path);
    // Each four-byte UTF-8 sequence here becomes a surrogate pair in the QString; the plain Ä
    // checks that ordinary text is still right next to them.
    edited->Title = QString::fromUtf8("Herz \xF0\x9F\x92\x96 \xF0\xA0\x80\x80 Ä");
    edited->Interpret = QString::fromUtf8("\xF0\x9D\x84\x9E Notenschlüssel");
    ASSERT_TRUE(WriteFileTags(*edited));

    const QMap<QString, QString> probe = FfprobeTags(path);
    EXPECT_EQ(probe.value("title"), edited->Title);
    EXPECT_EQ(probe.value("artist"), edited->Interpret);
    TPlayerTitle read;
    ASSERT_TRUE(ReadTitleTags(read, path));
    EXPECT_EQ(read.Title, edited->Title);
    EXPECT_EQ(read.Interpret, edited->Interpret);
}

TEST(TitleTagWriter, WhichFilesAreWrittenAndHow)
{
    QTemporaryDir dir;
    struct Case {
        const char* file;
        bool stripId3v2;  // a file that had no ID3v2 tag gets only the ID3v1 tag
        bool emptyComment;
        bool expected;
        bool bytesKept;
    };
    // tagged.mp3 clears its comment, bare.mp3 loses its ID3v2 tag first, other.wma is a text file
    // under an audio name, and gone.mp3 is never created; expected is WriteFileTags' result and
    // bytesKept is whether the bytes stayed the same.
    const Case cases[] = {
        {"tagged.mp3", false, true, true, false},
        {"bare.mp3", true, false, true, false},
        {"other.wma", false, false, false, true},  // not written here: the edit stays pending
        {"gone.mp3", false, false, false, true},
    };
    for (const Case& c : cases) {
        QString path = dir.filePath(c.file);
        // The WMA exists but holds no audio; gone.mp3 keeps the bare path, so no file exists
        // there.
        if (QString(c.file) == "other.wma") {
            WriteAll(path, "kein Ton, aber eine Datei");
        } else if (QString(c.file) != "gone.mp3") {
            path = MakeToneFile(dir.path(), c.file, 1.0, {{"comment", "alt"}});
            ASSERT_FALSE(path.isEmpty()) << c.file;
        }
        if (c.stripId3v2) {
            TagLib::MPEG::File f(QFile::encodeName(path).constData());
            // strip rewrites the file on disk, and f is destroyed before the bytes are read below.
            f.strip(TagLib::MPEG::File::ID3v2);
        }
        const QByteArray before = ReadAll(path);
        const auto t = Edited(path);
        if (c.emptyComment) t->Comment.clear();
        EXPECT_EQ(WriteFileTags(*t), c.expected) << c.file;
        EXPECT_EQ(ReadAll(path) == before, c.bytesKept) << c.file;
        // The tags are inspected only in the MP3s that were written; the other cases end with the
        // byte comparison.
        if (!QString(c.file).endsWith(".mp3") || !c.expected) continue;
        TagLib::MPEG::File f(QFile::encodeName(path).constData());
        EXPECT_EQ(f.hasID3v2Tag(), !c.stripId3v2) << c.file;
        ASSERT_TRUE(f.hasID3v1Tag()) << c.file;
        EXPECT_EQ(QString::fromStdWString(f.ID3v1Tag()->title().toWString()),
                  QString("Schrei nach Liebe"));
        // An emptied comment removes the COMM frame instead of leaving an empty one.
        if (c.emptyComment) EXPECT_TRUE(f.ID3v2Tag()->frameList("COMM").isEmpty()) << c.file;
    }
}

// A write that fails leaves the file exactly as it was, and no copy behind.
TEST(TitleTagWriter, AFailedWriteLeavesTheFileByteIdentical)
{
    QTemporaryDir dir;
    const QString readOnly = MakeToneFile(dir.path(), "readonly.mp3", 2.0, {{"title", "alt"}});
    const QString full = MakeToneFile(dir.path(), "full.mp3", 2.0, {{"title", "alt"}});
    ASSERT_FALSE(readOnly.isEmpty() || full.isEmpty());
    ASSERT_LT(QFileInfo(full).size(), 60 * 1024);  // the copy fits, the grown tag does not
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    const QByteArray readOnlyBefore = ReadAll(readOnly);
    const QByteArray fullBefore = ReadAll(full);

    EXPECT_FALSE(WriteFileTags(*Edited(readOnly)));
    const auto big = Edited(full);
    // 30000 characters make the tag grow far beyond the small file, so the write needs more room
    // than the full disk gives.
    big->Comment = QString(30000, 'x');
    EXPECT_FALSE(WithFullDisk([&] { return WriteFileTags(*big); }));

    EXPECT_EQ(ReadAll(readOnly), readOnlyBefore);
    EXPECT_EQ(ReadAll(full), fullBefore);
    // Both originals and nothing else: the failed writes left no temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    ::chmod(QFile::encodeName(readOnly).constData(), 0644);
}

}  // namespace
