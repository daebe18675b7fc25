/*
 * One test of the core's start and close: a TDMCore on fake services and folders under a temporary
 * directory finds a database with two titles and a playlist file naming the second title. After
 * FormShow and DeferredStartup both files are loaded and a start message is posted; the playlist
 * holds the same title object as the database. DmClose then rewrites the database without the
 * title marked for removal.
 */
#include "core/app/TDMCore.h"
#include "support/FakeOperator.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(CoreWiring, StartLoadsDatabaseAndPlaylistsAndCloseRemovesMarkedTitles)
{
    QTemporaryDir dir;
    ScriptedQuestions questions;
    DirectProgressRunner progress;
    RecordingWait wait;
    CountingPump pump;
    ManualClock clock;
    TEnvironment env;
    env.xdgDataHome = dir.filePath("data");
    env.xdgConfigHome = dir.filePath("config");
    env.executableDir = dir.filePath("bin");
    // The data home plus Duomix/3.0 is where this core looks for DM_DB.dmd and DM_PL.dmp.
    const QString data = dir.filePath("data/Duomix/3.0");
    QDir().mkpath(data);
    QFile db(data + "/DM_DB.dmd");
    db.open(QIODevice::WriteOnly);
    db.write("[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[/m/a.mp3]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n"
             "[/m/b.mp3]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n");
    db.close();
    QFile pl(data + "/DM_PL.dmp");
    pl.open(QIODevice::WriteOnly);
    pl.write("[~~LAST~~]\r\nTitle_0=/m/b.mp3\r\n");
    pl.close();

    std::vector<DmMessage> posted;
    TDMCore core(TDMCore::Services{questions, progress, wait, pump, clock}, env);
    // Collects the posted messages; the start must post only PlayCommandLine.
    core.OnPostMessage = [&](DmMessage m, qintptr) { posted.push_back(m); };
    core.FormShow();
    core.DeferredStartup();
    EXPECT_FALSE(core.DatabaseEmpty());
    EXPECT_EQ(posted, std::vector<DmMessage>{DmMessage::PlayCommandLine});
    ASSERT_EQ(core.MusicDB().Count(), 2);
    ASSERT_EQ(core.MusicDB().PlaylistCount(), 1);
    // The playlist points at the database's own title object, not at a copy.
    EXPECT_EQ(core.MusicDB().PlaylistAt(0)->TitleAt(0), core.MusicDB().TitleAt(1));

    core.MusicDB().TitleAt(0)->RemovalMark = true;
    core.DmClose();
    db.open(QIODevice::ReadOnly);
    EXPECT_FALSE(db.readAll().contains("[/m/a.mp3]"));
}

}  // namespace
