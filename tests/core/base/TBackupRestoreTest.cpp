// Issue 31, mend 3: a day's backup goes back only for a real day of Backup/, and as one step: a
// failure part-way leaves every file as it was; the files replaced go into today's backup.
#include "core/base/FileGuard.h"
#include "core/base/TBackupRestore.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A temporary tree holding today's database, playlist and settings, plus one dated backup with
// older copies of all three. It also holds an empty dated backup and a same-named file outside
// Backup, which paths that escape the folder would hit. FileGuard is reset on construction and
// destruction, so test hooks do not carry into the next test.
struct Folder {
    QTemporaryDir dir;
    QString data = dir.filePath("data");
    QString settings = dir.filePath("config/settings.ini");
    Folder()
    {
        FileGuard::ResetForTests();
        WriteAll(data + "/DM_DB.dmd", "db heute");
        WriteAll(data + "/DM_PL.dmp", "pl heute");
        WriteAll(settings, "ini heute");
        WriteAll(data + "/Backup/2026-03-05/DM_DB.dmd", "db alt");
        WriteAll(data + "/Backup/2026-03-05/DM_PL.dmp", "pl alt");
        WriteAll(data + "/Backup/2026-03-05/settings.ini", "ini alt");
        WriteAll(dir.filePath("fremd/DM_DB.dmd"), "fremd");
        // An existing but empty day folder, for the EmptyDay refusal.
        QDir().mkpath(data + "/Backup/2026-03-06");
    }
    ~Folder() { FileGuard::ResetForTests(); }
    QByteArray Now(const QString& path) const { return ReadAll(path); }
};

TEST(TBackupRestore, RefusesWhatIsNoDayOfTheBackup)
{
    Folder f;
    // The settings file lies outside the data folder, so the restore works across both places.
    TBackupRestore restore(f.data, f.settings);
    const struct {
        const char* day;
        TBackupRestore::Refusal refusal;
    } cases[] = {
        {"../../fremd", TBackupRestore::Refusal::BadDayName},
        {"../fremd", TBackupRestore::Refusal::BadDayName},
        {"2026-03-05/../../..", TBackupRestore::Refusal::BadDayName},
        {"/tmp", TBackupRestore::Refusal::BadDayName},
        {"2026-13-01", TBackupRestore::Refusal::BadDayName},
        {"2026-03-04", TBackupRestore::Refusal::NoSuchDay},
        {"2026-03-06", TBackupRestore::Refusal::EmptyDay},
        {"2026-03-05", TBackupRestore::Refusal::None},
    };
    // Names with .., absolute paths and impossible dates are refused as bad names; a well-formed
    // day that is absent or empty gets its own refusal, and every refusal has a text.
    for (const auto& c : cases) {
        EXPECT_EQ(restore.Prepare(c.day), c.refusal) << c.day;
        if (c.refusal != TBackupRestore::Refusal::None) {
            EXPECT_FALSE(restore.RefusalText(c.refusal, c.day).isEmpty());
        }
    }
    // Prepare alone changes no file.
    EXPECT_EQ(f.Now(f.data + "/DM_DB.dmd"), QByteArray("db heute"));
}

TEST(TBackupRestore, PutsTheDayBackAndKeepsTodaysStateInTheBackup)
{
    Folder f;
    // A fixed today puts the copies of the replaced files in a known folder.
    FileGuard::SetTodayForTests([] { return QDate(2026, 3, 9); });
    // Registers the three files, so replacing them first copies today's contents into today's
    // backup.
    FileGuard::WatchForBackup({f.data + "/DM_DB.dmd", f.data + "/DM_PL.dmp", f.settings},
                              f.data + "/Backup");
    TBackupRestore restore(f.data, f.settings);
    ASSERT_EQ(restore.Prepare("2026-03-05"), TBackupRestore::Refusal::None);
    ASSERT_EQ(restore.Items().size(), 3u);
    QString failure;
    ASSERT_TRUE(restore.Run(&failure)) << failure.toStdString();
    EXPECT_EQ(f.Now(f.data + "/DM_DB.dmd"), QByteArray("db alt"));
    EXPECT_EQ(f.Now(f.data + "/DM_PL.dmp"), QByteArray("pl alt"));
    EXPECT_EQ(f.Now(f.settings), QByteArray("ini alt"));
    EXPECT_EQ(f.Now(f.data + "/Backup/2026-03-09/DM_DB.dmd"), QByteArray("db heute"));
    EXPECT_EQ(f.Now(f.data + "/Backup/2026-03-09/settings.ini"), QByteArray("ini heute"));
    // No hidden restore temporaries remain in the data folder.
    EXPECT_TRUE(QDir(f.data).entryList({".*restore*"}, QDir::Hidden | QDir::Files).isEmpty());
}

// A rename that fails after others succeeded: every file is as it was.
TEST(TBackupRestore, AFailurePartWayLeavesTheFilesAsTheyWere)
{
    // Each file in turn is made the one whose rename fails.
    for (const char* failing : {"DM_DB.dmd", "DM_PL.dmp", "settings.ini"}) {
        SCOPED_TRACE(failing);
        Folder f;
        const QString name = failing;
        TBackupRestore::SetRenameFaultForTests(
            [name](const QString& target) { return target.endsWith("/" + name); });
        TBackupRestore restore(f.data, f.settings);
        ASSERT_EQ(restore.Prepare("2026-03-05"), TBackupRestore::Refusal::None);
        QString failure;
        EXPECT_FALSE(restore.Run(&failure));
        // The hook is cleared before the checks, so the next case starts with renames working.
        TBackupRestore::SetRenameFaultForTests(nullptr);
        // The failure text must tell the operator that nothing changed.
        EXPECT_TRUE(failure.contains("alle Dateien sind wie vorher")) << failure.toStdString();
        EXPECT_EQ(f.Now(f.data + "/DM_DB.dmd"), QByteArray("db heute"));
        EXPECT_EQ(f.Now(f.data + "/DM_PL.dmp"), QByteArray("pl heute"));
        EXPECT_EQ(f.Now(f.settings), QByteArray("ini heute"));
        EXPECT_TRUE(QDir(f.data).entryList({".*restore*"}, QDir::Hidden | QDir::Files).isEmpty());
    }
}

// A file that cannot be read now (a folder in its place) is not replaced, nor anything else.
TEST(TBackupRestore, AnUnreadableTargetChangesNothing)
{
    Folder f;
    QFile::remove(f.data + "/DM_PL.dmp");
    // A folder in the playlist's place cannot be read as a file.
    QDir().mkpath(f.data + "/DM_PL.dmp");
    TBackupRestore restore(f.data, f.settings);
    ASSERT_EQ(restore.Prepare("2026-03-05"), TBackupRestore::Refusal::None);
    QString failure;
    EXPECT_FALSE(restore.Run(&failure));
    // The other two files keep today's contents although their backups were readable.
    EXPECT_EQ(f.Now(f.data + "/DM_DB.dmd"), QByteArray("db heute"));
    EXPECT_EQ(f.Now(f.settings), QByteArray("ini heute"));
}

}  // namespace
