// A child process writes the operator's files without pause (section writes through the writer
// thread, full saves, playlist edits, settings) and is killed with SIGKILL at random moments,
// many times. After every kill each file loads completely, and nothing is lost that the child
// had reported written before the kill.
#include "core/base/FileGuard.h"
#include "core/base/IniDocument.h"
#include "core/base/SettingsStore.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/musicdb/TPlaylistFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <random>

namespace {

// 800 titles on disk from the first save; every reload must find all of them.
constexpr int kTitles = 800;
// 205 kills; the end check asks for at least 200.
constexpr int kKills = 205;

// Spreads titles over 37 folders with a five-digit number: i = 40 gives "/musik/Ordner 3/Titel
// 00040.mp3".
QString TitlePath(int i)
{
    return QStringLiteral("/musik/Ordner %1/Titel %2.mp3")
        .arg(i % 37)
        .arg(i, 5, 10, QLatin1Char('0'));
}

struct Paths {
    QString db, pl, ini;
};

// The child: writes round after round and reports each finished round on the pipe.
[[noreturn]] void Writer(const Paths& paths, int out, int start)
{
    DMMusicDB db;
    db.DatabasePath = paths.db;
    db.PlaylistPath = paths.pl;
    db.Load(nullptr, false);
    db.SetWriteBehind(true);
    SettingsStore settings(paths.ini);
    TPlaylistFile playlists(paths.pl);
    // The middle title carries the round in PlayCount, which only rises, so after a kill its
    // loaded count must be at least the last reported round.
    TPlayerTitle* counted = db.TitleAt(kTitles / 2);
    for (int round = start;; ++round) {
        counted->PlayCount = round;
        db.SaveTitle(*counted);
        // Each round changes the note of another title, cycling 0 to 5, so section writes reach
        // all parts of the file.
        db.TitleAt(round % kTitles)->Note = int8_t(round % 6);
        db.SaveTitle(*db.TitleAt(round % kTitles));
        db.FlushWrites();
        // Every fifth round a full save runs as well.
        if (round % 5 == 0) db.Save();
        playlists.WriteTitle(QStringLiteral("Crash"), 0, QString::number(round));
        settings.WriteInteger(QStringLiteral("Crash"), QStringLiteral("Round"), round);
        const int done = round;
        // The round is reported only after all its writes returned; a failed pipe write ends the
        // child with code 3, which the parent's signal check treats as a failure.
        if (::write(out, &done, sizeof done) != sizeof done) ::_exit(3);
    }
}

TEST(CrashConsistency, FilesLoadCompletelyAfterEveryKill)
{
    FileGuard::ResetForTests();
    QTemporaryDir dir;
    const Paths paths{dir.filePath("DM_DB.dmd"), dir.filePath("DM_PL.dmp"),
                      dir.filePath("settings.ini")};
    {
        DMMusicDB db;
        db.DatabasePath = paths.db;
        for (int i = 0; i < kTitles; ++i) {
            auto record = std::make_unique<TPlayerTitle>();
            record->FileName = TitlePath(i);
            record->Interpret = QStringLiteral("Interpret %1").arg(i % 300);
            record->Title = QStringLiteral("Titel %1").arg(i);
            db.AddTitle(record);
        }
        db.CommitNewTitles();
        db.CorrectedNotes = true;
        db.ClearDSP = true;
        ASSERT_TRUE(db.Save());
    }
    // The fixed seed repeats the kill moments from run to run; each waits 0 to 12 ms.
    std::mt19937 random(12);
    std::uniform_int_distribution<int> delayUs(0, 12000);
    int acknowledged = 0;
    int kills = 0;
    for (; kills < kKills; ++kills) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            // The child numbers on from the last acknowledged round, so the values keep rising
            // across children.
            Writer(paths, pipe[1], acknowledged + 1);
        }
        ::close(pipe[1]);
        // The kill falls inside the writing: after the first finished round, at a random moment.
        int round = 0;
        // Blocks until the first round is reported, so each kill falls after at least one finished
        // round.
        if (::read(pipe[0], &round, sizeof round) == sizeof round) acknowledged = round;
        ::usleep(useconds_t(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must have died by the signal; an exit would mean it stopped writing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        while (::read(pipe[0], &round, sizeof round) == sizeof round) acknowledged = round;
        ::close(pipe[0]);

        // Each reload must find the file, read it, see all 800 titles and report no skipped or
        // unreadable section.
        TLoadReport report;
        DMMusicDB db;
        db.DatabasePath = paths.db;
        db.Load(&report, false);
        ASSERT_TRUE(report.fileFound && !report.readFailed) << "kill " << kills;
        ASSERT_EQ(db.Count(), kTitles) << "kill " << kills;
        ASSERT_TRUE(report.skipped.isEmpty() && report.unreadable.isEmpty()) << "kill " << kills;
        ASSERT_GE(db.TitleAt(kTitles / 2)->PlayCount, acknowledged) << "kill " << kills;
        // The playlist and settings are checked only after a reported round, since before that the
        // child may not have written them.
        if (acknowledged > 0) {
            IniDocument pl;
            ASSERT_TRUE(pl.Load(paths.pl));
            ASSERT_GE(pl.ReadString(u"Crash", u"Title_0", "0").toInt(), acknowledged);
            SettingsStore settings(paths.ini);
            ASSERT_GE(settings.ReadInteger("Crash", "Round", 0), acknowledged);
        }
    }
    EXPECT_GE(kills, 200);
    // More than a quarter of the kill count in rounds shows the children kept writing between
    // kills.
    EXPECT_GT(acknowledged, kKills / 4) << "the child wrote between the kills";
    // The reset at the start leaves here only files found unreadable during this test.
    EXPECT_TRUE(FileGuard::UnreadableFiles().empty());
}

}  // namespace
