/*
 * Checks the core's start and close against files on disk. A database of two titles and a last
 * playlist holding the second are written into the rig's data folder before Start. After DmClose,
 * the database file is read back to see that the title marked for removal is gone.
 */
#include "support/CoreRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(CoreWiring, StartLoadsDatabaseAndPlaylistsAndCloseRemovesMarkedTitles)
{
    CoreRig rig;
    const QString data = rig.DataFolder();
    QDir().mkpath(data);
    QFile db(data + "/DM_DB.dmd");
    db.open(QIODevice::WriteOnly);
    db.write(
        "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[/m/a.mp3]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n"
        "[/m/b.mp3]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n");
    db.close();
    QFile pl(data + "/DM_PL.dmp");
    pl.open(QIODevice::WriteOnly);
    pl.write("[~~LAST~~]\r\nTitle_0=/m/b.mp3\r\n");
    pl.close();

    const auto started = rig.Start();
    TDMCore& core = *started;
    const std::vector<DmMessage>& posted = rig.posted;
    EXPECT_FALSE(core.DatabaseEmpty());
    EXPECT_EQ(posted, std::vector<DmMessage>{DmMessage::PlayCommandLine});
    ASSERT_EQ(core.MusicDB().Count(), 2);
    // "~~LAST~~", and "~~JINGLE~~" which the jingle cards create when absent.
    ASSERT_EQ(core.MusicDB().PlaylistCount(), 2);
    // TitleAt(1) is /m/b.mp3, following the database file's order. The pointers must match, so the
    // playlist entry resolves to that same record.
    EXPECT_EQ(core.MusicDB().PlaylistAt(0)->TitleAt(0), core.MusicDB().TitleAt(1));

    core.MusicDB().TitleAt(0)->RemovalMark = true;
    core.DmClose();
    // The same QFile is opened again read-only, so it reads what DmClose left in DM_DB.dmd.
    db.open(QIODevice::ReadOnly);
    EXPECT_FALSE(db.readAll().contains("[/m/a.mp3]"));
}

}  // namespace
