#include "core/app/TDMCore.h"
#include "core/player/TSinglePlayer.h"
#include "core/titles/TitleTagReader.h"
#include "core/views/TTagPanel.h"
#include "support/AudioFixtures.h"
#include "support/CoreRig.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

QString TitleInFile(const QString& path)
{
    const auto title = MakeTitleFromFile(path);
    return title ? title->Title : QString();
}

QString NextName(TDMCore& core)
{
    const TPlayerTitle* title = core.ActPlayList().TitleAt(core.Navigator().NextIndex());
    return title ? QFileInfo(title->FileName).completeBaseName() : QString("-");
}

// "OK" in the options with another database and playlist file: the title at NextIndex stays
// the next one wherever the other list holds it, and a tag edit that waited for its title to
// leave the deck is in the file before the records are dropped. Back to the first files, the
// same again; a NextIndex on no title keeps its number.
TEST(OptionsReload, NextIndexStaysOnItsTitleAndWaitingTagsAreWrittenFirst)
{
    CoreRig rig;
    const QString data = rig.DataFolder();
    QDir().mkpath(data);
    QMap<QString, QString> path;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        path[name] = MakeToneFile(data, QString("%1.mp3").arg(name), 0.5, {{"title", name}});
        ASSERT_FALSE(path[name].isEmpty());
    }
    const auto database = [&](const QStringList& names) {
        QString text = "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n";
        for (const QString& n : names)
            text += QString("[%1]\r\nTAG=0 | X | %2\r\n").arg(path[n], n);
        return text.toUtf8();
    };
    const auto playlist = [&](const QStringList& names) {
        QString text = "[~~LAST~~]\r\nFavorite=1\r\n";
        for (int i = 0; i < names.size(); ++i)
            text += QString("Title_%1=%2\r\n").arg(i).arg(path[names[i]]);
        return text.toUtf8();
    };
    WriteAll(data + "/DM_DB.dmd", database({"a", "b", "c", "d"}));
    WriteAll(data + "/DM_PL.dmp", playlist({"a", "b", "c", "d"}));
    WriteAll(data + "/Other.dmd", database({"a", "b", "c", "d", "e"}));
    WriteAll(data + "/Other.dmp", playlist({"e", "a", "d", "c", "b"}));

    const auto core = rig.Start();
    TCurrentPlaylist& list = core->ActPlayList();
    ASSERT_EQ(list.DataRowCount(), 4);
    core->Navigator().SetNextIndex(3);
    ASSERT_EQ(NextName(*core), QString("c"));
    TPlayerTitle* b = core->MusicDB().FindTitle(path["b"]);
    ASSERT_NE(b, nullptr);
    core->Deck1().SetTitle(b);
    std::array<QString, kTagFieldCount> texts;
    texts.fill(TTagPanel::kKeep);
    texts[size_t(TTagField::Title)] = "Neu";
    ASSERT_EQ(TTagPanel::Apply(core->MusicDB(), {b}, texts), 1);
    ASSERT_EQ(TitleInFile(path["b"]), QString("b")) << "a deck holds it: the file waits";

    const auto chooseFiles = [&](const QString& db, const QString& pl) {
        const INI_IMAGE before = core->Settings().Ini;
        core->Settings().Ini.File.MusicDB = data + "/" + db;
        core->Settings().Ini.File.Playlist = data + "/" + pl;
        core->ApplyOptions(before);
    };
    chooseFiles("Other.dmd", "Other.dmp");
    EXPECT_EQ(TitleInFile(path["b"]), QString("Neu"));
    EXPECT_TRUE(ReadAll(data + "/DM_DB.dmd").contains("Neu")) << "the old file has the section";
    EXPECT_EQ(list.DataRowCount(), 5);
    EXPECT_EQ(core->Navigator().NextIndex(), 4);
    EXPECT_EQ(NextName(*core), QString("c"));

    chooseFiles("DM_DB.dmd", "DM_PL.dmp");
    EXPECT_EQ(core->Navigator().NextIndex(), 3);
    EXPECT_EQ(NextName(*core), QString("c"));

    core->Navigator().SetNextIndex(5);  // past the end: the next load wraps to the first row
    chooseFiles("Other.dmd", "Other.dmp");
    EXPECT_EQ(core->Navigator().NextIndex(), 5);
}

}  // namespace
