// Issue 12: the operator's files survive unreadable files, separators in tag texts, temporary
// titles, line breaks in names, backslashes and the import order.
#include "core/base/FileGuard.h"
#include "core/base/IniDocument.h"
#include "core/base/SettingsStore.h"
#include "core/musicdb/TPlaylistFile.h"
#include "core/titles/TitleValues.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// Two title sections behind the header; the second has all-zero data. Every test that checks a
// file byte for byte compares against these exact bytes, so any write at all shows up as a
// difference.
const QByteArray kDatabase =
    "[~~HEADER~~]\r\n"
    "DateTime=46000.5\r\n"
    "CorrectedNotes=1\r\n"
    "ClearDSP=1\r\n"
    "[/musik/Abba/Waterloo.mp3]\r\n"
    "TAG=5 | Abba | Waterloo | Pop | 1974 | Waterloo | 0 | 0\r\n"
    "DATA=166.500000 | 4 | 300 | 46086.587604 | 1\r\n"
    "[/musik/Zappa/Peaches.mp3]\r\n"
    "TAG=0 | Zappa | Peaches en Regalia | 0 | 0 | 0 | 0 | 0\r\n"
    "DATA=217.000000 | 0 | 0 | 0.000000 | 0\r\n";

// Both playlists name only titles of kDatabase, so with the database readable every entry finds
// its title and nothing is dropped when loading.
const QByteArray kPlaylists =
    "[~~LAST~~]\r\n"
    "Favorite=1\r\n"
    "Title_0=/musik/Abba/Waterloo.mp3\r\n"
    "[Party]\r\n"
    "Favorite=0\r\n"
    "Title_0=/musik/Zappa/Peaches.mp3\r\n"
    "Title_1=/musik/Abba/Waterloo.mp3\r\n";

// Resetting before and after each test clears what FileGuard has recorded and any injected read
// fault, so a failure from one test is never seen by the next.
struct Guarded : ::testing::Test {
    void SetUp() override { FileGuard::ResetForTests(); }
    void TearDown() override { FileGuard::ResetForTests(); }
};

// FolderInPlace needs no injection; the rest go through the read-fault hook. TooManyOpenFiles
// differs from OpenFails only in its errno, EMFILE instead of EACCES. ShortRead stops halfway like
// ReadFailsHalfWay but sets no error code.
enum class Damage { FolderInPlace, OpenFails, TooManyOpenFiles, ReadFailsHalfWay, ShortRead };
enum class Which { Database, Playlists };

struct UnreadableCase {
    const char* name;
    Which which;
    Damage damage;
};

// The same reset as Guarded, for the table-driven cases below.
class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {
protected:
    void SetUp() override { FileGuard::ResetForTests(); }
    void TearDown() override { FileGuard::ResetForTests(); }
};

// Puts the damage in place: a folder where the file belongs, or an injected failing read.
void Inflict(const QString& path, const QByteArray& content, Damage damage)
{
    // The folder gets a file inside it so the end of the test can check that the folder and its
    // one file were left as they were; no read fault is installed in this case.
    if (damage == Damage::FolderInPlace) {
        QDir().mkpath(path);
        MusicDBRig::Write(path + "/inside.txt", content);
        return;
    }
    MusicDBRig::Write(path, content);
    // Absolute paths are compared so that only the damaged file fails, however the loader spells
    // its path; every other file gets the default fault at 269 and reads normally.
    const QString target = QFileInfo(path).absoluteFilePath();
    // Integer halving: a 21-byte file stops after 10 bytes.
    const qint64 half = content.size() / 2;
    // The lambda captures by value because it runs long after Inflict has returned; installing it
    // replaces any hook set before.
    FileGuard::SetReadFaultForTests([target, damage, half](const QString& p) {
        FileGuard::ReadFault fault;
        if (QFileInfo(p).absoluteFilePath() != target) return fault;
        switch (damage) {
            case Damage::OpenFails:
                fault.kind = FileGuard::ReadFault::OpenFails;
                fault.error = EACCES;
                break;
            case Damage::TooManyOpenFiles:
                fault.kind = FileGuard::ReadFault::OpenFails;
                fault.error = EMFILE;
                break;
            case Damage::ReadFailsHalfWay:
                fault.kind = FileGuard::ReadFault::StopsAfter;
                fault.after = half;
                fault.error = EIO;
                break;
            case Damage::ShortRead:
                fault.kind = FileGuard::ReadFault::StopsAfter;
                fault.after = half;
                break;
            // Unreachable because this case returned above; it is listed so the switch names every
            // enumerator.
            case Damage::FolderInPlace:
                break;
        }
        return fault;
    });
}

TEST_P(UnreadableFile, SurvivesAPlayARatingAPlaylistEditAndARestartByteForByte)
{
    // Each case runs the same writers twice; between the runs the rig is reopened and FileGuard
    // reset, as in a restart of the program.
    const UnreadableCase c = GetParam();
    MusicDBRig rig;
    const QString damaged = c.which == Which::Database ? rig.DbPath() : rig.PlPath();
    if (c.which == Which::Database) {
        MusicDBRig::Write(rig.PlPath(), kPlaylists);
        Inflict(rig.DbPath(), kDatabase, c.damage);
    } else {
        MusicDBRig::Write(rig.DbPath(), kDatabase);
        Inflict(rig.PlPath(), kPlaylists, c.damage);
    }

    for (int run = 0; run < 2; ++run) {  // the second run is the restart
        TLoadReport report;
        rig.db->Load(&report);
        TPlaylistLoadReport playlists;
        rig.db->LoadPlaylists(&playlists);
        // An unreadable database gives an empty catalogue, while an unreadable playlist file still
        // leaves both titles of kDatabase loaded.
        if (c.which == Which::Database) {
            EXPECT_TRUE(report.readFailed);
            EXPECT_EQ(rig.db->Count(), 0);
        } else {
            EXPECT_TRUE(playlists.readFailed);
            EXPECT_EQ(rig.db->Count(), 2);
        }
        // A counted play, a rating at a deck, a DSP save, a rating in the list.
        TPlayerTitle* title =
            rig.db->Count() > 0 ? rig.db->TitleAt(0) : rig.Add(QStringLiteral("/musik/neu.mp3"));
        ASSERT_NE(title, nullptr);
        // Each of these calls writes to the database file in normal use; none may touch a file
        // that could not be read.
        rig.db->CountPlay(*title);
        title->Note = 5;
        rig.db->SaveTitle(*title, true);
        title->Dsp->Enabled = true;
        rig.db->SaveTitleDsp(*title);
        rig.db->SetNote({title}, 2);
        // Playlist edits.
        DMPlayList* last = rig.db->FindPlaylist(u"~~LAST~~");
        if (!last) last = rig.db->CreateLastPlaylist();
        last->AddTitle(title, true);
        auto added = rig.db->NewPlaylist(QStringLiteral("Neu"));
        added->AddTitle(title, false);
        rig.db->AddPlaylist(std::move(added));
        if (DMPlayList* party = rig.db->FindPlaylist(u"Party")) rig.db->ErasePlaylist(party);
        rig.db->PurgeFilesFromPlaylists({QStringLiteral("/musik/Abba/Waterloo.mp3")});
        // The first-import dialog's full save.
        rig.db->Save();
        // The flush makes any queued write run before the files are checked.
        rig.db->FlushWrites();

        // named is set only if an unreadable entry matches the damaged path and its message names
        // the path and contains "gelesen"; comparing QFileInfo objects tolerates differing
        // spellings of the same path.
        bool named = false;
        for (const auto& file : FileGuard::UnreadableFiles()) {
            const QString text = FileGuard::MessageText(file);
            if (QFileInfo(file.path) == QFileInfo(damaged)) {
                named = text.contains(damaged) && text.contains(QStringLiteral("gelesen"));
            }
        }
        EXPECT_TRUE(named) << "the operator is told which file and why";
        rig.Reopen();
        // The reset also drops the read hook, so it is installed again for the second run; the
        // file on disk still holds its original bytes, which Inflict writes back unchanged.
        FileGuard::ResetForTests();  // a new run
        // A folder stays in place across the reopen and needs nothing reinstalled.
        if (c.damage != Damage::FolderInPlace)
            Inflict(damaged, MusicDBRig::Read(damaged), c.damage);
    }

    // The hook is removed so that the reads below see the real bytes on disk.
    FileGuard::SetReadFaultForTests(nullptr);
    if (c.damage == Damage::FolderInPlace) {
        EXPECT_TRUE(QFileInfo(damaged).isDir());
        EXPECT_EQ(QDir(damaged).entryList(QDir::Files), QStringList{"inside.txt"});
    } else {
        EXPECT_EQ(MusicDBRig::Read(damaged), c.which == Which::Database ? kDatabase : kPlaylists);
    }
    // These playlists name titles that never loaded, yet the file must keep every entry.
    if (c.which == Which::Database) {
        // The playlists of an unreadable database are not erased either.
        EXPECT_EQ(MusicDBRig::Read(rig.PlPath()), kPlaylists);
    }
}

// The name lambda turns each case's name into the test name; TooManyOpenFiles is run for the
// database only.
INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableFile,
    ::testing::Values(UnreadableCase{"DatabaseFolder", Which::Database, Damage::FolderInPlace},
                      UnreadableCase{"DatabaseOpen", Which::Database, Damage::OpenFails},
                      UnreadableCase{"DatabaseFiles", Which::Database, Damage::TooManyOpenFiles},
                      UnreadableCase{"DatabaseHalfWay", Which::Database, Damage::ReadFailsHalfWay},
                      UnreadableCase{"DatabaseShort", Which::Database, Damage::ShortRead},
                      UnreadableCase{"PlaylistFolder", Which::Playlists, Damage::FolderInPlace},
                      UnreadableCase{"PlaylistOpen", Which::Playlists, Damage::OpenFails},
                      UnreadableCase{"PlaylistHalfWay", Which::Playlists, Damage::ReadFailsHalfWay},
                      UnreadableCase{"PlaylistShort", Which::Playlists, Damage::ShortRead}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Guarded, AnUnreadableSettingsFileIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    MusicDBRig::Write(path, "[System]\r\nVolume=80\r\n");
    // Every read stops after 5 bytes with error code 0, a short read; the 21-byte file gives the
    // reason "nur 5 von 21 Bytes".
    FileGuard::SetReadFaultForTests([](const QString&) {
        return FileGuard::ReadFault{FileGuard::ReadFault::StopsAfter, 5, 0};
    });
    SettingsStore store(path);
    store.WriteString("System", "Volume", "10");
    // Flush fails because the file it would rewrite was not fully read, and the old value 80 stays
    // on disk.
    EXPECT_FALSE(store.Flush());
    FileGuard::SetReadFaultForTests(nullptr);
    EXPECT_EQ(MusicDBRig::Read(path), QByteArray("[System]\r\nVolume=80\r\n"));
    ASSERT_EQ(FileGuard::UnreadableFiles().size(), 1u);
    EXPECT_TRUE(FileGuard::UnreadableFiles()[0].reason.contains("nur 5 von 21 Bytes"));
}

// A missing file is neither found nor failed, so a save goes ahead and nothing is recorded as
// unreadable.
TEST_F(Guarded, AMissingFileIsStillAnEmptyStart)
{
    MusicDBRig rig;
    TLoadReport report;
    rig.db->Load(&report);
    EXPECT_FALSE(report.fileFound);
    EXPECT_FALSE(report.readFailed);
    TPlayerTitle* title = rig.Add("/musik/a.mp3");
    EXPECT_TRUE(rig.db->SaveTitle(*title));
    EXPECT_TRUE(FileGuard::UnreadableFiles().empty());
}

// Mend 2: a " | " inside a tag text never shifts the fields.
TEST_F(Guarded, SeparatorsInTagTextsKeepEveryFieldInPlace)
{
    // " | " with its spaces becomes " / ", leading and trailing separators are dropped, a bare "|"
    // stays, and a line break becomes a space.
    struct Case {
        const char* stored;
        const char* kept;
    };
    const Case cases[] = {
        {"Live | Unplugged", "Live / Unplugged"},
        {"|Live", "Live"},
        {"Live |", "Live"},
        {"| Live |", "Live"},
        {"a | | b", "a / / b"},
        {"a|b", "a|b"},
        {"Zeile\nzwei", "Zeile zwei"},
    };
    // Each case is tried in each of the eight fields while the other seven hold "f", so a shifted
    // field would show as a wrong text.
    for (int field = 0; field < 8; ++field) {
        for (const Case& c : cases) {
            MusicDBRig rig;
            TPlayerTitle t;
            t.FileName = "/musik/x.mp3";
            QString* fields[] = {&t.Track, &t.Interpret, &t.Title,   &t.Genre,
                                 &t.Year,  &t.Album,     &t.Comment, &t.DiscNumber};
            for (QString* f : fields) *f = QStringLiteral("f");
            *fields[field] = QString::fromUtf8(c.stored);
            CleanTagTexts(t);
            QString expected = QString::fromUtf8(c.kept);
            // Field 7 is DiscNumber, where every '|' becomes '/', so "a|b" is expected as "a/b".
            if (field == 7) expected.replace('|', '/');
            EXPECT_EQ(*fields[field], expected) << field << " " << c.stored;
            // Written and read back: the same eight texts.
            TPlayerTitle back;
            back.FileName = t.FileName;
            // The cleaned texts must survive a write with TagValue and a read with ReadTagValue
            // unchanged.
            ReadTagValue(back, TagValue(t));
            QString* backFields[] = {&back.Track, &back.Interpret, &back.Title,   &back.Genre,
                                     &back.Year,  &back.Album,     &back.Comment, &back.DiscNumber};
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(*backFields[i], *fields[i]) << field << " " << c.stored << " " << i;
            // Even a text that escaped the cleaning is written without shifting the others.
            TPlayerTitle raw;
            raw.FileName = t.FileName;
            QString* rawFields[] = {&raw.Track, &raw.Interpret, &raw.Title,   &raw.Genre,
                                    &raw.Year,  &raw.Album,     &raw.Comment, &raw.DiscNumber};
            for (QString* f : rawFields) *f = QStringLiteral("f");
            *rawFields[field] = QString::fromUtf8(c.stored);
            // An uncleaned title, written and read back, must give the same stored text as the
            // cleaned one.
            TPlayerTitle rawBack;
            rawBack.FileName = t.FileName;
            ReadTagValue(rawBack, TagValue(raw));
            EXPECT_EQ(TagValue(rawBack), TagValue(t));
        }
    }
}

// Mend 3: nothing is written for a temporary title.
TEST_F(Guarded, ATemporaryTitleNeverGetsASection)
{
    MusicDBRig rig;
    MusicDBRig::Write(rig.DbPath(), kDatabase);
    rig.db->Load();
    TPlayerTitle outside;
    outside.FileName = "/tmp/draussen.mp3";
    outside.Temporary = true;
    outside.Dsp->Enabled = true;
    // A temporary title is refused whether its DSP is on or off, and by SaveTitle too.
    EXPECT_FALSE(rig.db->SaveTitleDsp(outside));
    outside.Dsp->Enabled = false;
    EXPECT_FALSE(rig.db->SaveTitleDsp(outside));
    EXPECT_FALSE(rig.db->SaveTitle(outside));
    rig.db->CountPlay(outside);
    rig.db->FlushWrites();
    // The counted play and the flush leave the file byte for byte as it was.
    EXPECT_EQ(MusicDBRig::Read(rig.DbPath()), kDatabase);
}

// Mend 5: a line break never reaches a file.
TEST_F(Guarded, LineBreaksAreRefusedByTheWriters)
{
    struct Case {
        QString section, key, value;
    };
    // Each case puts a line break or carriage return into the value, the section name or the key.
    const Case cases[] = {
        {"System", "title_1", "/musik/a\n[Injected]\nx=1"},
        {"System", "last_scan", "/musik/b\r"},
        {"/musik/c\n[x]", "TAG", "0"},
        {"Party", "Title_\n0", "/a.mp3"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath("f.ini");
        // The file is written afresh for every case, so each case starts from the same bytes.
        MusicDBRig::Write(path, "[System]\r\nVolume=80\r\n");
        SettingsStore store(path);
        store.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(MusicDBRig::Read(path), QByteArray("[System]\r\nVolume=80\r\n"));
        IniDocument doc;
        // IniDocument refuses the write and creates no section for it.
        EXPECT_FALSE(doc.WriteString(c.section, c.key, c.value));
        EXPECT_EQ(doc.SectionCount(), 0);
    }
    MusicDBRig rig;
    // A path with a line break gets no catalogue entry; Add returns nullptr.
    EXPECT_EQ(rig.Add("/musik/zwei\nZeilen.mp3"), nullptr) << "plays as a temporary title";
    rig.Add("/musik/a.mp3");
    auto playlist = rig.db->NewPlaylist("Party");
    playlist->AddTitle(rig.db->TitleAt(0), false);
    rig.db->AddPlaylist(std::move(playlist));
    EXPECT_FALSE(TPlaylistFile(rig.PlPath()).RenameSection("Party", "Par\nty"));
    // Both playlist writers refuse such names, and nothing of the text reaches the file.
    EXPECT_FALSE(TPlaylistFile(rig.PlPath()).WriteTitle("Party", 1, "/x\n[y]"));
    EXPECT_FALSE(MusicDBRig::Text(rig.PlPath()).contains("[y]"));
}

// Found by fuzzing the loader: a full save keeps every title a load took.
TEST_F(Guarded, AFullSaveKeepsEveryTitleTheLoadTook)
{
    static const char kBinary[] =
        "[~~ectedNo5\r\x9c\x87\xc0U\0\0tes=1~~HEADER~~]\r\nCorrectedNotes=1\r\n";
    // The first input has a carriage return inside a section name.
    const QByteArray inputs[] = {
        QByteArray("[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[/m/a\rb.mp3]\r\nDATA=1\r\n"
                   "[/m/c.mp3]\r\nDATA=1\r\n"),
        QByteArray(kBinary, sizeof kBinary - 1),
    };
    for (const QByteArray& input : inputs) {
        MusicDBRig rig;
        MusicDBRig::Write(rig.DbPath(), input);
        TLoadReport report;
        rig.db->Load(&report, false);
        // Whatever count the first load gives is the reference; a full save and a fresh load must
        // give the same number.
        const int count = rig.db->Count();
        ASSERT_TRUE(rig.db->Save());
        rig.Reopen();
        rig.db->Load(nullptr, false);
        EXPECT_EQ(rig.db->Count(), count) << input.toStdString();
    }
}

// Mend 6: "\" separates only in Windows paths.
TEST_F(Guarded, BackslashSeparatesOnlyInWindowsPaths)
{
    struct Case {
        const char* path;
        const char* name;
    };
    // Only a path with a drive letter or a "\\\\" prefix splits at the backslash, so
    // "C:\\Musik\\AC\\DC - x.mp3" yields "DC - x.mp3", while a POSIX or relative path keeps it in
    // the name.
    const Case cases[] = {
        {"/m/AC\\DC - x.mp3", "AC\\DC - x.mp3"},
        {"C:\\Musik\\AC\\DC - x.mp3", "DC - x.mp3"},
        {"d:\\a.mp3", "a.mp3"},
        {"\\\\server\\share\\b.mp3", "b.mp3"},
        {"/m/a.mp3", "a.mp3"},
        {"relativ\\c.mp3", "relativ\\c.mp3"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileNamePart(QString(c.path)), QString(c.name)) << c.path;

    MusicDBRig rig;
    rig.Add("/m/AC\\DC - x.mp3");
    const TFolderMap folders = rig.db->FolderMap();
    ASSERT_EQ(folders.size(), 1u);
    // The backslash does not split the POSIX path, so the one folder is "/m/".
    EXPECT_EQ(folders.begin()->first, QString("/m/"));
    TPlayerTitle read;
    read.FileName = "/m/AC\\DC - x.mp3";
    // With a tag of zeros the title comes from the file name, backslash included.
    ReadTagValue(read, u"0 | 0 | 0 | 0 | 0 | 0 | 0 | 0");
    EXPECT_EQ(read.Title, QString("AC\\DC - x.mp3"));
}

// Mend 4: NewTitles in path order, whatever order the folder scan had.
TEST_F(Guarded, NewTitlesSortByPath)
{
    MusicDBRig rig;
    // Added in the order c, A, b; the sort must give A, b, c.
    for (const char* path : {"/m/c.mp3", "/m/A.mp3", "/m/b.mp3"}) {
        auto record = std::make_unique<TPlayerTitle>();
        record->FileName = path;
        rig.db->AddTitle(record);
    }
    rig.db->SortNewTitles();
    ASSERT_EQ(rig.db->NewTitleCount(), 3);
    EXPECT_EQ(rig.db->NewTitleAt(0)->FileName, QString("/m/A.mp3"));
    EXPECT_EQ(rig.db->NewTitleAt(1)->FileName, QString("/m/b.mp3"));
    EXPECT_EQ(rig.db->NewTitleAt(2)->FileName, QString("/m/c.mp3"));
    // Dropping from index 1 keeps only the first by path.
    rig.db->DropNewTitlesFrom(1);  // a cancel keeps the first by path
    EXPECT_EQ(rig.db->NewTitleAt(0)->FileName, QString("/m/A.mp3"));
}

// Mend 7: "~~LAST~~" is a favourite in the file.
TEST_F(Guarded, LastIsWrittenAsAFavourite)
{
    MusicDBRig rig;
    TPlayerTitle* title = rig.Add("/m/a.mp3");
    DMPlayList* last = rig.db->CreateLastPlaylist();
    // CreateLastPlaylist makes the list a favourite, and adding a title writes it so.
    EXPECT_TRUE(last->Favorite);
    last->AddTitle(title, true);
    EXPECT_TRUE(MusicDBRig::Text(rig.PlPath()).contains("[~~LAST~~]\nFavorite=1\n"))
        << MusicDBRig::Text(rig.PlPath()).toStdString();
    // A file of an older run with Favorite=0 reads as a favourite.
    MusicDBRig::Write(rig.PlPath(), "[~~LAST~~]\r\nFavorite=0\r\nTitle_0=/m/a.mp3\r\n");
    // The older file's Favorite=0 is read as a favourite all the same.
    rig.db->LoadPlaylists();
    ASSERT_NE(rig.db->FindPlaylist(u"~~LAST~~"), nullptr);
    EXPECT_TRUE(rig.db->FindPlaylist(u"~~LAST~~")->Favorite);
}

TEST_F(Guarded, WriteBehindQueuesAndTheFileStaysLoadable)
{
    MusicDBRig rig;
    MusicDBRig::Write(rig.DbPath(), kDatabase);
    rig.db->Load();
    rig.db->SetWriteBehind(true);
    TPlayerTitle* title = rig.db->TitleAt(0);
    // kDatabase stores 300 in the third DATA field of the first title; 50 queued plays must give
    // 350 after a reload, with both titles still loadable.
    for (int i = 0; i < 50; ++i) rig.db->CountPlay(*title);
    EXPECT_TRUE(rig.db->FlushWrites());
    rig.Reopen();
    rig.db->Load();
    ASSERT_EQ(rig.db->Count(), 2);
    EXPECT_EQ(rig.db->TitleAt(0)->PlayCount, 350);
}

TEST_F(Guarded, BackupsOnePerDayFourteenKept)
{
    QTemporaryDir dir;
    const QString backup = dir.filePath("Backup");
    // Twenty day folders of January 2020 are made beforehand, so pruning has old folders to
    // remove.
    for (int day = 1; day <= 20; ++day)
        QDir().mkpath(backup + QStringLiteral("/2020-01-%1").arg(day, 2, 10, QLatin1Char('0')));
    const QString path = dir.filePath("DM_DB.dmd");
    MusicDBRig::Write(path, "[a]\r\nx=1\r\n");
    FileGuard::WatchForBackup({path}, backup);
    IniDocument doc;
    ASSERT_TRUE(doc.Load(path));
    doc.WriteString("a", "x", "2");
    ASSERT_TRUE(doc.Save(path));
    doc.WriteString("a", "x", "3");
    // Two saves on the same day leave one folder for today holding the state before the first
    // save, x=1, not x=2.
    ASSERT_TRUE(doc.Save(path));
    const QStringList days = FileGuard::BackupDays(backup);
    ASSERT_EQ(days.size(), FileGuard::kKeepBackupDays);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The list is newest first, so today comes first and the oldest folders were pruned to
    // kKeepBackupDays.
    EXPECT_EQ(days.first(), today);
    EXPECT_EQ(MusicDBRig::Read(backup + "/" + today + "/DM_DB.dmd"), QByteArray("[a]\r\nx=1\r\n"));
}

}  // namespace
