// Issue 31, mends 4 and 5: no failure is reported as success. A failed write is kept until the
// file is written again (the window tells the operator once and shows it in the status bar), no
// title is marked written that was not, the edits of a failed write on the writer thread are not
// lost; the day's backup is one per calendar day also in a program that runs for a week, and a
// failed backup is tried again and reported.
#include "core/base/FileGuard.h"
#include "core/base/IniDocument.h"
#include "core/musicdb/TFolderImport.h"
#include "core/settings/TIniImage.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

struct FailedWrites : ::testing::Test {
    void SetUp() override { FileGuard::ResetForTests(); }
    void TearDown() override { FileGuard::ResetForTests(); }
};

// A database larger than the 64 KiB a "full disk" lets through.
QByteArray LargeDatabase(int titles = 1200)
{
    QByteArray text = "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n";
    for (int i = 0; i < titles; ++i) {
        text +=
            QStringLiteral("[/musik/Band %1/Titel %1.mp3]\r\n").arg(i, 4, 10, QChar('0')).toUtf8();
        text +=
            "TAG=0 | Band | Titel | 0 | 0 | 0 | 0 | 0\r\nDATA=200.000000 | 0 | 0 | 0.000000 | "
            "0\r\n";
    }
    return text;
}

QStringList FailedPaths()
{
    QStringList paths;
    for (const auto& failure : FileGuard::FailedWrites())
        paths << (failure.backup ? "backup:" : "") + QFileInfo(failure.path).fileName();
    return paths;
}

// A rating on a full disk: the title stays changed, the failure is kept and told; once the disk
// has room the next save writes it and the failure is gone.
TEST_F(FailedWrites, ARatingThatCouldNotBeWrittenStaysChanged)
{
    for (const bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "write-behind" : "foreground");
        FileGuard::ResetForTests();
        MusicDBRig rig;
        MusicDBRig::Write(rig.DbPath(), LargeDatabase());
        rig.db->Load();
        rig.db->SetWriteBehind(behind);
        int told = 0;
        FileGuard::SetFailureListener([&told] { ++told; });
        TPlayerTitle* title = rig.db->TitleAt(3);
        int changed = 0;
        WithFullDisk([&] {
            changed = rig.db->SetNote({title}, 4);
            return true;
        });
        EXPECT_EQ(changed, 1);
        EXPECT_TRUE(title->Changed) << "not written, so not marked written";
        EXPECT_EQ(FailedPaths(), QStringList{"DM_DB.dmd"});
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(FileGuard::FailureStatusText().contains("Nicht gespeichert: DM_DB.dmd"));
        EXPECT_FALSE(MusicDBRig::Text(rig.DbPath()).contains("| 4 | 0 |"));

        EXPECT_TRUE(rig.db->SaveChanged(false));
        EXPECT_FALSE(title->Changed);
        EXPECT_TRUE(FileGuard::FailedWrites().empty());
        EXPECT_EQ(told, 2) << "told again when it is written";
        EXPECT_TRUE(FileGuard::FailureStatusText().isEmpty());
        rig.Reopen();
        rig.db->Load();
        EXPECT_EQ(rig.db->TitleAt(3)->Note, 4);
    }
}

// A counted play whose section write fails on the writer thread: the failure reaches the
// operator, and the edit goes into the next write instead of being lost.
TEST_F(FailedWrites, ASectionWriteThatFailedOnTheWriterThreadIsKeptForTheNextOne)
{
    MusicDBRig rig;
    MusicDBRig::Write(rig.DbPath(), LargeDatabase());
    rig.db->Load();
    rig.db->SetWriteBehind(true);
    TPlayerTitle* first = rig.db->TitleAt(0);
    TPlayerTitle* second = rig.db->TitleAt(1);
    WithFullDisk([&] {
        rig.db->CountPlay(*first);
        return rig.db->FlushWrites();
    });
    EXPECT_FALSE(rig.db->FlushWrites()) << "its edits wait for the next write";
    EXPECT_EQ(FailedPaths(), QStringList{"DM_DB.dmd"});

    rig.db->CountPlay(*second);
    EXPECT_TRUE(rig.db->FlushWrites());
    EXPECT_TRUE(FileGuard::FailedWrites().empty());
    rig.Reopen();
    rig.db->Load();
    EXPECT_EQ(rig.db->TitleAt(0)->PlayCount, 1) << "the first play is in the file too";
    EXPECT_EQ(rig.db->TitleAt(1)->PlayCount, 1);
}

// The full save after an import: a failure is no success.
TEST_F(FailedWrites, TheFullSaveAfterAnImportReportsItsFailure)
{
    MusicDBRig rig;
    MusicDBRig::Write(rig.DbPath(), LargeDatabase());
    rig.db->Load();
    RecordingWait wait;
    INI_IMAGE ini;
    const QString music = rig.dir.filePath("Musik");
    WriteAll(music + "/neu.wav", "kein Ton");
    TFolderImport import({*rig.db, rig.questions, rig.progress, wait, rig.pump, rig.clock}, ini);
    WithFullDisk([&] {
        import.Run(TImportChoice{music + "/", true, ini.System.FileTypes});
        return true;
    });
    EXPECT_EQ(import.Imported(), 1);
    EXPECT_FALSE(import.Saved());
    EXPECT_EQ(FailedPaths(), QStringList{"DM_DB.dmd"});
    EXPECT_FALSE(MusicDBRig::Text(rig.DbPath()).contains("neu.wav"));
    const auto failures = FileGuard::FailedWrites();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(FileGuard::FailureMessageText(failures.front())
                    .startsWith(QString::fromUtf8("Die Datei \"") + rig.DbPath() +
                                QString::fromUtf8("\" konnte nicht gespeichert werden")));
}

// Mend 4: one backup per calendar day, also across a week of one run; a failed backup is tried
// again at the next write and reported meanwhile.
TEST_F(FailedWrites, OneBackupPerCalendarDayAndAFailedOneIsRetried)
{
    QTemporaryDir dir;
    const QString backup = dir.filePath("Backup");
    const QString path = dir.filePath("DM_PL.dmp");
    MusicDBRig::Write(path, "[a]\r\nx=0\r\n");
    FileGuard::WatchForBackup({path}, backup);
    QDate today(2026, 3, 2);
    FileGuard::SetTodayForTests([&today] { return today; });
    const auto write = [&](int value) {
        IniDocument doc;
        EXPECT_TRUE(doc.Load(path));
        doc.WriteString("a", "x", QString::number(value));
        return doc.Save(path);
    };
    struct Step {
        int day;  // of March
        int value;
        bool backupBroken;
    } steps[] = {
        {2, 1, false}, {2, 2, false},  // the day's first state only
        {3, 3, true},                  // the copy fails: reported, the file is still written
        {3, 4, false},                 // tried again: the state before this write
        {4, 5, false}, {8, 6, false},  // a week in one run
    };
    for (const Step& step : steps) {
        today = QDate(2026, 3, step.day);
        if (step.backupBroken) {
            QDir(backup).removeRecursively();
            WriteAll(backup, "ein Hindernis");  // a file where the folder belongs
        } else if (QFileInfo(backup).isFile()) {
            QFile::remove(backup);
        }
        EXPECT_TRUE(write(step.value));
        EXPECT_EQ(FailedPaths(),
                  step.backupBroken ? QStringList{"backup:DM_PL.dmp"} : QStringList{})
            << step.day;
    }
    EXPECT_EQ(FileGuard::BackupDays(backup),
              (QStringList{"2026-03-08", "2026-03-04", "2026-03-03"}))
        << "the folder of March 2 went with the broken step";
    EXPECT_EQ(MusicDBRig::Read(backup + "/2026-03-03/DM_PL.dmp"), QByteArray("[a]\r\nx=3\r\n"));
    EXPECT_EQ(MusicDBRig::Read(backup + "/2026-03-04/DM_PL.dmp"), QByteArray("[a]\r\nx=4\r\n"));
    EXPECT_EQ(MusicDBRig::Read(backup + "/2026-03-08/DM_PL.dmp"), QByteArray("[a]\r\nx=5\r\n"));
}

TEST_F(FailedWrites, BackupDayNames)
{
    for (const char* good : {"2026-03-05", "2024-02-29"})
        EXPECT_TRUE(FileGuard::IsBackupDayName(good)) << good;
    for (const char* bad : {"../../x", "2026-3-5", "2026-02-30", "2026-03-05/..", "", "..",
                            "2026-03-05x", " 2026-03-05"})
        EXPECT_FALSE(FileGuard::IsBackupDayName(bad)) << bad;
}

}  // namespace
