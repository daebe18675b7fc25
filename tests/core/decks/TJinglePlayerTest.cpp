#include "core/decks/TJinglePlayer.h"
#include "support/AudioFixtures.h"
#include "support/QtPrinters.h"
#include "support/TwoDecksRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The jingle player on the offline device of the two decks (the main device), polled with them.
struct JingleRig : TwoDecks {
    std::unique_ptr<TSinglePlayer> player;
    std::unique_ptr<TJinglePlayer> jingle;
    TPlayerTitle jingleTitle;
    std::vector<uint32_t> levels;
    int changes = 0;

    explicit JingleRig(int rows = 3) : TwoDecks(rows)
    {
        player =
            std::make_unique<TSinglePlayer>(TSinglePlayer::Services{engine, clock, system}, -1);
        poller.Add(player.get());
        jingle = std::make_unique<TJinglePlayer>(*player);
        QObject::connect(jingle.get(), &TSidePlayer::LevelShown,
                         [this](quint32 level) { levels.push_back(level); });
        QObject::connect(jingle.get(), &TSidePlayer::ViewChanged, [this] { ++changes; });
        jingleTitle.FileName = AudioFixtures::Path("short1.wav");
        jingleTitle.Interpret = "Radio";
        jingleTitle.Title = "Station Call";
        jingleTitle.Length = 1.0f;
    }
    ~JingleRig() { jingle.reset(); }
    const TJinglePlayer::TView& View() const { return jingle->View(); }
    int TicksUntilQuiet()
    {
        int ticks = 0;
        while (jingle->View().muteTimerRunning && ticks < 1000) {
            jingle->MuteTimerTick();
            ++ticks;
        }
        return ticks;
    }
};

TEST(TJinglePlayer, StartValues)
{
    JingleRig r;
    EXPECT_EQ(r.View().volumePosition, 15);
    EXPECT_EQ(r.View().selectionStart, 15);
    EXPECT_EQ(r.jingle->EffectiveVolume(), 85);
    EXPECT_EQ(r.View().positionMax, 100);
    EXPECT_EQ(r.View().muteTag, 1);
    EXPECT_FALSE(r.View().muteTimerRunning);
    EXPECT_FALSE(r.player->AutoFade());
}

// a 0.4 s jingle gets a bar maximum of 400, a record with length 0 gets 1.
TEST(TJinglePlayer, PositionBarMaximum)
{
    struct Case {
        float length;
        int maximum;
        int frequency;
    };
    const Case cases[] = {{0.4f, 400, 40},
                          {0.0f, 1, 0},
                          {0.7f, 700, 70},
                          {1.0f, 1000, 100},
                          {200.25f, 200250, 20025}};
    for (const Case& c : cases) {
        JingleRig r;
        // A record of that length (the file is not read: none is there).
        r.jingleTitle.FileName = "/nicht/da.mp3";
        r.jingleTitle.Length = c.length;
        r.player->SetTitle(&r.jingleTitle);
        EXPECT_EQ(r.View().positionMax, c.maximum) << c.length;
        EXPECT_EQ(r.View().tickFrequency, c.frequency) << c.length;
        EXPECT_EQ(r.View().position, 0);
    }
    JingleRig r;
    r.player->SetTitle(&r.jingleTitle);
    r.player->SetTitle(nullptr);  // no event for an unload: the bar keeps the jingle's maximum
    EXPECT_EQ(r.View().positionMax, 1000);
}

TEST(TJinglePlayer, PlayShowsTheTitleAndTheBarFollows)
{
    struct Case {
        QString interpret, title, markup;
    };
    const Case cases[] = {
        {"Radio", "Call",
         "Interpret:<IND x=\"60\"><B>Radio</B><BR>Titel:<IND x=\"60\"><B>Call</B>"},
        {"", "(NULL)", "Interpret:<IND x=\"60\"><B>--</B><BR>Titel:<IND x=\"60\"><B>--</B>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TJinglePlayer::TitleMarkup(c.interpret, c.title), c.markup);

    JingleRig r;
    r.jingle->PlayJingle(nullptr);
    EXPECT_FALSE(r.player->IsPlaying());
    r.jingle->PlayJingle(&r.jingleTitle);
    EXPECT_TRUE(r.player->IsPlaying());
    EXPECT_EQ(r.player->Volume(), 85);
    EXPECT_TRUE(r.View().titleMarkup.contains("<B>Station Call</B>"));
    r.Render(500);
    EXPECT_GE(r.View().position, 400);
    EXPECT_EQ(r.View().selectionEnd, r.View().position);
    r.Render(700);  // the end: the bar and the meters return to 0
    EXPECT_FALSE(r.player->IsPlaying());
    EXPECT_EQ(r.View().position, 0);
    ASSERT_FALSE(r.levels.empty());
    EXPECT_EQ(r.levels.back(), 0u);
}

TEST(TJinglePlayer, PauseAndStop)
{
    JingleRig r;
    r.jingle->PlayJingle(&r.jingleTitle);
    r.Render(300);
    r.levels.clear();
    r.jingle->PauseButton(true);
    EXPECT_TRUE(r.View().pauseDown);
    EXPECT_TRUE(r.player->IsPaused());
    EXPECT_EQ(r.levels, std::vector<uint32_t>{0u});
    r.jingle->PlayButton();  // releases the pause and resumes
    EXPECT_FALSE(r.View().pauseDown);
    EXPECT_TRUE(r.player->IsPlaying());
    r.Render(100);
    r.jingle->StopButton();
    EXPECT_FALSE(r.player->IsPlaying());
    EXPECT_EQ(r.View().position, 0);
    EXPECT_EQ(r.levels.back(), 0u);
    // Pause with nothing playing pops up again.
    r.jingle->PauseButton(true);
    EXPECT_FALSE(r.View().pauseDown);
}

// The volume bar is inverted; moving it applies at once and the selection start follows.
TEST(TJinglePlayer, InvertedVolume)
{
    struct Case {
        int position;
        int volume;
    };
    const Case cases[] = {{0, 100}, {15, 85}, {30, 70}, {100, 0}, {120, 0}};
    for (const Case& c : cases) {
        JingleRig r;
        r.jingle->PlayJingle(&r.jingleTitle);
        r.jingle->SetVolumePosition(c.position);
        EXPECT_EQ(r.player->Volume(), c.volume) << c.position;
        EXPECT_EQ(r.View().selectionStart, 100 - c.volume) << c.position;
    }
}

// JpMute while muted and JpLoud while loud do nothing; a fade takes about 20 ticks.
TEST(TJinglePlayer, SoftMute)
{
    struct Case {
        const char* name;
        int position;  // JpVolume
        bool muteFirst;
        const char* press;  // "mute" or "loud"
        bool starts;
        int ticks;
        int volumeAfter;
    };
    const Case cases[] = {
        {"mute from 85", 15, false, "mute", true, 22, 0},
        {"mute from 100", 0, false, "mute", true, 20, 0},
        {"mute from 10", 90, false, "mute", true, 10, 0},
        {"loud while loud", 15, false, "loud", false, 0, 85},
        {"mute while muted", 15, true, "mute", false, 0, 0},
        {"loud after mute", 15, true, "loud", true, 22, 85},
    };
    for (const Case& c : cases) {
        JingleRig r;
        r.jingle->PlayJingle(&r.jingleTitle);
        r.jingle->SetVolumePosition(c.position);
        if (c.muteFirst) {
            r.jingle->Mute();
            r.TicksUntilQuiet();
        }
        const int changesBefore = r.changes;
        if (QString(c.press) == "mute")
            r.jingle->Mute();
        else
            r.jingle->Loud();
        EXPECT_EQ(r.View().muteTimerRunning, c.starts) << c.name;
        if (!c.starts) EXPECT_EQ(r.changes, changesBefore) << c.name;
        EXPECT_EQ(r.TicksUntilQuiet(), c.ticks) << c.name;
        EXPECT_EQ(r.player->Volume(), c.volumeAfter) << c.name;
        EXPECT_EQ(r.View().selectionStart, 100 - c.volumeAfter) << c.name;
        EXPECT_EQ(r.View().volumePosition, c.position) << c.name;  // the chosen volume stays
        EXPECT_EQ(r.View().volumeEnabled, r.View().muteTag == 1) << c.name;
    }
}

// A jingle started while muted stays silent until JpLoud.
TEST(TJinglePlayer, StartedWhileMutedStaysSilentUntilLoud)
{
    JingleRig r;
    r.jingle->Mute();
    r.TicksUntilQuiet();
    r.jingle->PlayJingle(&r.jingleTitle);
    EXPECT_TRUE(r.player->IsPlaying());
    EXPECT_EQ(r.player->Volume(), 0);
    r.Render(300);
    EXPECT_EQ(r.player->Volume(), 0);
    r.jingle->Loud();
    r.TicksUntilQuiet();
    EXPECT_EQ(r.player->Volume(), 85);
}

// Seeking: mouse (state 2) and keys (state 1); while seeking the position ticks leave the bar.
TEST(TJinglePlayer, Seeking)
{
    JingleRig r;
    r.jingleTitle.FileName = AudioFixtures::Path("five.wav");
    r.jingleTitle.Length = 5.0f;
    r.jingle->PlayJingle(&r.jingleTitle);
    r.Render(200);

    using K = TJinglePlayer::TKey;
    EXPECT_EQ(r.jingle->BarKeyDown(0), K::Swallow);  // other keys while idle
    EXPECT_EQ(r.View().seekState, 0);

    r.jingle->BarMouseDown();
    EXPECT_EQ(r.View().seekState, 2);
    const int held = r.View().position;
    r.Render(300);
    EXPECT_EQ(r.View().position, held);  // the bar is the operator's
    r.jingle->BarMouseUp(3000);
    EXPECT_EQ(r.View().seekState, 0);
    EXPECT_NEAR(r.player->Position(), 3.0, 0.06);

    EXPECT_EQ(r.jingle->BarKeyDown(-1), K::Pass);  // the bar's own step
    EXPECT_EQ(r.View().seekState, 1);
    r.jingle->BarMoved(2999);
    EXPECT_EQ(r.jingle->BarKeyDown(-1), K::Handled);  // key repeat: one second more
    EXPECT_EQ(r.View().position, 1999);
    EXPECT_EQ(r.jingle->BarKeyDown(+1), K::Handled);
    EXPECT_EQ(r.View().position, 2999);
    r.jingle->BarKeyUp(+1);
    EXPECT_EQ(r.View().seekState, 0);
    EXPECT_NEAR(r.player->Position(), 3.0, 0.06);
}

// The offline rig: a jingle plays over a running cross-fade; the decks reach their fade points
// where they would without it, and the jingle's meters move.
TEST(TJinglePlayer, PlaysOverACrossFadeWithoutDisturbingTheDecks)
{
    const auto run = [](bool withJingle, std::vector<uint32_t>* levels) {
        JingleRig r;
        std::vector<std::tuple<int, int, int64_t>> marks;  // deck, code, clock ms
        for (TSinglePlayer* deck : {r.deck1.get(), r.deck2.get()}) {
            QObject::connect(
                deck, &TSinglePlayer::StateChanged, [&marks, &r, deck](TPlayerEvent e) {
                    marks.emplace_back(deck == r.deck1.get() ? 1 : 2, int(e), r.clock.NowMs());
                });
        }
        r.list.SetCurrentRow(1);
        r.decks->PlayButton();
        r.Render(3100);  // deck 1's fade point at 3.0 s: the cross-fade runs
        EXPECT_TRUE(r.decks->IsFading());
        if (withJingle) {
            r.jingle->PlayJingle(&r.jingleTitle);
            EXPECT_TRUE(r.player->IsPlaying());
        }
        r.Render(600);
        if (withJingle) {
            EXPECT_TRUE(r.player->IsPlaying());
            EXPECT_GT(r.View().position, 400);
        }
        r.Render(3000);
        EXPECT_TRUE(r.deck2->IsPlaying());
        EXPECT_EQ(r.Held(*r.deck1), QString("T3"));
        if (levels) *levels = r.levels;
        return marks;
    };
    std::vector<uint32_t> levels;
    const auto plain = run(false, nullptr);
    const auto withJingle = run(true, &levels);
    EXPECT_EQ(withJingle, plain);
    ASSERT_FALSE(plain.empty());
    const auto sounding = std::count_if(levels.begin(), levels.end(), [](uint32_t level) {
        return (level & 0xFFFF) > 0 && (level >> 16) > 0;
    });
    EXPECT_GT(sounding, 5);
    EXPECT_EQ(levels.back(), 0u);  // the jingle ended: the meters dropped
}

// Twenty titles played through the cross-fades: twenty lines in the history, newest last.
TEST(THistoryOnTheDecks, TwentyTitlesPlayedFillTheHistory)
{
    TwoDecks t(20);
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    for (int i = 0; i < 120 && t.history.Count() < 20; ++i) t.Render(1000);
    ASSERT_EQ(t.history.Count(), 20);
    EXPECT_EQ(t.history.CellText(0, THistory::Title), "T1");
    EXPECT_EQ(t.history.CellText(19, THistory::Title), "T20");
}

}  // namespace
