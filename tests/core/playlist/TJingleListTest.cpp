/*
 * Tests the jingle cards: they are filled from titles, mirrored into the "~~JINGLE~~" section of
 * the playlist file when saving is asked for, and rebuilt from that section after a restart.
 * JingleRig recreates the TJingleList on every Restart, so whatever survives must have come from
 * the file. Deleting asks a scripted question first, MoveCard returns the card's new index, and
 * LengthText turns an optional length into minutes and seconds.
 */
#include "core/playlist/TJingleList.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Six jingles in a database over a playlist file; Restart reads the file as the next start does.
struct JingleRig : MusicDBRig {
    // Replaced by each Restart, which destroys the previous list; a card reference held across a
    // restart dangles.
    std::unique_ptr<TJingleList> cards;
    // Lower-case file stems; the titles are their upper-case forms, so Shown lists "A" to "F".
    const QStringList names = {"a", "b", "c", "d", "e", "f"};

    JingleRig() { Restart(); }
    void Restart()
    {
        // The database is reopened first; LoadPlaylists must run before the list is built so that
        // LoadJingles finds the stored section.
        Reopen();
        for (int i = 0; i < names.size(); ++i) {
            TPlayerTitle* t = Add("/jingles/" + names[i] + ".mp3", "Station");
            t->Title = names[i].toUpper();
            // Lengths run 2.5, 3.5 … 7.5 s; LengthText drops the fraction, so they show as "0:02"
            // to "0:07".
            t->Length = float(i) + 2.5f;
        }
        db->LoadPlaylists();
        cards = std::make_unique<TJingleList>(*db, questions);
        cards->LoadJingles();
    }
    TTitleList All() const
    {
        TTitleList out;
        // In names order, so All() gives the cards A to F in that order.
        for (const QString& n : names) out.push_back(db->FindTitle("/jingles/" + n + ".mp3"));
        return out;
    }
    QStringList Shown() const
    {
        QStringList out;
        for (int i = 0; i < cards->Count(); ++i)
            out << cards->At(i).title + " " + TJingleList::LengthText(cards->At(i));
        return out;
    }
    QStringList Stored() const
    {
        QStringList out;
        // Only the file name of each entry; empty when the jingle playlist does not exist.
        if (DMPlayList* p = db->FindPlaylist(u"~~JINGLE~~"))
            for (const auto& e : p->Entries) out << e.path.section('/', -1);
        return out;
    }
};

TEST(TJingleList, CardsMirrorTheJinglePlaylistAcrossARestart)
{
    JingleRig r;
    EXPECT_EQ(r.cards->Count(), 0);
    r.cards->AddJingles(r.All(), true);
    EXPECT_EQ(r.Shown(), (QStringList{"A 0:02", "B 0:03", "C 0:04", "D 0:05", "E 0:06", "F 0:07"}));
    EXPECT_TRUE(MusicDBRig::Text(r.PlPath()).contains("[~~JINGLE~~]"));
    r.Restart();
    EXPECT_EQ(r.Shown(), (QStringList{"A 0:02", "B 0:03", "C 0:04", "D 0:05", "E 0:06", "F 0:07"}));
}

TEST(TJingleList, AddWithoutSaveLeavesTheFileAndInvalidEntriesAreSkipped)
{
    JingleRig r;
    TTitleList list = r.All();
    // A null in second place: it is skipped, so six cards result, not seven.
    list.insert(list.begin() + 1, nullptr);
    r.cards->AddJingles(list, false);
    EXPECT_EQ(r.cards->Count(), 6);
    EXPECT_FALSE(MusicDBRig::Text(r.PlPath()).contains("[~~JINGLE~~]"));
}

// deleting all cards and restarting shows an empty list.
TEST(TJingleList, DeleteAllAndRestartShowsNoCards)
{
    JingleRig r;
    r.cards->AddJingles(r.All(), true);
    r.questions.Script(kAnswerNo);
    // A "No" answer keeps all six cards and makes DeleteAll return false.
    EXPECT_FALSE(r.cards->DeleteAll());
    EXPECT_EQ(r.cards->Count(), 6);
    r.questions.Script(kAnswerYes);
    EXPECT_TRUE(r.cards->DeleteAll());
    EXPECT_EQ(r.questions.asked.back().caption, " Frage ");
    EXPECT_EQ(r.questions.asked.back().text, "Alle Titel aus dem Jingleplayer entfernen?");
    EXPECT_FALSE(MusicDBRig::Text(r.PlPath()).contains("[~~JINGLE~~]"));
    r.Restart();
    EXPECT_EQ(r.cards->Count(), 0);
    // Without cards the button asks nothing.
    const size_t asked = r.questions.asked.size();
    // With no cards, DeleteAll returns false without asking anything.
    EXPECT_FALSE(r.cards->DeleteAll());
    EXPECT_EQ(r.questions.asked.size(), asked);
}

TEST(TJingleList, DeleteSelectedCards)
{
    JingleRig r;
    r.cards->AddJingles(r.All(), true);
    r.questions.Script(kAnswerYes);
    // The indexes are given out of order and refer to the list before deletion: they remove e and
    // b.
    EXPECT_TRUE(r.cards->DeleteCards({4, 1}));
    EXPECT_EQ(r.questions.asked.back().text, "Selektierte Titel aus dem Jingleplayer entfernen?");
    EXPECT_EQ(r.Stored(), (QStringList{"a.mp3", "c.mp3", "d.mp3", "f.mp3"}));
    // An empty selection returns false.
    EXPECT_FALSE(r.cards->DeleteCards({}));
}

// Reordering: the dragged card goes before the card hit (to the end beyond the last card); it
// keeps its length text, and the order survives a restart.
TEST(TJingleList, Reordering)
{
    struct Case {
        const char* name;
        int from;
        int onto;
        // The index MoveCard returns for the moved card; -1 when nothing moves.
        int at;
        QString order;
    };
    const Case cases[] = {
        {"last onto first", 5, 0, 0, "FABCDE"},
        {"first onto third", 0, 2, 1, "BACDEF"},
        {"second beyond the last", 1, 6, 5, "ACDEFB"},
        {"onto itself", 3, 3, -1, "ABCDEF"},
    };
    for (const Case& c : cases) {
        JingleRig r;
        r.cards->AddJingles(r.All(), true);
        // Example: "first onto third" takes A out, then puts it before C, which is now at index 1;
        // the result is BACDEF and the return value is 1. An onto of 6, the card count, appends
        // the card.
        EXPECT_EQ(r.cards->MoveCard(c.from, c.onto), c.at) << c.name;
        QString order;
        for (int i = 0; i < r.cards->Count(); ++i) order += r.cards->At(i).title;
        EXPECT_EQ(order, c.order) << c.name;
        r.Restart();
        order.clear();
        for (int i = 0; i < r.cards->Count(); ++i) order += r.cards->At(i).title;
        EXPECT_EQ(order, c.order) << c.name << " after the restart";
    }
    JingleRig r;
    r.cards->AddJingles(r.All(), true);
    r.cards->MoveCard(5, 0);
    // The moved card keeps its own length: F at 7.5 s still shows "0:07".
    EXPECT_EQ(r.Shown().front(), "F 0:07");
}

TEST(TJingleList, CardsOfTitlesLeavingTheDatabaseGo)
{
    JingleRig r;
    r.cards->AddJingles(r.All(), true);
    // The path is in upper case yet removes /jingles/b.mp3, so matching ignores letter case.
    r.cards->RemoveFiles({"/JINGLES/B.MP3"});
    EXPECT_EQ(r.cards->Count(), 5);
    EXPECT_EQ(r.Stored(), (QStringList{"a.mp3", "c.mp3", "d.mp3", "e.mp3", "f.mp3"}));
}

TEST(TJingleList, LengthText)
{
    struct Case {
        std::optional<float> length;
        const char* text;
    };
    // No length gives an empty text, seconds are truncated, and minutes are not capped: 3725 s =
    // 62·60 + 5 gives "62:05".
    const Case cases[] = {{std::nullopt, ""}, {0.0f, "0:00"},  {0.4f, "0:00"},
                          {59.9f, "0:59"},    {61.0f, "1:01"}, {3725.0f, "62:05"}};
    for (const Case& c : cases) {
        TJingleList::Card card;
        card.length = c.length;
        EXPECT_EQ(TJingleList::LengthText(card), c.text);
    }
}

}  // namespace
