/*
 * Tests the folder walker TQSScanFolder. Execute walks Options.StartFolder and reports through
 * callbacks: OnStartScanFolder first, then OnFindFolder and OnFindFile for entries that pass the
 * extension list and attribute mask, then OnFinishScanFolder. Tree lays out files in a temporary
 * folder, and Events records each callback as text with the root replaced by "~", so expected
 * lists do not depend on the temp path. The tests cover recursion and filters, aborting from a
 * callback, symbolic links, the pump interval of OnSyncMessage, and the attribute mask values.
 */
#include "core/musicdb/TQSScanFolder.h"
#include "support/FakeOperator.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

struct Tree {
    QTemporaryDir dir;
    QString Path(const QString& relative) const { return dir.path() + "/" + relative; }
    // Creates an empty file, making its parent folders first.
    void File(const QString& relative)
    {
        QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
        QFile f(Path(relative));
        f.open(QIODevice::WriteOnly);
    }
    void Folder(const QString& relative) { QDir().mkpath(Path(relative)); }
};

// Runs a scan and returns its events as text, in order.
QStringList Events(TQSScanFolder& scanner, const QString& root)
{
    QStringList events;
    const auto rel = [&root](QString p) { return p.replace(root, "~"); };
    scanner.OnStartScanFolder = [&](TQSScanFolder&) { events << "start"; };
    scanner.OnFinishScanFolder = [&](TQSScanFolder&) { events << "finish"; };
    scanner.OnFindFolder = [&](TQSScanFolder&, const QString& f) { events << "folder " + rel(f); };
    scanner.OnFindFile = [&](TQSScanFolder&, const QString& f, const QString& n) {
        // The folder argument already ends with a separator, so folder plus name gives "~/a.mp3".
        events << "file " + rel(f) + n;
    };
    scanner.Execute();
    return events;
}

QStringList Sorted(QStringList list)
{
    // Sorts everything but the leading "start" and a trailing "finish", since the order within a
    // folder is not fixed. For example, start, file ~/a.mp3, file ~/B.MP3, finish becomes start,
    // file ~/B.MP3, file ~/a.mp3, finish, because "B" sorts before "a".
    std::sort(list.begin() + 1, list.end() - (list.last() == "finish" ? 1 : 0));
    return list;
}

TEST(TQSScanFolder, CasesOfTheWalk)
{
    ManualClock clock;
    Tree t;
    t.File("a.mp3");
    t.File("B.MP3");
    t.File("noext");
    t.File("notes.txt");
    t.File("sub/c.ogg");
    t.File("sub/deep/d.wav");
    t.Folder("empty");
    const QString root = t.dir.path();

    struct Case {
        const char* name;
        QString start;
        QStringList extensions;
        bool subFolder;
        bool directoryBit;
        QStringList expected;  // sorted between start and finish
    };
    const QStringList audio = {".mp3", ".ogg", ".wav"};
    // Extensions match without regard to case, as B.MP3 shows. With the directory bit set, folders
    // are reported as files only when there is no extension list, and then "." and ".." appear
    // too. A missing start folder gives no events at all, not even start.
    const Case cases[] = {
        {"recursive",
         root,
         audio,
         true,
         false,
         {"start", "file ~/B.MP3", "file ~/a.mp3", "file ~/sub/c.ogg", "file ~/sub/deep/d.wav",
          "folder ~/empty", "folder ~/sub", "folder ~/sub/deep", "finish"}},
        {"trailingSeparators",
         root + "///",
         audio,
         false,
         false,
         {"start", "file ~/B.MP3", "file ~/a.mp3", "finish"}},
        {"foldersFailTheExtensionList",
         root,
         audio,
         false,
         true,
         {"start", "file ~/B.MP3", "file ~/a.mp3", "finish"}},
        {"foldersAsFilesWithoutList",
         root,
         {},
         false,
         true,
         {"start", "file ~/.", "file ~/..", "file ~/B.MP3", "file ~/a.mp3", "file ~/empty",
          "file ~/noext", "file ~/notes.txt", "file ~/sub", "finish"}},
        {"emptyFolder", root + "/empty", audio, true, false, {"start", "finish"}},
        {"missingFolder", root + "/nowhere", audio, true, false, {}},
    };
    for (const Case& c : cases) {
        TQSScanFolder scanner(clock);
        scanner.Options.StartFolder = c.start;
        scanner.Options.FileExtensions = c.extensions;
        scanner.Options.SubFolder = c.subFolder;
        scanner.Options.Attributes.Directory = c.directoryBit;
        const QStringList events = Events(scanner, root);
        // An empty list is compared as it is, because Sorted needs at least the "start" entry.
        EXPECT_EQ(events.isEmpty() ? events : Sorted(events), c.expected) << c.name;
    }
}

TEST(TQSScanFolder, FoldersAreReportedBeforeTheirContents)
{
    ManualClock clock;
    Tree t;
    t.File("x/y/z.mp3");
    TQSScanFolder scanner(clock);
    scanner.Options.StartFolder = t.dir.path();
    // With no extension list or options set, each folder event comes before the events of anything
    // inside it.
    EXPECT_EQ(Events(scanner, t.dir.path()),
              (QStringList{"start", "folder ~/x", "folder ~/x/y", "file ~/x/y/z.mp3", "finish"}));
}

TEST(TQSScanFolder, AbortInOnFindFileStopsEverything)
{
    ManualClock clock;
    Tree t;
    for (int i = 0; i < 5; ++i) t.File(QString("f%1.mp3").arg(i));
    TQSScanFolder scanner(clock);
    scanner.Options.StartFolder = t.dir.path();
    int found = 0;
    bool finished = false;
    scanner.OnFindFile = [&](TQSScanFolder& s, const QString&, const QString&) {
        // Abort during the second file stops the walk at once: no third file and no finish event.
        if (++found == 2) s.Abort();
    };
    scanner.OnFinishScanFolder = [&](TQSScanFolder&) { finished = true; };
    scanner.Execute();
    EXPECT_EQ(found, 2);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(scanner.Aborted());
}

TEST(TQSScanFolder, LinksAreFollowedWithoutLooping)
{
    ManualClock clock;
    Tree t;
    t.File("music/a.mp3");
    // loop points back to its own parent folder, link.mp3 to a real file, and dangling.mp3 to
    // nothing. Only the real file and its link are reported, and the walk ends.
    ASSERT_EQ(symlink(qPrintable(t.Path("music")), qPrintable(t.Path("music/loop"))), 0);
    ASSERT_EQ(symlink(qPrintable(t.Path("music/a.mp3")), qPrintable(t.Path("music/link.mp3"))), 0);
    ASSERT_EQ(symlink(qPrintable(t.Path("gone.mp3")), qPrintable(t.Path("music/dangling.mp3"))), 0);
    TQSScanFolder scanner(clock);
    scanner.Options.StartFolder = t.Path("music");
    scanner.Options.FileExtensions = {".mp3"};
    EXPECT_EQ(Sorted(Events(scanner, t.dir.path())),
              (QStringList{"start", "file ~/music/a.mp3", "file ~/music/link.mp3", "finish"}));
}

TEST(TQSScanFolder, SyncMessagePumpsAfterItsInterval)
{
    ManualClock clock;
    Tree t;
    for (int i = 0; i < 6; ++i) t.File(QString("f%1.mp3").arg(i));
    CountingPump pump;
    TQSScanFolder scanner = MakeScanFolder(clock, pump);
    scanner.Options.StartFolder = t.dir.path();
    std::vector<int64_t> pumpedAt;
    scanner.OnSyncMessage = [&](TQSScanFolder&) {
        pumpedAt.push_back(clock.NowMs());
        pump.ProcessPending();
    };
    // Each file advances the manual clock by 60 ms, so six files make 360 ms.
    scanner.OnFindFile = [&](TQSScanFolder&, const QString&, const QString&) { clock.Advance(60); };
    scanner.Execute();
    // 360 ms of work: pumped two or three times, never closer than the interval.
    ASSERT_GE(pumpedAt.size(), 2u);
    int64_t last = 0;
    for (int64_t at : pumpedAt) {
        // Each pump comes more than 100 ms after the one before, and the first more than 100 ms
        // after clock value 0.
        EXPECT_GT(at - last, 100);
        last = at;
    }
}

TEST(TQSScanFolder, AttributeMaskAndInstances)
{
    // The checks below give 0x10 for a folder and 0x20 for a file, with 0x02 added for a name
    // starting with a dot, and 0 for a missing path. MakeScanFolder's mask leaves out 0x10, and
    // the export walker keeps only 0x10.
    EXPECT_EQ(TQSScanFolderAttributes{}.Mask(), 0x1F0u);
    ManualClock clock;
    CountingPump pump;
    EXPECT_EQ(MakeScanFolder(clock, pump).Options.Attributes.Mask(), 0x1E0u);
    EXPECT_EQ(MakeScanExportFolder(clock, pump).Options.Attributes.Mask(), 0x10u);
    const TQSScanFolder files = MakeScanFiles(clock, pump);
    EXPECT_FALSE(files.Options.SubFolder);
    // The files walker stays in the start folder and takes nine extensions.
    EXPECT_EQ(files.Options.FileExtensions.size(), 9);

    Tree t;
    t.File(".hidden.mp3");
    t.File("plain.mp3");
    EXPECT_EQ(TQSScanFolder::AttributesOf(t.Path(".hidden.mp3"), ".hidden.mp3") & 0x22u, 0x22u);
    EXPECT_EQ(TQSScanFolder::AttributesOf(t.Path("plain.mp3"), "plain.mp3") & 0x32u, 0x20u);
    EXPECT_EQ(TQSScanFolder::AttributesOf(t.dir.path(), "x") & 0x30u, 0x10u);
    EXPECT_EQ(TQSScanFolder::AttributesOf(t.Path("none"), "none"), 0u);
}

}  // namespace
