#include "core/app/TDMCore.h"
#include "core/player/TSinglePlayer.h"
#include "core/titles/TitleTagReader.h"
#include "support/AudioFixtures.h"
#include "support/CoreRig.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// A started core whose database lists the given files.
struct MaintenanceRig : CoreRig {
    std::unique_ptr<TDMCore> core;

    void StartWith(const QStringList& files)
    {
        QByteArray db = "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n";
        for (const QString& file : files)
            db += "[" + file.toUtf8() + "]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n";
        WriteAll(DataFolder() + "/DM_DB.dmd", db);
        core = Start();
    }
    QString DbText() const
    {
        core->MusicDB().FlushWrites();
        return QString::fromUtf8(ReadAll(DataFolder() + "/DM_DB.dmd"));
    }
    TPlayerTitle* Find(const QString& path) const { return core->MusicDB().FindTitle(path); }
};

TEST(Maintenance, RemoveSelectedTakesTitlesEverywhereButOffTheAir)
{
    MaintenanceRig rig;
    QTemporaryDir music;
    const QString onAir = MakeToneFile(music.path(), "onair.mp3", 2.0);
    ASSERT_FALSE(onAir.isEmpty());
    rig.StartWith({onAir, "/m/a.mp3", "/m/b.mp3"});
    TDMCore& core = *rig.core;
    TPlayerTitle* playing = rig.Find(onAir);
    TPlayerTitle* a = rig.Find("/m/a.mp3");
    playing->Title = "Auf Sendung";
    core.ActPlayList().AppendTitles({a, playing}, false, false);
    core.History().AddToHistory(a, "10:00:00");
    core.Deck1().SetTitle(playing);
    core.Deck1().Play();
    ASSERT_TRUE(core.Deck1().IsPlaying());

    // "Nein" removes nothing.
    EXPECT_EQ(core.RemoveSelected({a, playing}), 0);
    EXPECT_EQ(core.MusicDB().Count(), 3);

    rig.questions.Script(kAnswerYes);
    EXPECT_EQ(core.RemoveSelected({a, playing}), 1);
    EXPECT_EQ(rig.questions.asked.back().text,
              QString("Der Titel \"Auf Sendung\" befindet sich in einem Player und kann daher "
                      "nicht gelöscht werden!"));
    EXPECT_EQ(rig.Find("/m/a.mp3"), nullptr);
    EXPECT_EQ(core.History().Count(), 0);
    EXPECT_EQ(core.ActPlayList().DataRowCount(), 0);
    EXPECT_FALSE(rig.DbText().contains("/m/a.mp3"));
    // The title on air stays in the database and the deck until shutdown.
    ASSERT_EQ(rig.Find(onAir), playing);
    EXPECT_TRUE(playing->RemovalMark);
    EXPECT_TRUE(core.Deck1().IsPlaying());
    EXPECT_TRUE(rig.DbText().contains(onAir));

    core.DmClose();
    EXPECT_EQ(rig.Find(onAir), nullptr);
    EXPECT_FALSE(rig.DbText().contains(onAir));
    EXPECT_TRUE(rig.DbText().contains("/m/b.mp3"));
}

// A missing file goes; a title whose drive is not there now stays, and the operator is told both
// counts. Issue 31, mend 8: only an absent mount point or drive keeps a title, never an empty
// folder above a deleted one.
TEST(Maintenance, RemoveMissingKeepsTitlesOfDrivesThatAreNotConnected)
{
    MaintenanceRig rig;
    QTemporaryDir disk;
    const QString root = disk.path();
    QDir().mkpath(root + "/home/Musik");
    QDir().mkpath(root + "/home/Leer");         // its only folder was deleted
    QDir().mkpath(root + "/unmounted");         // a mount point of fstab, nothing mounted
    QDir().mkpath(root + "/media/user/STICK");  // another drive is connected
    QDir().mkpath(root + "/media/user/LEER");   // an empty mount point below the container
    WriteAll(root + "/home/Musik/da.mp3", "x");
    WriteAll(root + "/media/user/STICK/x.mp3", "x");
    const struct {
        QString path;
        bool kept;
    } cases[] = {
        {root + "/home/Musik/da.mp3", true},                // there
        {root + "/home/Musik/geloescht.mp3", false},        // its folder is there
        {root + "/home/Musik/Alt/weg.mp3", false},          // a deleted folder on a present disk
        {root + "/home/Leer/Alben/weg.mp3", false},         // the folder above is empty: removed
        {root + "/unmounted/Musik/a.mp3", true},            // its mount point is not mounted
        {root + "/media/user/USB-DISK/Musik/b.mp3", true},  // the disk is not connected
        {root + "/media/user/LEER/Musik/c.mp3", true},      // nothing mounted on it
        {root + "/media/user/STICK/Alt/d.mp3", false},      // deleted from a connected stick
        {"D:\\Musik\\e.mp3", true},                         // a drive of the Windows program
    };
    QStringList files;
    for (const auto& c : cases) files << c.path;
    rig.StartWith(files);
    rig.core->SetMountContainers({root + "/media"});
    rig.core->SetMountTable({{root + "/media/user/STICK"}, {root + "/unmounted"}});
    TTitleList all;
    for (const QString& file : files) all.push_back(rig.Find(file));

    const TMissingResult result = rig.core->RemoveMissing(all, false);
    EXPECT_EQ(result.removed, 4);
    EXPECT_EQ(result.unreachable, 4);
    EXPECT_EQ(rig.progress.last->Job(), ProgressJob::RemoveMissingFiles);
    EXPECT_EQ(rig.progress.last->captions.front(), QString("Überprüfe Datei ..."));
    EXPECT_EQ(rig.questions.asked.back().text,
              QString("4 Titel wurden entfernt, weil ihre Datei nicht mehr vorhanden ist.\r\n"
                      "4 Titel wurden nicht entfernt, weil ihr Laufwerk nicht angeschlossen "
                      "ist."));
    for (const auto& c : cases) {
        EXPECT_EQ(rig.Find(c.path) != nullptr, c.kept) << c.path.toStdString();
        // Saved in full.
        EXPECT_EQ(rig.DbText().contains(c.path), c.kept) << c.path.toStdString();
    }
}

TEST(Maintenance, SyncFolderDropsVanishedFilesAndImportsNewOnes)
{
    MaintenanceRig rig;
    QTemporaryDir music;
    const QString kept = MakeToneFile(music.path(), "da.mp3", 1.0);
    const QString fresh = MakeToneFile(music.path(), "neu.mp3", 1.0);
    const QString gone = music.filePath("weg.mp3");
    ASSERT_FALSE(kept.isEmpty() || fresh.isEmpty());
    rig.StartWith({kept, gone});
    const TMissingResult result =
        rig.core->SyncFolder(music.path() + "/", {rig.Find(kept), rig.Find(gone)});
    EXPECT_EQ(result.removed, 1);
    EXPECT_EQ(rig.progress.runs.front()->Job(), ProgressJob::RemoveMissingFilesFolder);
    EXPECT_EQ(rig.Find(gone), nullptr);
    EXPECT_NE(rig.Find(kept), nullptr);
    EXPECT_NE(rig.Find(fresh), nullptr);
    EXPECT_TRUE(rig.DbText().contains("neu.mp3"));
    EXPECT_FALSE(rig.DbText().contains("weg.mp3"));
}

// A title that could not take its tags while it played gets them when the program closes.
TEST(Maintenance, ClosingWritesTheTagsOfTitlesStillChanged)
{
    MaintenanceRig rig;
    QTemporaryDir music;
    const QString song = MakeToneFile(music.path(), "lied.mp3", 2.0, {{"title", "alt"}});
    ASSERT_FALSE(song.isEmpty());
    rig.StartWith({song});
    TDMCore& core = *rig.core;
    TPlayerTitle* title = rig.Find(song);
    core.Deck1().SetTitle(title);
    core.DataView().ShowTitles({title});
    core.DataView().EditCell(core.MusicDB(), {0}, TDataColumn::TitleCol, "Neu");
    EXPECT_TRUE(title->Changed);  // in a deck: the file waits
    TPlayerTitle read;
    ReadTitleTags(read, song);
    EXPECT_EQ(read.Title, QString("alt"));

    core.DmClose();
    ReadTitleTags(read, song);
    EXPECT_EQ(read.Title, QString("Neu"));
}

}  // namespace

namespace {

// While the grid shows a saved playlist, the delete command takes the titles out of that
// playlist after its own question; the database keeps them.
TEST(Maintenance, RemoveSelectedFromAShownPlaylistLeavesTheDatabase)
{
    MaintenanceRig rig;
    WriteAll(rig.DataFolder() + "/DM_PL.dmp",
             "[Party]\r\nTitle_0=/m/a.mp3\r\nTitle_1=/m/b.mp3\r\n");
    rig.StartWith({"/m/a.mp3", "/m/b.mp3"});
    TDMCore& core = *rig.core;
    TSavedPlaylists& saved = core.SavedPlaylists();
    saved.SetPlaylistGroupActive(true);
    DMPlayList* party = core.MusicDB().FindPlaylist(u"Party");
    ASSERT_NE(party, nullptr);
    saved.Tree().SelectOnly(saved.Tree().FindNodeOfObject(party));
    saved.FocusChanged();

    rig.questions.Script(kAnswerYes);
    EXPECT_EQ(core.RemoveSelected({rig.Find("/m/a.mp3")}), 0);
    EXPECT_EQ(rig.questions.asked.back().text,
              QString("Wollen Sie die selektierten Titel wirklich aus der Playliste entfernen?"));
    EXPECT_EQ(party->TitleCount(), 1);
    EXPECT_EQ(core.MusicDB().Count(), 2) << "the records stay in the database";
}

}  // namespace
