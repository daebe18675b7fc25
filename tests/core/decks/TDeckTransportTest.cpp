#include "core/decks/TDeckTransport.h"

#include "core/decks/TCrossFade.h"
#include "core/decks/TTwinDecks.h"
#include "core/decks/TVolumeRamps.h"
#include "support/QtPrinters.h"
#include "support/TwoDecksRig.h"

#include <gtest/gtest.h>

namespace {

// The decks as the navigation sees them, loading into the real decks; starts go back to the
// transport under test.
struct LoadingPair final : TDeckPair {
    TTwinDecks& decks;
    TCrossFade& fade;
    TDeckTransport* transport = nullptr;
    QStringList log;

    LoadingPair(TTwinDecks& d, TCrossFade& f) : decks(d), fade(f) {}
    TPlayerTitle* ReferenceTitle() override { return decks.ActiveTitle(); }
    TPlayerTitle* IdleDeckTitle() override { return decks.IdleDeck().Title.Get(); }
    bool AnyDeckPlaying() override { return decks.AnyPlaying(); }
    bool AnyDeckPaused() override { return decks.AnyPaused(); }
    bool IsFading() override { return fade.InProgress(); }
    bool LoadTitle(int deck, TPlayerTitle* title) override
    {
        if (!title) {
            log << "refused";
            return false;
        }
        TSinglePlayer& target = deck == kIdleDeck   ? decks.IdleDeck()
                                : deck == kNextDeck ? decks.NextDeck()
                                                    : decks.Deck(deck);
        target.SetTitle(title);
        log << QString("load %1 %2").arg(decks.IndexOf(target) + 1).arg(title->Title);
        return true;
    }
    bool MayLoadTitle(TPlayerTitle*) override { return true; }
    void FadeOrStart() override { transport->FadeToNext(); }
    void ResumePausedDeck() override { transport->Pause(false); }
    void StopBothDecks() override { transport->Stop(); }
    void UnloadIdleDeck() override { log << "unload"; }
};

// Two decks on the offline device and the transport alone, without the deck control.
struct TransportRig : TwoPlayers {
    TTwinDecks twins{*deck1, *deck2};
    TCrossFade fade{20};
    TVolumeRamps volume{70};
    LoadingPair pair{twins, fade};
    TDeckTransport transport{{twins, fade, volume, navigator, pair, clock, system}};
    QStringList events;

    explicit TransportRig(int rows = 3) : TwoPlayers(rows)
    {
        pair.transport = &transport;
        transport.OnMeterReset = [this](int deck) { events << QString("meter %1").arg(deck); };
        transport.OnPauseButton = [this](bool down) { events << (down ? "pause" : "unpause"); };
        transport.OnFadeStarted = [this] { events << "fade started"; };
    }
};

TEST(TDeckTransport, PlayStartsTheSelectedRowWithThePlayerVolume)
{
    TransportRig r;
    r.list.CurrentRow = 2;
    r.transport.PlayButton();  // fading play: the navigation loads and starts
    EXPECT_TRUE(r.deck1->IsPlaying());
    EXPECT_EQ(r.Held(*r.deck1), QString("T2"));
    EXPECT_EQ(r.Held(*r.deck2), QString("T3"));
    EXPECT_EQ(r.deck1->Volume(), 70);
    EXPECT_EQ(r.list.NextIndex, 4);
    EXPECT_EQ(r.pair.log, (QStringList{"load 1 T2", "load 2 T3"}));

    // The navigation works with the setting as it stands at each command.
    r.system.RemovePlayedTitlesFromPlaylist = true;
    EXPECT_TRUE(r.transport.Navigation().RemovePlayedTitles);
    r.system.RemovePlayedTitlesFromPlaylist = false;
    EXPECT_FALSE(r.transport.Navigation().RemovePlayedTitles);
}

TEST(TDeckTransport, FadeToNextRunsTheChartOnce)
{
    TransportRig r;
    r.list.CurrentRow = 1;
    r.transport.PlayButton();
    r.events.clear();
    r.clock.Advance(1000);
    r.transport.FadeToNext();
    EXPECT_TRUE(r.fade.InProgress());
    EXPECT_EQ(r.fade.ChartDuration(), 2000u);
    EXPECT_EQ(r.fade.ChartStart(), uint32_t(r.clock.NowMs()));
    EXPECT_EQ(r.events, (QStringList{"unpause", "fade started"}));
    r.transport.FadeToNext();  // a fade runs: nothing more
    EXPECT_EQ(r.events.count("fade started"), 1);
    // Half-way the deck control starts the other deck (code 5) with the player volume.
    r.transport.StartDeck(*r.deck2);
    EXPECT_TRUE(r.deck2->IsPlaying());
    EXPECT_EQ(r.deck2->Volume(), 70);
}

// Only the active deck seeks, and only while the other one does not play.
TEST(TDeckTransport, SeekDeckRules)
{
    TransportRig r;
    EXPECT_FALSE(r.transport.SeekDeck(0, 1000));  // nothing loaded, nothing plays
    r.list.CurrentRow = 1;
    r.transport.PlayButton();  // deck 1 plays, deck 2 waits
    EXPECT_TRUE(r.transport.SeekDeck(0, 2500));
    EXPECT_NEAR(r.deck1->Position(), 2.5, 0.1);
    EXPECT_FALSE(r.transport.SeekDeck(1, 1000));  // the waiting deck keeps its start
    r.transport.Pause(true);
    EXPECT_TRUE(r.transport.SeekDeck(0, 1000));  // a paused deck is active
    EXPECT_NEAR(r.deck1->Position(), 1.0, 0.1);
    r.transport.Pause(false);
    r.transport.FadeToNext();
    r.Render(1100);
    r.transport.StartDeck(*r.deck2);  // both decks play during the fade
    ASSERT_TRUE(r.deck1->IsPlaying() && r.deck2->IsPlaying());
    const double before = r.deck2->Position();
    EXPECT_FALSE(r.transport.SeekDeck(0, 0));
    EXPECT_FALSE(r.transport.SeekDeck(1, 4000));
    EXPECT_NEAR(r.deck2->Position(), before, 0.1);
}

TEST(TDeckTransport, PauseAndStopShowTheirButtonAndMeters)
{
    TransportRig r;
    r.list.CurrentRow = 1;
    r.transport.PlayButton();
    r.events.clear();
    r.transport.Pause(true);
    EXPECT_TRUE(r.deck1->Paused);
    EXPECT_TRUE(r.transport.PauseDown());
    r.transport.Pause(false);
    EXPECT_FALSE(r.transport.PauseDown());
    r.transport.Pause(true);
    r.transport.Stop();
    EXPECT_FALSE(r.deck1->IsPlaying() || r.deck1->Paused);
    EXPECT_FALSE(r.transport.PauseDown());
    EXPECT_EQ(r.events,
              (QStringList{"pause", "unpause", "pause", "meter 0", "meter 1", "unpause"}));
}

// With "FadePlayPrevNext" off the decks switch at once.
TEST(TDeckTransport, HardPlayNextAndPreviousSwitchAtOnce)
{
    TransportRig r(4);
    r.system.FadePlayPrevNext = false;
    r.list.CurrentRow = 2;
    r.transport.PlayButton();
    EXPECT_TRUE(r.deck1->IsPlaying());
    EXPECT_EQ(r.Held(*r.deck1), QString("T2"));
    EXPECT_EQ(r.Held(*r.deck2), QString("T3"));
    EXPECT_EQ(r.list.NextIndex, 4);

    r.events.clear();
    r.transport.NextButton();  // T3 waits already and plays at once; deck 1 stops
    EXPECT_TRUE(r.deck2->IsPlaying());
    EXPECT_FALSE(r.deck1->IsPlaying());
    EXPECT_EQ(r.Held(*r.deck2), QString("T3"));
    EXPECT_FALSE(r.fade.InProgress());
    EXPECT_EQ(r.events, (QStringList{"unpause", "meter 0"}));

    r.transport.PrevButton();  // back to T2 in deck 1, at once
    EXPECT_TRUE(r.deck1->IsPlaying());
    EXPECT_FALSE(r.deck2->IsPlaying());
    EXPECT_EQ(r.Held(*r.deck1), QString("T2"));
    EXPECT_EQ(r.list.NextIndex, 3);

    r.transport.Pause(true);
    r.transport.PlayButton();  // a paused deck only resumes
    EXPECT_TRUE(r.deck1->IsPlaying());
    EXPECT_FALSE(r.deck1->Paused);
}

// The transport in the whole deck control, which starts the other deck half-way (code 5).
TEST(TDeckTransport, FadeToNextCases)
{
    {  // deck 2 paused, deck 1 holds a title: deck 2 stops silently, deck 1 starts at once
        TwoDecks t;
        t.list.CurrentRow = 1;
        t.decks->PlayButton();
        t.decks->FadeToNext();  // deck 1 fades to deck 2
        t.Render(2500);
        ASSERT_TRUE(t.deck2->IsPlaying());
        t.decks->FadeTimerTick();
        ASSERT_FALSE(t.decks->IsFading());
        t.decks->Pause(true);
        ASSERT_TRUE(t.deck2->Paused);
        ASSERT_EQ(t.Held(*t.deck1), QString("T3"));
        t.codes.clear();
        t.decks->FadeToNext();
        EXPECT_FALSE(t.deck2->IsPlaying());
        EXPECT_FALSE(t.Saw(2, TSinglePlayer::kStopped));
        EXPECT_TRUE(t.deck1->IsPlaying());
        EXPECT_FALSE(t.decks->IsFading());
    }
    {  // only deck 1 plays and deck 2 is empty: deck 1 fades out, nothing starts
        TwoDecks t(1);
        t.list.CurrentRow = 1;
        t.decks->PlayButton();
        t.deck2->SetTitle(nullptr);
        t.decks->FadeToNext();
        t.Render(2100);
        EXPECT_FALSE(t.deck1->IsPlaying());
        EXPECT_FALSE(t.deck2->IsPlaying());
    }
    {  // fade time 0 fades over 100 ms
        TwoDecks t;
        t.decks->SetFadeTime(0);
        t.list.CurrentRow = 1;
        t.decks->PlayButton();
        t.decks->FadeToNext();
        EXPECT_EQ(t.decks->CrossFade().ChartDuration(), 100u);
        t.Render(200);
        EXPECT_TRUE(t.deck2->IsPlaying());
        EXPECT_FALSE(t.deck1->IsPlaying());
    }
}

TEST(TDeckTransport, DeckPlayButtonsRestartOrCrossFade)
{
    TwoDecks t;
    t.list.CurrentRow = 1;
    t.decks->PlayButton();
    t.Render(1000);
    t.decks->DeckPlay(0);  // deck 1 plays: its title starts again
    EXPECT_LT(t.deck1->Position(), 0.2);
    t.decks->DeckPlay(1);  // deck 1 plays: deck 2's play button fades over
    EXPECT_TRUE(t.decks->IsFading());
    t.Render(1100);
    EXPECT_TRUE(t.deck2->IsPlaying());
}

TEST(TDeckTransport, PlayFromFirstRowStopsAPausedDeck)
{
    TwoDecks t(3);
    t.list.CurrentRow = 3;
    t.decks->PlayButton();
    t.decks->Pause(true);
    ASSERT_TRUE(t.deck1->Paused);
    t.decks->PlayFromFirstRow();
    EXPECT_EQ(t.list.CurrentRow, 1);
    EXPECT_TRUE(t.deck2->IsPlaying() || t.deck1->IsPlaying());
    const TSinglePlayer& playing = t.deck1->IsPlaying() ? *t.deck1 : *t.deck2;
    EXPECT_EQ(t.Held(playing), QString("T1"));
}

// The deck control's seek command is the transport's rule.
TEST(TDeckControl, SeekDeckOnlyOnTheActiveDeckOutsideAFade)
{
    TwoDecks t;
    t.list.CurrentRow = 1;
    t.decks->PlayButton();
    EXPECT_TRUE(t.decks->SeekDeck(0, 2000));
    EXPECT_NEAR(t.deck1->Position(), 2.0, 0.1);
    EXPECT_FALSE(t.decks->SeekDeck(1, 2000));
    EXPECT_LT(t.deck2->Position(), 0.1);
}

}  // namespace
