/*
 * Tests the export side: size texts, the copy job, drive values, folder export, the exported file
 * list, the export folder tree and the playlist file. FakeFileSystem wraps the real
 * TExportFileSystem and can replace its free-space figure, hide the storage, break one target
 * part-way or count bytes into a sink instead of the disk. Reporter records the progress bars and
 * can press cancel once the current file reaches a byte count. Each TEST_F gets a fresh fixture:
 * sources are written under source/ in a temporary directory, and SetUp creates the target folder
 * stick/. The job holds the scripted questions and the fake file system from construction, so
 * tests set the fake's fields before calling CopyFiles or CopyFolders.
 */
#include "core/base/ProgressRunner.h"
#include "core/export/ExportSizeText.h"
#include "core/export/TDriveValues.h"
#include "core/export/TExportFileList.h"
#include "core/export/TExportFolder.h"
#include "core/export/TExportJob.h"
#include "core/export/TPlaylistExport.h"
#include "support/FakeOperator.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Binary units (1024² and 1024³) as qint64, so products such as 3 * kGiB go past 32 bits without
// overflow.
constexpr qint64 kMiB = 1048576;
constexpr qint64 kGiB = 1073741824;

// A target file that breaks after a number of bytes, as a stick pulled mid-copy would.
class BreakingFile final : public QIODevice {
public:
    // breakAfter is the byte budget for the real file; FakeFileSystem passes 1.5 MiB, so a 3 MiB
    // copy fails half-way.
    BreakingFile(const QString& path, qint64 breakAfter) : file_(path), left_(breakAfter) {}
    bool open(OpenMode mode) override
    {
        // The real file is opened first; the device itself is opened Unbuffered, so each write
        // from the job reaches writeData at once and the budget counts bytes as they are written.
        return file_.open(mode) && QIODevice::open(mode | QIODevice::Unbuffered);
    }
    void close() override
    {
        file_.close();
        QIODevice::close();
    }

protected:
    // A write-only target: every read fails.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        // A write that passes the budget still puts the remaining bytes into the real file, which
        // leaves a partial file on disk, then empties the budget and fails with an error string;
        // any later non-empty write fails the same way, since left_ is 0.
        if (length > left_) {
            file_.write(data, left_);
            left_ = 0;
            setErrorString(QStringLiteral("Kein Platz auf dem Gerät"));
            return -1;
        }
        left_ -= length;
        // Answers what the real file took, which may be less than length.
        return file_.write(data, length);
    }

private:
    QFile file_;
    qint64 left_;
};

// Takes every byte and keeps only the count: copies of gigabytes without the disk.
class CountingSink final : public QIODevice {
public:
    // Opens itself at construction so CreateTarget can hand it out ready for writing; count_
    // refers to FakeFileSystem::sunk, which must outlive the sink.
    explicit CountingSink(qint64& count) : count_(count) { open(WriteOnly | Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        // Every write is taken in full; only the running total grows.
        count_ += length;
        return length;
    }

private:
    qint64& count_;
};

// Each hook runs the real TExportFileSystem behaviour unless the test has set the matching field.
class FakeFileSystem final : public TExportFileSystem {
public:
    std::optional<qint64> free;  // the real figure when unset
    // When set, StorageOf answers nothing, whatever free says.
    bool unknownStorage = false;
    QString breakingFile;  // this file name breaks half-way
    // When set, every target is a CountingSink adding to sunk, and Commit succeeds without
    // touching the disk.
    bool sink = false;
    qint64 sunk = 0;

    // Checks in order: unknown storage, then the real figure when free is unset, else a device of
    // 8 GiB total with the set free bytes.
    std::optional<Storage> StorageOf(const QString& folder) const override
    {
        if (unknownStorage) return std::nullopt;
        if (!free) return TExportFileSystem::StorageOf(folder);
        return Storage{QStringLiteral("/dev/stick"), 8 * kGiB, *free};
    }
    // The sink wins over the breaking file; the breaking file is found by a substring match on the
    // target path.
    std::unique_ptr<QIODevice> CreateTarget(const QString& path) override
    {
        if (sink) return std::make_unique<CountingSink>(sunk);
        if (!breakingFile.isEmpty() && path.contains(breakingFile)) {
            auto file = std::make_unique<BreakingFile>(path, kMiB + kMiB / 2);
            // Opened here with truncation, so the job gets a device ready to write; a failed open
            // answers null.
            if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) return nullptr;
            return file;
        }
        return TExportFileSystem::CreateTarget(path);
    }
    bool Commit(const QString& temporaryPath, const QString& targetPath) override
    {
        // With the sink there is no file to move, so the commit always succeeds; otherwise the
        // real commit runs.
        return sink || TExportFileSystem::Commit(temporaryPath, targetPath);
    }
    QStringList synced;  // folders synced, in order
    // Records each folder before the real sync, so tests can check which folders a run synced and
    // in what order.
    bool Sync(const QString& folder) override
    {
        synced << folder;
        return TExportFileSystem::Sync(folder);
    }
};

// Records the bars and can press "Abbrechen" once the current file reached a byte count.
class Reporter final : public ProgressReporter {
public:
    Reporter() : ProgressReporter(ProgressJob::ExportFiles) {}
    // When set, the first item update at or past this byte count requests cancel and clears it, so
    // the cancel is pressed once only.
    std::optional<qint64> cancelAt;
    std::vector<int> major;
    QStringList names;
    qint64 lastItem = -1;
    // Every position is kept; a caption is added only when it differs from the last one, so the
    // updates for one file give one name.
    void Update(int position, const QString& caption, const QString&) override
    {
        major.push_back(position);
        if (names.isEmpty() || names.last() != caption) names << caption;
    }
    void SetMaximum(int) override {}
    // Holds the byte count of the latest item update; the 3 GiB test expects the full size here at
    // the end.
    void UpdateItem(qint64 done, qint64) override
    {
        lastItem = done;
        if (cancelAt && done >= *cancelAt) {
            RequestCancel();
            cancelAt.reset();
        }
    }
};

// questions and fileSystem are declared before job, which takes them in its initializer, so they
// are constructed first.
class ExportJobTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedQuestions questions;
    FakeFileSystem fileSystem;
    TExportJob job{questions, fileSystem};
    Reporter progress;

    // Writes size bytes of 's' under source/, 1000 by default, and answers the path.
    QString Source(const QString& name, qint64 size = 1000)
    {
        const QString path = dir.filePath(QStringLiteral("source/") + name);
        WriteAll(path, QByteArray(size, 's'));
        return path;
    }
    // The trailing slash lets tests append a file name with +.
    QString Target() const { return dir.filePath(QStringLiteral("stick/")); }
    void SetUp() override { QDir().mkpath(Target()); }
    // Lists hidden files too, so dot-named part files would show, sorted by name.
    QStringList TargetNames() const
    {
        return QDir(Target()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// The styles differ in when they move up a unit and in the decimals: at 1024 bytes all three stay
// in bytes; at 1 MiB Drive gives "1024.00 k" while Scan and Added give one decimal; at 1.5 MiB
// Drive gives one decimal in M and Scan two.
TEST(ExportSizeText, ThresholdsAndFormatsOfTheThreePlaces)
{
    struct Case {
        qint64 bytes;
        const char* drive;
        const char* scan;
        const char* added;
    };
    const Case cases[] = {
        {0, "0 b", "0 b", "0 b"},
        {1024, "1024 b", "1024 b", "1024 b"},
        {1536, "1.50 k", "1.5 k", "1.5 k"},
        {kMiB, "1024.00 k", "1024.0 k", "1024.0 k"},
        {kMiB + kMiB / 2, "1.5 M", "1.50 M", "1.5 M"},
        {kGiB, "1024.0 M", "1024.00 M", "1024.0 M"},
        {3 * kGiB, "3.0 G", "3.00 G", "3.0 G"},  // past 32 bits
        {5 * kGiB / 2, "2.5 G", "2.50 G", "2.5 G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(SizeText(c.bytes, TSizeTextStyle::Drive), QString::fromLatin1(c.drive));
        EXPECT_EQ(SizeText(c.bytes, TSizeTextStyle::Scan), QString::fromLatin1(c.scan));
        EXPECT_EQ(SizeText(c.bytes, TSizeTextStyle::Added), QString::fromLatin1(c.added));
    }
}

// The check is strict: free space equal to the 5000-byte file refuses it, one byte more lets it
// through.
TEST_F(ExportJobTest, FreeSpaceMustExceedTheFileSize)
{
    struct Case {
        qint64 free;
        bool copied;
    };
    for (const Case c : {Case{5000, false}, Case{5001, true}}) {
        SCOPED_TRACE(c.free);
        // Removes the previous case's copy and the question log, so each case sees only its own
        // results.
        QFile::remove(Target() + QStringLiteral("big.mp3"));
        questions.asked.clear();
        fileSystem.free = c.free;
        QStringList files = {Source(QStringLiteral("first.mp3"), 10),
                             Source(QStringLiteral("big.mp3"), 5000)};
        // CopyFiles takes the list by reference and leaves in it only the files that stay for the
        // file list.
        job.CopyFiles(files, Target(), progress);
        EXPECT_EQ(QFile::exists(Target() + QStringLiteral("big.mp3")), c.copied);
        if (c.copied) {
            EXPECT_TRUE(questions.asked.empty() ||
                        questions.asked.back().caption != QStringLiteral("Fehler"));
            continue;
        }
        // A refusal gives exactly one error message.
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_EQ(questions.asked[0].caption, QStringLiteral("Fehler"));
        EXPECT_EQ(questions.asked[0].text, QStringLiteral("Nicht genügend Speicherplatz auf dem "
                                                          "Ziellaufwerk!\n-> Kopiervorgang wird "
                                                          "abgebrochen."));
        EXPECT_TRUE(files.isEmpty());  // the refused file and all before it are out
    }
}

TEST_F(ExportJobTest, NoWithDoNotAskAgainSkipsExistingFilesAndCopiesNewOnes)
{
    // The run goes from the last entry to the first: d (new), c (asked), b (existing), a (new).
    QStringList files;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
        files << Source(QString::fromLatin1(name));
    WriteAll(Target() + QStringLiteral("b.mp3"), "old b");
    WriteAll(Target() + QStringLiteral("c.mp3"), "old c");
    // No with "do not ask again": c, reached before b, is asked about, and the answer is applied
    // to b without a second question.
    questions.Script(kAnswerNo, true);
    job.CopyFiles(files, Target(), progress);

    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_TRUE(questions.asked[0].text.startsWith(QStringLiteral("Die Datei existiert bereits")));
    EXPECT_EQ(ReadAll(Target() + QStringLiteral("b.mp3")), QByteArray("old b"));
    EXPECT_EQ(ReadAll(Target() + QStringLiteral("c.mp3")), QByteArray("old c"));
    EXPECT_EQ(ReadAll(Target() + QStringLiteral("a.mp3")).size(), 1000);
    EXPECT_EQ(ReadAll(Target() + QStringLiteral("d.mp3")).size(), 1000);
    EXPECT_EQ(files.size(), 2);  // only the copied files stay for the file list
    // The flag does not outlast the run.
    EXPECT_FALSE(questions.DoNotAskAgain());
}

// Runs the two answers as cases: Yes keeps only large.wav, which comes last in the list and is
// copied first; No lets small.mp3 follow.
TEST_F(ExportJobTest, CancelDuringALargeFileFinishesItThenAsks)
{
    struct Case {
        int answer;
        int copiedFiles;
    };
    for (const Case c : {Case{kAnswerYes, 1}, Case{kAnswerNo, 2}}) {
        SCOPED_TRACE(c.answer);
        // Empties the target and clears any cancel request left by the previous case.
        for (const QString& name : TargetNames()) QFile::remove(Target() + name);
        questions.asked.clear();
        progress.ClearCancel();
        QStringList files = {Source(QStringLiteral("small.mp3")),
                             Source(QStringLiteral("large.wav"), 3 * kMiB)};
        // The reporter presses cancel once 1 MiB of large.wav is done.
        progress.cancelAt = kMiB;
        questions.Script(c.answer);
        job.CopyFiles(files, Target(), progress);

        // The file being copied when cancel was pressed is finished in full before the question.
        EXPECT_EQ(QFileInfo(Target() + QStringLiteral("large.wav")).size(), 3 * kMiB);
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_EQ(questions.asked[0].text,
                  QStringLiteral("Soll der Kopiervorgang tatsächlich abgebrochen werden?"));
        EXPECT_TRUE(questions.asked[0].showCheck);
        EXPECT_EQ(TargetNames().size(), c.copiedFiles);
        // With Yes only the finished large.wav stays in the list; with No both do.
        EXPECT_EQ(files.size(), c.answer == kAnswerYes ? 1 : 2);
    }
}

// broken.mp3 stops after 1.5 MiB of its 3 MiB; the run goes on with the other files and names the
// failure in one message at the end.
TEST_F(ExportJobTest, AWriteErrorLeavesNoPartialFileAndIsNamedAtTheEnd)
{
    QStringList files = {Source(QStringLiteral("good.mp3")),
                         Source(QStringLiteral("broken.mp3"), 3 * kMiB),
                         Source(QStringLiteral("after.mp3"))};
    fileSystem.breakingFile = QStringLiteral("broken.mp3");
    job.CopyFiles(files, Target(), progress);

    // Sorted and with hidden files, so neither a partial broken.mp3 nor a part file is left.
    EXPECT_EQ(TargetNames(),
              QStringList({QStringLiteral("after.mp3"), QStringLiteral("good.mp3")}));
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].caption, QStringLiteral("Fehler"));
    EXPECT_TRUE(questions.asked[0].text.contains(QStringLiteral("broken.mp3")));
    EXPECT_EQ(job.Failed().size(), 1);
    EXPECT_FALSE(files.join(QLatin1Char(' ')).contains(QStringLiteral("broken.mp3")));
}

// The sparse file makes a 3 GiB source without disk use, and TotalSize must report a size past 32
// bits.
TEST_F(ExportJobTest, AThreeGigabyteSparseFileIsSizedCheckedAndCopied)
{
    const QString path = dir.filePath(QStringLiteral("source/huge.wav"));
    WriteAll(path, {});
    ASSERT_TRUE(QFile(path).resize(3 * kGiB));  // sparse: no disk space taken
    EXPECT_EQ(TExportJob::TotalSize({path}), 3 * kGiB);

    fileSystem.sink = true;
    // The sink keeps the copy off the disk; with free space equal to the size nothing is written,
    // one more byte lets all 3 GiB through.
    fileSystem.free = 3 * kGiB;  // exactly the size: refused
    QStringList files = {path};
    job.CopyFiles(files, Target(), progress);
    EXPECT_EQ(fileSystem.sunk, 0);

    fileSystem.free = 3 * kGiB + 1;
    files = {path};
    // Cleared so only the second run's positions are checked: they must end at 100 and never go
    // back.
    progress.major.clear();
    job.CopyFiles(files, Target(), progress);
    EXPECT_EQ(fileSystem.sunk, 3 * kGiB);
    EXPECT_EQ(progress.lastItem, 3 * kGiB);
    ASSERT_FALSE(progress.major.empty());
    EXPECT_EQ(progress.major.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.major.begin(), progress.major.end()));
}

// Without storage data the drive values are dashes, and the copy refuses with one error, copying
// nothing and emptying the list.
TEST_F(ExportJobTest, UnknownStorageShowsDashesAndCopiesNothing)
{
    fileSystem.unknownStorage = true;
    const std::optional<TDriveValues> values = TDriveValues::Read(fileSystem, Target());
    ASSERT_TRUE(values);
    for (const QString& value : {values->name, values->size, values->free, values->used})
        EXPECT_EQ(value, QStringLiteral("--"));

    QStringList files = {Source(QStringLiteral("a.mp3"))};
    job.CopyFiles(files, Target(), progress);
    EXPECT_TRUE(TargetNames().isEmpty());
    EXPECT_TRUE(files.isEmpty());
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].caption, QStringLiteral("Fehler"));

    // A folder that does not exist gives no drive values at all.
    EXPECT_FALSE(TDriveValues::Read(fileSystem, dir.filePath(QStringLiteral("missing"))));
}

// From the fixed 8 GiB total and 2 GiB free: used is 6 GiB, and 6 / 8 gives 75 percent.
TEST_F(ExportJobTest, DriveValuesOfAKnownStorage)
{
    fileSystem.free = 2 * kGiB;
    const std::optional<TDriveValues> values = TDriveValues::Read(fileSystem, Target());
    ASSERT_TRUE(values);
    EXPECT_EQ(values->name, QStringLiteral("/dev/stick"));
    EXPECT_EQ(values->size, QStringLiteral("8.0 G"));
    EXPECT_EQ(values->free, QStringLiteral("2.0 G"));
    EXPECT_EQ(values->used, QStringLiteral("6.0 G"));
    EXPECT_EQ(values->usedPercent, 75);
}

// "../outside" would leave the target: it is refused, named in Failed, and nothing lands outside;
// the existing Rock/x.mp3 is kept through the scripted No, and the nested Rock/Live is created.
TEST_F(ExportJobTest, FolderExportStaysInsideTheTargetAndClearsTheFlag)
{
    const QString kept = Source(QStringLiteral("x.mp3"));
    WriteAll(Target() + QStringLiteral("Rock/x.mp3"), "old");
    const std::vector<TExportFolderItem> folders = {
        {QStringLiteral("../outside"), {Source(QStringLiteral("escape.mp3"))}},
        {QStringLiteral("Rock"), {Source(QStringLiteral("y.mp3")), kept}},
        {QStringLiteral("Rock/Live"), {Source(QStringLiteral("z.mp3"))}},
    };
    questions.Script(kAnswerNo, true);
    job.CopyFolders(folders, Target(), progress);

    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("outside/escape.mp3"))));
    EXPECT_EQ(ReadAll(Target() + QStringLiteral("Rock/x.mp3")), QByteArray("old"));
    EXPECT_TRUE(QFile::exists(Target() + QStringLiteral("Rock/y.mp3")));
    EXPECT_TRUE(QFile::exists(Target() + QStringLiteral("Rock/Live/z.mp3")));
    EXPECT_EQ(job.Failed(), QStringList({QStringLiteral("../outside")}));
    EXPECT_FALSE(questions.DoNotAskAgain());
}

// The same source added twice and a missing file give one row; 2048 bytes read as "2.0 k".
TEST(ExportFileList, AFileExportedTwiceIsListedOnce)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a.mp3"));
    WriteAll(source, QByteArray(2048, 'a'));
    WriteAll(dir.filePath(QStringLiteral("notes.txt")), "x");
    TExportFileList list;
    list.AddExported({source, dir.filePath(QStringLiteral("missing.mp3"))});
    list.AddExported({source});
    ASSERT_EQ(list.Rows().size(), 1u);
    EXPECT_EQ(list.Rows()[0].size, QStringLiteral("2.0 k"));

    // Listing the folder itself shows only the audio file.
    list.List(dir.path());
    ASSERT_EQ(list.Rows().size(), 1u);  // the text file is no audio file
    EXPECT_EQ(list.Rows()[0].size, QStringLiteral("2.0 k"));
}

// NodePath joins the root and the node names, an empty node giving the root with a slash;
// CreateFolder refuses empty names, dot names and any name with a slash.
TEST(ExportFolder, NodePathsAndNamesThatStayInTheirFolder)
{
    QTemporaryDir dir;
    TExportFolder folder;
    folder.SetRoot(dir.path());
    EXPECT_EQ(folder.NodePath({}), dir.path() + QStringLiteral("/"));
    EXPECT_EQ(folder.NodePath({QStringLiteral("Rock"), QStringLiteral("Live")}),
              dir.path() + QStringLiteral("/Rock/Live"));
    EXPECT_EQ(folder.RootCaption(), QStringLiteral("Export [%1/]").arg(dir.path()));

    for (const char* bad : {"", ".", "..", "../up", "a/b"})
        EXPECT_FALSE(TExportFolder::CreateFolder(dir.path(), QString::fromLatin1(bad))) << bad;
    ASSERT_TRUE(TExportFolder::CreateFolder(dir.path(), QStringLiteral("Rock")));
    ASSERT_TRUE(
        TExportFolder::CreateFolder(dir.filePath(QStringLiteral("Rock")), QStringLiteral("Live")));
    // SubFolders lists every level as paths relative to the root.
    EXPECT_EQ(folder.SubFolders(),
              QStringList({QStringLiteral("Rock"), QStringLiteral("Rock/Live")}));
    // The root cannot be deleted; deleting Rock takes Rock/Live with it.
    EXPECT_FALSE(folder.DeleteFolder(dir.path()));
    EXPECT_TRUE(folder.DeleteFolder(dir.filePath(QStringLiteral("Rock"))));
    EXPECT_TRUE(folder.SubFolders().isEmpty());
}

}  // namespace

namespace {

// FileName turns slashes into underscores: "Rock/Pop" gives "Rock_Pop", "../oben" gives "_.._oben"
// and an empty name gives "_", so the file stays in its folder.
TEST(PlaylistExport, FileBesideTheCopiesInListOrderAndNamedInsideTheFolder)
{
    struct Case {
        const char* list;
        const char* file;
    };
    for (const Case c : {Case{"Party", "Party.m3u8"}, Case{"Rock/Pop", "Rock_Pop.m3u8"},
                         Case{"../oben", "_.._oben.m3u8"}, Case{"", "_.m3u8"}})
        EXPECT_EQ(TPlaylistExport::FileName(QString::fromLatin1(c.list)),
                  QString::fromLatin1(c.file));

    QTemporaryDir dir;
    // The written file has the #EXTM3U header, CRLF line ends, only the file names without their
    // folders, in list order, and the umlaut name as UTF-8 bytes.
    ASSERT_TRUE(TPlaylistExport::Write(
        dir.path(), QStringLiteral("Party"),
        {QStringLiteral("/music/b/Zwei.mp3"), QStringLiteral("/music/a/Eins Größer.ogg")}));
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("Party.m3u8"))),
              QByteArray("#EXTM3U\r\nZwei.mp3\r\nEins Gr\xc3\xb6\xc3\x9f"
                         "er.ogg\r\n"));
}

}  // namespace

// Issue 31, mend 10: the copies and their folder are on the device before the run ends, and the
// hidden part files a crashed run left are removed at the next export to that target.
TEST_F(ExportJobTest, TheRunEndsSyncedAndRemovesPartFilesOfACrashedRun)
{
    // Two hidden part files, one in a subfolder, and a hidden file that is not a part file and
    // must survive.
    WriteAll(Target() + QStringLiteral(".alt.mp3.duomix-part"), QByteArray(500, 'p'));
    WriteAll(Target() + QStringLiteral("Unter/.halb.mp3.duomix-part"), QByteArray(500, 'p'));
    WriteAll(Target() + QStringLiteral(".versteckt.mp3"), "bleibt");
    QStringList files = {Source(QStringLiteral("a.mp3")), Source(QStringLiteral("b.mp3"))};
    job.CopyFiles(files, Target(), progress);
    EXPECT_EQ(TargetNames(), (QStringList{QStringLiteral(".versteckt.mp3"), QStringLiteral("a.mp3"),
                                          QStringLiteral("b.mp3")}));
    // A file copy syncs the target folder once.
    EXPECT_EQ(fileSystem.synced, QStringList{Target()});

    // A folder export cleans each folder it copies into.
    fileSystem.synced.clear();
    job.CopyFolders({{QStringLiteral("Unter"), {Source(QStringLiteral("c.mp3"))}}}, Target(),
                    progress);
    EXPECT_EQ(QDir(Target() + QStringLiteral("Unter")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("c.mp3")});
    // The folder export also syncs only the target folder once, and by its end the part file in
    // Unter is gone.
    EXPECT_EQ(fileSystem.synced, QStringList{Target()});
    EXPECT_TRUE(questions.asked.empty());
}
