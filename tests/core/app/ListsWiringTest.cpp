/*
 * Starts the core on a database of three titles and a playlist file whose only section is the
 * jingle section. It then checks the jingle cards, history and wish list at start and again after
 * TitlesLeftDatabase. Cards come only from entries the database holds. A title leaving the
 * database drops out of the history, the wishes and the cards, and the playlist file is written
 * again without it.
 */
#include "core/app/TDMCore.h"
#include "support/CoreRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// The start fills the jingle cards from "~~JINGLE~~"; titles leaving the database take their
// history items, wishes and cards with them in one step.
TEST(ListsWiring, JinglesAtStartAndTitlesLeavingTheDatabase)
{
    CoreRig rig;
    const QString data = rig.DataFolder();
    QDir().mkpath(data);
    Write(
        data + "/DM_DB.dmd",
        "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[/m/a.mp3]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n"
        "[/m/b.mp3]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n[/m/c.mp3]\r\nDATA=1 | 0 | 0 | 0 | 0\r\n");
    // /m/gone.mp3 has no record, so only two cards come up, in section order: c, then a.
    Write(data + "/DM_PL.dmp",
          "[~~JINGLE~~]\r\nTitle_0=/m/c.mp3\r\nTitle_1=/m/a.mp3\r\nTitle_2=/m/gone.mp3\r\n");
    const auto core = rig.Start();
    TJingleList& cards = core->Jingles();
    ASSERT_EQ(cards.Count(), 2);
    EXPECT_EQ(cards.TitleAt(0), core->MusicDB().FindTitle(u"/m/c.mp3"));
    EXPECT_TRUE(core->History().Items().empty());
    EXPECT_EQ(core->Wishlist().Count(), 0);

    TPlayerTitle* a = core->MusicDB().FindTitle(u"/m/a.mp3");
    TPlayerTitle* b = core->MusicDB().FindTitle(u"/m/b.mp3");
    core->History().AddToHistory(a, "10:00:00");
    core->History().AddToHistory(b, "10:03:00");
    core->Wishlist().AddToWishlist({a, b});
    // The upper-case path still reaches /m/a.mp3; the expectations below hold only if this match
    // ignores case.
    core->TitlesLeftDatabase({"/M/A.MP3"});
    EXPECT_EQ(core->History().Count(), 1);
    EXPECT_EQ(core->Wishlist().Count(), 1);
    EXPECT_EQ(core->Wishlist().WishAt(0), b);
    ASSERT_EQ(cards.Count(), 1);
    QFile pl(data + "/DM_PL.dmp");
    pl.open(QIODevice::ReadOnly);
    const QByteArray stored = pl.readAll();
    EXPECT_TRUE(stored.contains("/m/c.mp3"));
    EXPECT_FALSE(stored.contains("/m/a.mp3"));
}

}  // namespace
