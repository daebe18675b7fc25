// Tags written into every format TagLib writes here (Ogg Vorbis,
// FLAC, M4A, WAV, AIFF) the same safe way as MP3. Each is read back by TagLib and by ffprobe,
// the audio stays byte for byte (ffmpeg's packet checksum), our own reader reads the edit, and a
// refresh never puts old tags back over an edit that did not reach its file.
#include "core/musicdb/AudioPayload.h"
#include "core/musicdb/TFolderImport.h"
#include "core/musicdb/TitleTagWriter.h"
#include "core/settings/TIniImage.h"
#include "core/titles/TPlayerTitle.h"
#include "core/titles/TagLibText.h"
#include "core/titles/TitleTagReader.h"
#include "core/titles/TitleValues.h"
#include "support/AudioFixtures.h"
#include "support/Ffprobe.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

namespace {

void Edit(TPlayerTitle& t)
{
    t.Interpret = "Die Ärzte";
    t.Title = "Schrei nach Liebe";
    t.Album = "Die Bestie in Menschengestalt";
    t.Genre = "Rock";
    t.Track = "3";
    t.Year = "1993";
    t.Comment = "Live im Stadion";
    t.DiscNumber = "2";
    t.Note = 4;
}

// ffmpeg's checksum of the audio packets as they are stored (no decoding, no tags).
QString AudioChecksum(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-v", "error", "-i", path, "-map", "0:a", "-c", "copy", "-f", "md5", "-"});
    ffmpeg.waitForFinished(30000);
    return QString::fromUtf8(ffmpeg.readAllStandardOutput()).trimmed();
}

QString Property(const TagLib::PropertyMap& map, const char* key)
{
    const auto it = map.find(key);
    return it == map.end() || it->second.isEmpty() ? QString() : FromTagLibText(it->second.front());
}

struct Format {
    const char* file;
    bool rating;  // the format holds the rating
};

class TagFormats : public ::testing::TestWithParam<Format> {};

TEST_P(TagFormats, WrittenSafelyAndReadBackByTagLibAndFfprobe)
{
    const Format& f = GetParam();
    QTemporaryDir dir;
    const QString path =
        MakeToneFile(dir.path(), f.file, 1.5, {{"title", "alt"}, {"artist", "alt"}});
    ASSERT_FALSE(path.isEmpty());
    const QString audioBefore = AudioChecksum(path);
    ASSERT_FALSE(audioBefore.isEmpty());
    const auto payloadBefore = AudioPayload(AudioFormatOf(path), ReadAll(path));
    ASSERT_TRUE(payloadBefore.has_value());

    TPlayerTitle title;
    title.FileName = path;
    Edit(title);
    EXPECT_EQ(UnsupportedTagFields(path).isEmpty(), f.rating);
    QString failure;
    ASSERT_TRUE(WriteFileTags(title, &failure)) << failure.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no copy left";

    // The audio is what it was.
    EXPECT_EQ(AudioChecksum(path), audioBefore);
    EXPECT_EQ(AudioPayload(AudioFormatOf(path), ReadAll(path)), payloadBefore);

    // TagLib.
    TagLib::FileRef ref(QFile::encodeName(path).constData());
    ASSERT_FALSE(ref.isNull());
    const TagLib::PropertyMap map = ref.file()->properties();
    EXPECT_EQ(Property(map, "TITLE"), QString("Schrei nach Liebe"));
    EXPECT_EQ(Property(map, "ARTIST"), QString("Die Ärzte"));
    EXPECT_EQ(Property(map, "ALBUM"), QString("Die Bestie in Menschengestalt"));
    EXPECT_EQ(Property(map, "GENRE"), QString("Rock"));
    EXPECT_EQ(Property(map, "DATE"), QString("1993"));
    EXPECT_EQ(Property(map, "TRACKNUMBER"), QString("3"));
    EXPECT_EQ(Property(map, "DISCNUMBER"), QString("2"));
    EXPECT_EQ(Property(map, "COMMENT"), QString("Live im Stadion"));

    // A second reader.
    const QMap<QString, QString> probe = FfprobeTags(path);
    EXPECT_EQ(probe.value("title"), QString("Schrei nach Liebe"));
    EXPECT_EQ(probe.value("artist"), QString("Die Ärzte"));
    EXPECT_EQ(probe.value("album"), QString("Die Bestie in Menschengestalt"));
    EXPECT_EQ(probe.value("genre"), QString("Rock"));
    EXPECT_TRUE(probe.value("date").startsWith("1993")) << probe.value("date").toStdString();
    EXPECT_TRUE(probe.value("track").startsWith("3")) << probe.value("track").toStdString();
    EXPECT_EQ(probe.value("comment"), QString("Live im Stadion"));

    // Our own reader, as a refresh reads: the edit.
    TPlayerTitle reread;
    reread.FileName = path;
    ASSERT_TRUE(ReadTitleTags(reread, path));
    EXPECT_EQ(reread.Title, title.Title);
    EXPECT_EQ(reread.Interpret, title.Interpret);
    EXPECT_EQ(reread.Album, title.Album);
    EXPECT_EQ(reread.Genre, title.Genre);
    EXPECT_EQ(LeadingInteger(reread.Year), 1993);
    EXPECT_EQ(LeadingInteger(reread.Track), 3);
    EXPECT_EQ(reread.Comment, title.Comment);

    // Fields emptied go from the file.
    title.Comment.clear();
    title.Album.clear();
    ASSERT_TRUE(WriteFileTags(title, &failure)) << failure.toStdString();
    TPlayerTitle emptied;
    ASSERT_TRUE(ReadTitleTags(emptied, path));
    // The reader says "--" for a tag the file does not have.
    EXPECT_TRUE(emptied.Comment.isEmpty()) << emptied.Comment.toStdString();
    EXPECT_EQ(emptied.Album, QString("--"));
    EXPECT_EQ(AudioChecksum(path), audioBefore);
}

INSTANTIATE_TEST_SUITE_P(Formats, TagFormats,
                         ::testing::Values(Format{"a.ogg", true}, Format{"a.flac", true},
                                           Format{"a.m4a", false}, Format{"a.wav", true},
                                           Format{"a.aif", true}, Format{"a.mp3", true}),
                         [](const auto& info) {
                             return QString(info.param.file).replace('.', '_').toStdString();
                         });

// A read-only file keeps its bytes and says why; a refresh after that does not take the edit
// back, while a refresh after a written edit reads the edit.
TEST(TagFormatsRefresh, ARefreshNeverOverwritesAnEditThatWasNotWritten)
{
    MusicDBRig rig;
    RecordingWait wait;
    INI_IMAGE ini;
    const QString written =
        MakeToneFile(rig.dir.path(), "geschrieben.ogg", 1.0, {{"title", "alt"}});
    const QString locked = MakeToneFile(rig.dir.path(), "gesperrt.flac", 1.0, {{"title", "alt"}});
    ASSERT_FALSE(written.isEmpty() || locked.isEmpty());
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    MusicDBRig::Write(rig.DbPath(), "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n");
    TPlayerTitle* a = rig.Add(written);
    TPlayerTitle* b = rig.Add(locked);
    ASSERT_TRUE(a && b);
    rig.db->WriteFileTags = [](TPlayerTitle& t) { return WriteFileTags(t); };
    const QByteArray lockedBefore = ReadAll(locked);
    for (TPlayerTitle* t : {a, b}) {
        t->Title = "Neu";
        t->Changed = true;
    }
    EXPECT_EQ(rig.db->WriteChangedTags(), 1);
    EXPECT_FALSE(a->Changed);
    EXPECT_TRUE(b->Changed) << "not in its file, so still pending";
    EXPECT_EQ(ReadAll(locked), lockedBefore);
    QString failure;
    EXPECT_FALSE(WriteFileTags(*b, &failure));
    EXPECT_TRUE(failure.contains(QString::fromUtf8("schreibgeschützt"))) << failure.toStdString();

    TFolderImport import({*rig.db, rig.questions, rig.progress, wait, rig.pump, rig.clock}, ini);
    import.RefreshTitles({a, b}, 11);
    EXPECT_EQ(a->Title, QString("Neu")) << "read back from its file";
    EXPECT_EQ(b->Title, QString("Neu")) << "kept: the file still holds the old title";
    ASSERT_FALSE(rig.questions.asked.empty());
    EXPECT_TRUE(rig.questions.asked.back().text.startsWith(
        QString::fromUtf8("1 Titel wurden nicht neu eingelesen")));
}

// Before a write, the operator hears what a file type cannot take.
TEST(TagFormatsRefresh, FieldsAFormatCannotTakeAreToldBeforeTheWrite)
{
    EXPECT_EQ(UnsupportedTagFields("/m/a.m4a"), QStringList{"Bewertung"});
    EXPECT_TRUE(UnsupportedTagFields("/m/a.FLAC").isEmpty());
    EXPECT_EQ(UnsupportedTagFields("/m/a.wma").size(), 9);
    MusicDBRig rig;
    MusicDBRig::Write(rig.DbPath(), "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n");
    int writes = 0;
    rig.db->WriteFileTags = [&writes](TPlayerTitle&) { return ++writes > 0; };
    for (const char* path : {"/m/a.m4a", "/m/b.m4a", "/m/c.wma", "/m/d.mp3"}) {
        TPlayerTitle* t = rig.Add(path);
        t->Changed = true;
    }
    rig.db->WriteChangedTags();
    ASSERT_EQ(rig.questions.asked.size(), 1u);
    EXPECT_EQ(rig.questions.asked[0].text,
              QString::fromUtf8("Nicht alles kann in die Audiodateien geschrieben werden:\n\n"
                                "M4A: Bewertung\n"
                                "WMA: keine Angabe (sie bleiben nur in der Musikdatenbank)\n\n"
                                "Diese Angaben bleiben in der Musikdatenbank."));
    EXPECT_EQ(writes, 4);
    // Once per file type and run.
    rig.db->TitleAt(0)->Changed = true;
    rig.db->WriteChangedTags();
    EXPECT_EQ(rig.questions.asked.size(), 1u);
}

}  // namespace
