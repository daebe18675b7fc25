#include "core/decks/TDeckControl.h"
#include "core/player/TSinglePlayer.h"
#include "support/AudioFixtures.h"
#include "support/CoreRig.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// The default tab's playlist fills the current playlist at start, NextIndex comes back from the
// settings, deck 1 gets its last title, and every edit is written into the tab's section.
TEST(CurrentPlaylistStart, LastPlaylistNextIndexDecksAndAutoSave)
{
    CoreRig rig;
    const QString data = rig.DataFolder();
    QDir().mkpath(data);
    const QString b = MakeToneFile(data, "b.mp3", 1.0);
    ASSERT_FALSE(b.isEmpty());
    WriteAll(data + "/DM_DB.dmd", QString("[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n"
                                          "[/m/a.mp3]\r\nTAG=0 | X | A\r\n[%1]\r\nTAG=0 | X | "
                                          "B\r\n[/m/c.mp3]\r\nTAG=0 | X | C\r\n")
                                      .arg(b)
                                      .toUtf8());
    WriteAll(
        data + "/DM_PL.dmp",
        QString(
            "[~~LAST~~]\r\nFavorite=1\r\nTitle_0=/m/a.mp3\r\nTitle_1=%1\r\nTitle_2=/m/c.mp3\r\n")
            .arg(b)
            .toUtf8());
    {
        SettingsStore store(rig.Env().SettingsFile());
        store.WriteInteger("System", "next_index", 3);
        store.WriteString("System", "title_1", b);
    }

    const auto started = rig.Start();
    TDMCore& core = *started;
    TCurrentPlaylist& list = core.ActPlayList();
    ASSERT_EQ(list.DataRowCount(), 3);
    EXPECT_EQ(list.TitleAt(2)->Title, QString("B"));
    EXPECT_EQ(core.Navigator().NextIndex(), 3);
    EXPECT_EQ(core.Deck1().Title(), list.TitleAt(2));
    EXPECT_EQ(list.CurrentRow(), 2);

    rig.questions.Script(kAnswerYes);
    ASSERT_TRUE(list.RemoveSelected({1}));
    EXPECT_EQ(
        ReadAll(data + "/DM_PL.dmp"),
        QString("[~~LAST~~]\r\nFavorite=1\r\nTitle_0=%1\r\nTitle_1=/m/c.mp3\r\n").arg(b).toUtf8());
    EXPECT_EQ(core.Navigator().NextIndex(), 2);

    rig.questions.Script(kAnswerYes);
    ASSERT_TRUE(core.FormCloseQuery());
    EXPECT_EQ(SettingsStore(rig.Env().SettingsFile()).ReadInteger("System", "next_index", -1), 2);
}

}  // namespace

namespace {

// A file from outside the database plays at once as a temporary title, stays out of the
// history and is freed when its deck stops; a missing file is ignored.
TEST(CommandLineFile, PlaysAsTemporaryTitleAndIsFreedAtStop)
{
    CoreRig rig;
    const QString tone = MakeToneFile(rig.dir.path(), "aussen.mp3", 2.0);
    ASSERT_FALSE(tone.isEmpty());
    const auto core = rig.Start();

    core->SetCommandLine({rig.dir.filePath("fehlt.mp3")});
    core->PlayCommandLineFile();
    EXPECT_FALSE(core->Deck1().Title());

    core->SetCommandLine({tone});
    core->PlayCommandLineFile();
    const TTitleRef title = core->Deck1().Title();
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->Temporary);
    EXPECT_TRUE(core->Deck1().IsPlaying());
    EXPECT_TRUE(core->History().Items().empty());

    core->Deck1().Stop(true);
    EXPECT_FALSE(title);  // freed, and no holder points at it
    EXPECT_FALSE(core->Deck1().Title());
}

}  // namespace

namespace {

// The rating box rates the active deck's title, saves its section and refreshes its row.
TEST(ActiveTitleNote, RatesTheActiveTitle)
{
    CoreRig rig;
    const QString data = rig.DataFolder();
    QDir().mkpath(data);
    const QString song = MakeToneFile(data, "lied.mp3", 2.0);
    ASSERT_FALSE(song.isEmpty());
    WriteAll(
        data + "/DM_DB.dmd",
        QString("[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[%1]\r\nTAG=0 | X | Lied\r\n")
            .arg(song)
            .toUtf8());
    WriteAll(data + "/DM_PL.dmp", QString("[~~LAST~~]\r\nTitle_0=%1\r\n").arg(song).toUtf8());
    const auto core = rig.Start();
    EXPECT_FALSE(core->SetActiveTitleNote(4));  // nothing plays
    core->ActPlayList().SetCurrentRow(1);
    core->Decks().PlayButton();
    ASSERT_TRUE(core->ActiveTitle());
    ASSERT_TRUE(core->SetActiveTitleNote(4));
    EXPECT_EQ(core->ActiveTitle()->Note, 4);
    EXPECT_TRUE(core->MusicDB().FlushWrites());  // the section write runs on the writer thread
    EXPECT_TRUE(ReadAll(data + "/DM_DB.dmd").contains("DATA=2.0"));
    EXPECT_TRUE(ReadAll(data + "/DM_DB.dmd").contains(" | 4 | "));
    EXPECT_EQ(core->ActPlayList().RowAt(1).cells[int(TPlaylistColumn::Note)], QString("Gut"));
}

}  // namespace
