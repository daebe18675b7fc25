/*
 * Tests the database file of DMMusicDB through MusicDBRig: a byte-equal round trip, kept or
 * changed encodings, header flags that cause note migration and a rewrite, a load that survives
 * bad lines, section writes, SaveChanged events, removals, the read-only load and a full disk. The
 * rig gives a fresh database on temporary paths with scripted questions; Reopen gives a new one
 * over the same files to check what a later start reads. Text answers the file with plain
 * newlines, as the CRLF-to-newline comparisons show, while Read answers the raw bytes.
 */
#include "core/base/TextEncoding.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

namespace {

// Two titles as the full save writes them (DateTime set to 0 for comparison).
const QByteArray kSaved =
    "[~~HEADER~~]\r\n"
    "DateTime=0\r\n"
    "CorrectedNotes=1\r\n"
    "ClearDSP=1\r\n"
    "[/musik/Abba/Waterloo.mp3]\r\n"
    "TAG=5 | Abba | Waterloo | Pop | 1974 | Waterloo | 0 | 0\r\n"
    "DATA=166.500000 | 4 | 300 | 46086.587604 | 1\r\n"
    "DSP=1 | 1.50 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 3.00 | "
    "44100\r\n"
    "[/musik/Zappa/Peaches.mp3]\r\n"
    "TAG=0 | Zappa | Peaches en Regalia | 0 | 0 | 0 | 0 | 0\r\n"
    "DATA=217.000000 | 0 | 0 | 0.000000 | 0\r\n";

// Sets the stamp's value to 0 so a fresh save compares with kSaved; the pattern takes digits and
// dots.
QByteArray WithoutDateTime(QByteArray bytes)
{
    static const QRegularExpression stamp("DateTime=[0-9.]+");
    return QString::fromLatin1(bytes).replace(stamp, "DateTime=0").toLatin1();
}

// A corrected file loads without a question, and Load then Save writes back the same bytes apart
// from the stamp.
TEST(DatabaseFile, FullSaveAfterLoadIsByteIdenticalApartFromDateTime)
{
    MusicDBRig rig;
    MusicDBRig::Write(rig.DbPath(), kSaved);
    rig.db->Load();
    ASSERT_EQ(rig.db->Count(), 2);
    const TPlayerTitle* abba = rig.db->TitleAt(0);
    EXPECT_EQ(abba->PlayCount, 300);
    EXPECT_EQ(abba->Note, 4);
    EXPECT_TRUE(abba->Dsp->Enabled);
    EXPECT_FALSE(rig.db->TitleAt(1)->Dsp->Enabled);
    EXPECT_TRUE(rig.questions.asked.empty()) << "no migration for a corrected file";
    ASSERT_TRUE(rig.db->Save());
    EXPECT_EQ(WithoutDateTime(MusicDBRig::Read(rig.DbPath())), kSaved);
    // The stamp written is a fixed value with six decimals.
    EXPECT_TRUE(MusicDBRig::Text(rig.DbPath()).contains("DateTime=46086.586910\n"));
}

// Each encoding is loaded, a section write and a full save run, and the saved bytes and
// DatabaseEncoding must both show the written encoding.
TEST(DatabaseFile, EncodingsReadAreKeptOnWriteBack)
{
    const QString umlauts = QStringLiteral("/musik/Die Ärzte/Männer sind Schweine.mp3");
    const QString text =
        "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[" + umlauts +
        "]\r\nTAG=0 | Die Ärzte | 0 | 0 | 0 | 0 | 0 | 0\r\nDATA=1 | 0 | 0 | 0 | 0\r\n";
    // A file read as UTF-8 without mark is written for the Windows reader: Windows-1252 when
    // every character fits (issue 31).
    const struct {
        TextEncoding encoding;
        QByteArray prefix;
        TextEncoding written;
    } cases[] = {
        {TextEncoding::Windows1252, "", TextEncoding::Windows1252},
        {TextEncoding::Utf8Bom, "\xEF\xBB\xBF", TextEncoding::Utf8Bom},
        {TextEncoding::Utf8, "", TextEncoding::Windows1252},
    };
    for (const auto& c : cases) {
        MusicDBRig rig;
        MusicDBRig::Write(rig.DbPath(), *EncodeText(text, c.encoding));
        rig.db->Load();
        ASSERT_NE(rig.db->FindTitle(umlauts), nullptr) << int(c.encoding);
        EXPECT_EQ(rig.db->FindTitle(umlauts)->Interpret, QStringLiteral("Die Ärzte"));
        EXPECT_EQ(rig.db->DatabaseEncoding(), c.encoding);

        // A section write before the full save, so both writers keep the encoding.
        rig.db->TitleAt(0)->PlayCount = 7;
        ASSERT_TRUE(rig.db->SaveTitle(*rig.db->TitleAt(0)));
        ASSERT_TRUE(rig.db->Save());
        const QByteArray bytes = MusicDBRig::Read(rig.DbPath());
        EXPECT_TRUE(bytes.startsWith(c.prefix + "[~~HEADER~~]"));
        EXPECT_EQ(DecodeText(bytes).encoding, c.written);
        EXPECT_EQ(rig.db->DatabaseEncoding(), c.written);
        EXPECT_TRUE(DecodeText(bytes).text.contains(umlauts));
    }
}

// A Windows-1252 file gains a title its code page cannot hold; the save switches to UTF-8 with
// mark and keeps the old title's name.
TEST(DatabaseFile, ATextTheOldCodePageCannotHoldSwitchesToUtf8WithMark)
{
    MusicDBRig rig;
    MusicDBRig::Write(rig.DbPath(),
                      "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[/m/"
                      "M\xE4nner.mp3]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n");
    rig.db->Load();
    ASSERT_EQ(rig.db->DatabaseEncoding(), TextEncoding::Windows1252);
    rig.Add(QStringLiteral("/m/東京.mp3"));
    ASSERT_TRUE(rig.db->Save());
    const DecodedText back = DecodeText(MusicDBRig::Read(rig.DbPath()));
    EXPECT_EQ(back.encoding, TextEncoding::Utf8Bom);
    EXPECT_TRUE(back.text.contains(QStringLiteral("[/m/東京.mp3]")));
    EXPECT_TRUE(back.text.contains(QStringLiteral("[/m/Männer.mp3]")));
}

// A missing CorrectedNotes inverts the notes (1 reads as 5) and asks once; a missing or zero
// ClearDSP, or a migration, rewrites the file after load with both flags set to 1.
TEST(DatabaseFile, HeaderFlagsDriveMigrationAndRewriteAfterLoad)
{
    const struct {
        QByteArray header;
        bool inverted;
        bool rewritten;
    } cases[] = {
        {"[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n", false, false},
        {"[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=0\r\n", false, true},
        {"[~~HEADER~~]\r\nCorrectedNotes=1\r\n", false, true},
        {"[~~HEADER~~]\r\nClearDSP=1\r\n", true, true},
        {"", true, true},
    };
    for (const auto& c : cases) {
        MusicDBRig rig;
        const QByteArray file =
            c.header + "[/m/a.mp3]\r\nTAG=0 | A | T\r\nDATA=10 | 1 | 0 | 0 | 0\r\n";
        MusicDBRig::Write(rig.DbPath(), file);
        rig.db->Load();
        SCOPED_TRACE(c.header.toStdString());
        EXPECT_EQ(rig.db->TitleAt(0)->Note, c.inverted ? 5 : 1);
        EXPECT_EQ(rig.questions.asked.size(), c.inverted ? 1u : 0u);
        const QString now = MusicDBRig::Text(rig.DbPath());
        // The written file compared with newlines, since Text answers newlines.
        EXPECT_EQ(now != QString::fromLatin1(file).replace("\r\n", "\n"), c.rewritten);
        if (c.rewritten) {
            EXPECT_TRUE(now.contains("ClearDSP=1\n"));
            EXPECT_TRUE(now.contains("CorrectedNotes=1\n"));
        }
    }
}

// After the migration the file carries its flag, so Reopen asks nothing again and the note 2 reads
// as 4.
TEST(DatabaseFile, MigrationShowsItsNoticeOnce)
{
    MusicDBRig rig;
    MusicDBRig::Write(rig.DbPath(), "[/m/a.mp3]\r\nDATA=10 | 2 | 0 | 0 | 0\r\n");
    rig.db->Load();
    ASSERT_EQ(rig.questions.asked.size(), 1u);
    const MessageRequest& notice = rig.questions.asked[0];
    EXPECT_EQ(notice.caption, " Info ");
    EXPECT_EQ(notice.text, QStringLiteral("Das Bewertungssystem der Musikdatenbank muß angepaßt "
                                          "werden.\r\n\r\nDie Anpassung wird jetzt durgeführt!"));
    EXPECT_EQ(notice.button1Text, "Ok");
    EXPECT_EQ(notice.button2Text, "Abbruch");
    rig.Reopen().Load();
    EXPECT_EQ(rig.questions.asked.size(), 1u);
    EXPECT_EQ(rig.db->TitleAt(0)->Note, 4);
}

// Lines before any section, comments and empty lines are passed over; keys are read without case
// and spaces; bad DATA or DSP are reported while the title stays; a path differing only in case is
// skipped; LF-only lines read; "12,5" reads as 12.5.
TEST(DatabaseFile, MalformedInputNeverStopsTheLoad)
{
    MusicDBRig rig;
    MusicDBRig::Write(
        rig.DbPath(),
        "stray line before any section\r\n"
        "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n"
        "[/m/a.mp3]\r\n; a comment\r\n\r\n  tag =  1 | A | T  \r\nDATA=x | y\r\nDSP=1 | a\r\n"
        "[/M/A.mp3]\r\nDATA=1 | 5 | 0 | 0 | 0\r\n"
        "[/m/b.mp3]\r\nno equals sign\r\n"
        "[/m/c.mp3]\n"
        "DATA=12,5 | 3 | 300 | 0 | 1\n");
    TLoadReport report;
    rig.db->Load(&report);
    ASSERT_EQ(rig.db->Count(), 3);
    const TPlayerTitle* a = rig.db->FindTitle(u"/m/a.mp3");
    EXPECT_EQ(a->Title, "T");
    EXPECT_EQ(a->Note, 0) << "the first of two sections with one path wins";
    EXPECT_EQ(rig.db->FindTitle(u"/m/b.mp3")->Title, "") << "no TAG key: nothing assigned";
    const TPlayerTitle* c = rig.db->FindTitle(u"/m/c.mp3");
    EXPECT_FLOAT_EQ(c->Length, 12.5f);
    EXPECT_EQ(c->PlayCount, 300);
    EXPECT_EQ(report.skipped, QStringList{"/M/A.mp3: doppelter Pfad"});
    EXPECT_EQ(report.unreadable, (QStringList{"/m/a.mp3: DATA", "/m/a.mp3: DSP"}));
    // The header counts as a section: header, a, A, b and c make 5.
    EXPECT_EQ(report.sections, 5);
}

// A missing file is not created by the load.
TEST(DatabaseFile, MissingFileLeavesTheDatabaseEmptyAndWritesNothing)
{
    MusicDBRig rig;
    TLoadReport report;
    rig.db->Load(&report);
    EXPECT_FALSE(report.fileFound);
    EXPECT_EQ(rig.db->Count(), 0);
    EXPECT_FALSE(QFile::exists(rig.DbPath()));
}

// A section write rewrites only its own section: the text before it is unchanged, and an enabled
// DSP adds a DSP line.
TEST(DatabaseFile, SectionWritesKeepTheRestOfTheFile)
{
    MusicDBRig rig;
    MusicDBRig::Write(rig.DbPath(), kSaved);
    rig.db->Load();
    TPlayerTitle* zappa = rig.db->TitleAt(1);
    zappa->Note = 2;
    zappa->Dsp->Enabled = true;
    ASSERT_TRUE(rig.db->SaveTitle(*zappa));
    QString text = MusicDBRig::Text(rig.DbPath());
    EXPECT_TRUE(
        text.endsWith("[/musik/Zappa/Peaches.mp3]\n"
                      "TAG=0 | Zappa | Peaches en Regalia | 0 | 0 | 0 | 0 | 0\n"
                      "DATA=217.000000 | 2 | 0 | 0.000000 | 0\n"
                      "DSP=1 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 "
                      "| 0.00 | 0.00 | 44100\n"))
        << text.toStdString();
    EXPECT_TRUE(text.startsWith(
        QString::fromLatin1(kSaved.left(kSaved.indexOf("[/musik/Zappa"))).replace("\r\n", "\n")));

    zappa->Dsp->Enabled = false;
    // With DSP disabled, SaveTitleDsp drops the DSP line after DATA.
    ASSERT_TRUE(rig.db->SaveTitleDsp(*zappa));
    EXPECT_FALSE(MusicDBRig::Text(rig.DbPath())
                     .contains("[/musik/Zappa/Peaches.mp3]\nTAG=0 | Zappa | Peaches en Regalia | 0 "
                               "| 0 | 0 | 0 | 0\nDATA=217.000000 | 2 | 0 | 0.000000 | 0\nDSP"));

    // A title new to the file gets its section at the end; an empty track reads back in place.
    TPlayerTitle* added = rig.Add("/musik/Neu/x.mp3", "Neu");
    added->Album = "Album";
    ASSERT_TRUE(rig.db->SaveTitle(*added));
    rig.Reopen().Load();
    const TPlayerTitle* back = rig.db->FindTitle(u"/musik/Neu/x.mp3");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Track, "");
    EXPECT_EQ(back->Interpret, "Neu");
    EXPECT_EQ(back->Album, "Album");
    // After the reload, index 2 holds the note 2 given to the Zappa title.
    EXPECT_EQ(rig.db->TitleAt(2)->Note, 2);
}

// Without a file these variants return false, write nothing and leave Changed set.
TEST(DatabaseFile, OnlyWhenFileExistsVariantsWriteNothingWithoutAFile)
{
    MusicDBRig rig;
    TPlayerTitle* a = rig.Add("/m/a.mp3");
    a->Changed = true;
    EXPECT_FALSE(rig.db->SaveTitle(*a, true));
    EXPECT_FALSE(rig.db->SaveTitleDsp(*a));
    EXPECT_FALSE(rig.db->SaveChanged(false));
    EXPECT_FALSE(QFile::exists(rig.DbPath()));
    EXPECT_TRUE(a->Changed);
}

// SaveChanged(true) gives begin, one call per changed title with a running index from 1, then end.
TEST(DatabaseFile, SaveChangedWritesEveryChangedTitleInOnePass)
{
    MusicDBRig rig;
    for (int i = 0; i < 5; ++i) rig.Add(QString("/m/%1.mp3").arg(i));
    rig.db->CorrectedNotes = true;
    ASSERT_TRUE(rig.db->Save());
    QStringList events;
    rig.db->OnSaveBegin = [&] { events << "begin"; };
    rig.db->OnSaveEnd = [&] { events << "end"; };
    rig.db->OnSaveTitle = [&](TPlayerTitle& t, bool& writeTags, bool progress, int index) {
        events << QString("%1 %2 %3 %4").arg(t.FileName).arg(writeTags).arg(progress).arg(index);
        writeTags = false;  // the handler may stop the tag write-back
    };
    int tagWrites = 0;
    rig.db->WriteFileTags = [&](TPlayerTitle&) { return ++tagWrites > 0; };
    rig.db->TitleAt(1)->Changed = true;
    rig.db->TitleAt(3)->Changed = true;
    rig.db->TitleAt(1)->Note = 5;
    rig.db->TitleAt(3)->Favorit = true;
    ASSERT_TRUE(rig.db->SaveChanged(true));
    // The handler's false stays for the next title: the second call already shows 0, and
    // WriteFileTags is never called.
    EXPECT_EQ(events, (QStringList{"begin", "/m/1.mp3 1 1 1", "/m/3.mp3 0 1 2", "end"}));
    EXPECT_EQ(tagWrites, 0);
    // After the pass no title is left marked as changed.
    EXPECT_FALSE(rig.db->AnyChanged());
    rig.Reopen().Load();
    EXPECT_EQ(rig.db->TitleAt(1)->Note, 5);
    EXPECT_TRUE(rig.db->TitleAt(3)->Favorit);
}

// RemoveMarked drops marked titles without a question; RemoveTitles asks OnDeleteTitle for each,
// keeps refused titles and drops the rest in one rewrite.
TEST(DatabaseFile, RemoveMarkedAndRemoveTitlesDropTheirSectionsInOneRewrite)
{
    MusicDBRig rig;
    for (const char* p : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"}) rig.Add(p);
    ASSERT_TRUE(rig.db->Save());
    rig.db->FindTitle(u"/m/b.mp3")->RemovalMark = true;
    int asked = 0;
    rig.db->OnDeleteTitle = [&](TPlayerTitle&, bool, bool&) { ++asked; };
    ASSERT_TRUE(rig.db->RemoveMarked());
    EXPECT_EQ(asked, 0) << "removal of marked titles does not ask";
    EXPECT_EQ(rig.db->Count(), 3);
    EXPECT_FALSE(MusicDBRig::Text(rig.DbPath()).contains("[/m/b.mp3]"));

    std::vector<int> progress;
    int maximum = -1;
    bool ended = false;
    rig.db->OnProgressMax = [&](int count) { maximum = count; };
    rig.db->OnProgress = [&](int step, int) { progress.push_back(step); };
    rig.db->OnProgressEnd = [&] { ended = true; };
    rig.db->OnDeleteTitle = [&](TPlayerTitle& t, bool alsoFromPlaylists, bool& allow) {
        EXPECT_FALSE(alsoFromPlaylists);
        allow = t.FileName != "/m/d.mp3";  // refused, e.g. loaded in a deck
    };
    TTitleList list{rig.db->FindTitle(u"/m/a.mp3"), rig.db->FindTitle(u"/m/d.mp3")};
    auto removed = rig.db->RemoveTitles(list, false);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0]->FileName, "/m/a.mp3");
    EXPECT_EQ(list.size(), 1u) << "a refused title leaves the list";
    EXPECT_EQ(rig.db->Count(), 2);
    const QString text = MusicDBRig::Text(rig.DbPath());
    EXPECT_FALSE(text.contains("[/m/a.mp3]"));
    EXPECT_TRUE(text.contains("[/m/c.mp3]\nTAG="));
    EXPECT_TRUE(text.contains("[/m/d.mp3]\nTAG="));
    EXPECT_EQ(maximum, 4 + 3 * 3 - 1);  // header and three sections of three lines
    // One more progress call than the maximum, then the end call.
    EXPECT_EQ(int(progress.size()), maximum + 1);
    EXPECT_TRUE(ended);
    rig.Reopen().Load();
    EXPECT_EQ(rig.db->Count(), 2);
}

}  // namespace

namespace {

// The command-line check loads as the program does but must leave the operator's files alone.
TEST(DatabaseFile, ReadOnlyLoadReportsWhatTheProgramWouldWrite)
{
    // The second argument false gives a load that reports due migration, due rewrite and a skipped
    // duplicate, and erases the playlist naming only an unknown title, while neither file nor note
    // changes and nothing is asked.
    MusicDBRig rig;
    const QByteArray database =
        "[/m/a.mp3]\r\nDATA=1 | 2 | 0 | 0 | 0\r\n[/m/A.MP3]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n";
    const QByteArray playlists = "[Gone]\r\nTitle_0=/x.mp3\r\n[Kept]\r\nTitle_0=/m/a.mp3\r\n";
    MusicDBRig::Write(rig.DbPath(), database);
    MusicDBRig::Write(rig.PlPath(), playlists);
    TLoadReport report;
    rig.db->Load(&report, false);
    TPlaylistLoadReport playlistReport;
    rig.db->LoadPlaylists(&playlistReport, false);
    EXPECT_TRUE(report.migrationDue);
    EXPECT_TRUE(report.rewriteDue);
    EXPECT_EQ(report.skipped, QStringList{"/m/A.MP3: doppelter Pfad"});
    EXPECT_EQ(rig.db->TitleAt(0)->Note, 2) << "no migration ran";
    EXPECT_EQ(playlistReport.erased, QStringList{"Gone"});
    EXPECT_EQ(rig.db->PlaylistCount(), 1);
    EXPECT_TRUE(rig.questions.asked.empty());
    EXPECT_EQ(MusicDBRig::Read(rig.DbPath()), database);
    EXPECT_EQ(MusicDBRig::Read(rig.PlPath()), playlists);
}

}  // namespace

namespace {

// 2000 titles make both files larger than 64 KiB; each writer in turn must fail under WithFullDisk
// and leave both files byte-equal.
TEST(DatabaseFile, AFullDiskDuringAnyWriteLeavesThePreviousFileWhole)
{
    MusicDBRig rig;
    for (int i = 0; i < 2000; ++i)
        rig.Add(QString("/musik/ein recht langer Ordnername/Titel %1.mp3").arg(i), "Interpret");
    rig.db->CorrectedNotes = true;
    ASSERT_TRUE(rig.db->Save());
    auto playlist = rig.db->NewPlaylist("Alle");
    for (int i = 0; i < rig.db->Count(); ++i) playlist->AddTitle(rig.db->TitleAt(i), false);
    // The playlist is added (the call answers null) and its file is on disk for the size check
    // below.
    ASSERT_EQ(rig.db->AddPlaylist(std::move(playlist)), nullptr);
    const QByteArray database = MusicDBRig::Read(rig.DbPath());
    const QByteArray playlists = MusicDBRig::Read(rig.PlPath());
    ASSERT_GT(database.size(), 64 * 1024);
    ASSERT_GT(playlists.size(), 64 * 1024);

    DMMusicDB& db = *rig.db;
    const struct {
        const char* writer;
        std::function<bool()> write;
    } cases[] = {
        {"full save", [&] { return db.Save(); }},
        {"section write",
         [&] {
             db.TitleAt(0)->PlayCount = 1;
             return db.SaveTitle(*db.TitleAt(0));
         }},
        {"section removal",
         [&] {
             db.TitleAt(1)->RemovalMark = true;
             return db.RemoveMarked();
         }},
        {"playlist rewrite", [&] { return db.PlaylistAt(0)->Save(false); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WithFullDisk(c.write)) << c.writer;
        EXPECT_EQ(MusicDBRig::Read(rig.DbPath()), database) << c.writer;
        EXPECT_EQ(MusicDBRig::Read(rig.PlPath()), playlists) << c.writer;
        // Only the two files remain: no temporary file is left after a failed write.
        EXPECT_EQ(QDir(rig.dir.path()).entryList(QDir::Files),
                  (QStringList{"DM_DB.dmd", "DM_PL.dmp"}))
            << c.writer;
    }
}

}  // namespace
