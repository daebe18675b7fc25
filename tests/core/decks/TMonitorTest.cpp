#include "support/AudioFixtures.h"
#include "support/MonitorRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

double Rms(const std::vector<float>& samples)
{
    if (samples.empty()) return 0;
    return std::sqrt(std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0) /
                     double(samples.size()));
}

TEST(TMonitor, TimeTexts)
{
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.0f, "00:00.0"},     {0.05f, "00:00.0"}, {1.25f, "00:01.2"},
                 {59.99f, "00:59.9"},   {61.5f, "01:01.5"}, {200.25f, "03:20.2"},
                 {6000.0f, "100:00.0"}, {-0.4f, "00:00.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(TMonitor::TimeText(c.seconds), QString(c.text)) << c.seconds;
}

// Without a pre-listening device of its own every pre-listen shows the error and leaves the
// monitor as it was (here: playing the title it had).
TEST(TMonitor, WithoutADeviceOfItsOwnTheErrorShowsAndNothingChanges)
{
    const struct {
        int pre, sound;
    } refused[] = {{-1, -1}, {-1, 0}, {0, 0}, {2, 2}};
    for (const auto& c : refused) {
        MonitorRig r;
        r.monitor->PreListen(&r.title);
        r.Render(300);
        ASSERT_TRUE(r.player->IsPlaying());
        const double before = r.player->Position();
        r.system.PreDevice = c.pre;
        r.system.SoundDevice = c.sound;
        TPlayerTitle other;
        other.FileName = AudioFixtures::Path("short1.wav");
        r.monitor->PreListen(&other);
        ASSERT_EQ(r.questions.asked.size(), 1u) << c.pre << " " << c.sound;
        const MessageRequest& box = r.questions.asked.front();
        EXPECT_EQ(box.caption, "Fehler");
        EXPECT_EQ(box.text,
                  "Das Vorhören von Titeln kann nur verwendet werden wenn Sie dafür eine eigene "
                  "Soundkarte verwenden!\n\n Die entsprechende Einstellung können Sie dann im "
                  "Systembereich der Einstellungen vornehmen.");
        EXPECT_TRUE(box.showButton1);
        EXPECT_FALSE(box.showButton2);
        EXPECT_FALSE(box.showCheck);
        EXPECT_EQ(box.button1Text, "Ok");
        EXPECT_EQ(box.picture, 2);
        EXPECT_EQ(r.player->Title(), &r.title);
        EXPECT_TRUE(r.player->IsPlaying());
        EXPECT_DOUBLE_EQ(r.player->Position(), before);
        EXPECT_EQ(r.broughtForward, 1);
    }
}

// The monitor plays on its own device: the main device hears nothing of it.
TEST(TMonitor, PlaysOnThePreListeningDeviceOnly)
{
    MonitorRig r;
    r.monitor->PreListen(&r.title);
    ASSERT_TRUE(r.player->IsPlaying());
    EXPECT_EQ(r.player->Channel().Stream()->Device(), r.engine.Device(kPreDevice));
    EXPECT_EQ(r.View().titleMarkup,
              "Interpret:<IND x=\"60\"><B>Vorhör</B><BR>Titel:<IND x=\"60\"><B>Probe</B>");
    EXPECT_EQ(r.View().durationText, "00:05.0");
    EXPECT_EQ(r.View().volumePosition, 15);
    EXPECT_EQ(r.player->Volume(), 85);
    OfflineDevice& main = *r.engine.Offline(-1);
    OfflineDevice& pre = *r.engine.Offline(kPreDevice);
    main.Record = pre.Record = true;
    r.Render(500);
    EXPECT_GT(Rms(pre.Recorded), 0.1);
    EXPECT_EQ(Rms(main.Recorded), 0.0);
    // Times and bar follow the playback; the remaining time counts down.
    EXPECT_GT(r.View().position, 300);
    EXPECT_EQ(r.View().selectionEnd, r.View().position);
    EXPECT_NE(r.View().timeText, "00:00.0");
    EXPECT_LT(r.View().remainingText, QString("00:05.0"));
    EXPECT_GT(r.levels.back(), 0u);
}

// A record of length 0 gets the bar maximum 1; other lengths their whole milliseconds.
TEST(TMonitor, PositionBarOfTheLoadedTitle)
{
    const struct {
        float length;
        int maximum, frequency;
        const char* times;
    } cases[] = {
        {0.0f, 1, 0, "00:00.0"}, {0.7f, 700, 70, "00:00.7"}, {200.25f, 200250, 20025, "03:20.2"}};
    for (const auto& c : cases) {
        MonitorRig r;
        r.title.FileName = "/nicht/da.mp3";  // the record alone: no file is read
        r.title.Length = c.length;
        r.monitor->PreListen(&r.title);
        EXPECT_EQ(r.View().positionMax, c.maximum) << c.length;
        EXPECT_EQ(r.View().tickFrequency, c.frequency) << c.length;
        EXPECT_EQ(r.View().timeText, "00:00.0");
        EXPECT_EQ(r.View().remainingText, QString(c.times));
        EXPECT_EQ(r.View().durationText, QString(c.times));
        EXPECT_FALSE(r.player->IsPlaying()) << "a missing file does not start";
    }
}

TEST(TMonitor, PreListeningTheSameTitleTwiceRestartsIt)
{
    MonitorRig r;
    r.monitor->PreListen(&r.title);
    r.Render(1000);
    ASSERT_GT(r.player->Position(), 0.5);
    r.monitor->PreListen(&r.title);
    EXPECT_TRUE(r.player->IsPlaying());
    EXPECT_LT(r.player->Position(), 0.05);
    EXPECT_EQ(r.View().position, 0);
    EXPECT_EQ(r.broughtForward, 2);
}

// The deck panels' buttons send their deck's title; an empty deck sends nothing.
TEST(TMonitor, DeckButtonsSendTheirDecksTitle)
{
    MonitorRig r;
    r.decks->LoadTitleMessage(0, r.titles[1].get());
    const struct {
        int deck;
        TPlayerTitle* heard;
    } cases[] = {{0, r.titles[1].get()}, {1, r.titles[1].get()}};
    for (const auto& c : cases) {
        r.monitor->PreListen(r.decks->Deck(c.deck).Title());
        EXPECT_EQ(r.player->Title(), c.heard) << c.deck;
    }
    EXPECT_EQ(r.broughtForward, 1);
    EXPECT_TRUE(r.questions.asked.empty());
}

TEST(TMonitor, PauseOverAStoppedMonitorPopsBackUp)
{
    MonitorRig r;
    r.monitor->PauseButton(true);
    EXPECT_FALSE(r.View().pauseDown);
    r.monitor->PreListen(&r.title);
    r.Render(200);
    r.monitor->PauseButton(true);
    EXPECT_TRUE(r.View().pauseDown);
    EXPECT_TRUE(r.player->IsPaused());
    EXPECT_EQ(r.levels.back(), 0u);
    // Play releases the pause and resumes where it was.
    const double at = r.player->Position();
    r.monitor->PlayButton();
    EXPECT_FALSE(r.View().pauseDown);
    EXPECT_TRUE(r.player->IsPlaying());
    EXPECT_NEAR(r.player->Position(), at, 0.02);
    // Stop keeps the title; Play starts it from its beginning.
    r.monitor->StopButton();
    EXPECT_FALSE(r.player->IsPlaying());
    EXPECT_EQ(r.View().position, 0);
    r.monitor->PauseButton(true);
    EXPECT_FALSE(r.View().pauseDown);
    r.monitor->PlayButton();
    EXPECT_TRUE(r.player->IsPlaying());
    EXPECT_LT(r.player->Position(), 0.05);
}

// Holding Right: the first press is the bar's own step, every repeat 1000 ms more; the times
// follow the bar and the title jumps only on release.
TEST(TMonitor, HoldingRightMovesTheBarAndSeeksOnRelease)
{
    using K = TSidePlayer::TKey;
    MonitorRig r;
    r.monitor->PreListen(&r.title);
    r.Render(100);
    EXPECT_EQ(r.monitor->BarKeyDown(0), K::Swallow);
    EXPECT_EQ(r.monitor->BarKeyDown(+1), K::Pass);
    r.monitor->BarMoved(50);  // the bar's own step
    for (int repeat = 1; repeat <= 3; ++repeat) {
        EXPECT_EQ(r.monitor->BarKeyDown(+1), K::Handled);
        EXPECT_EQ(r.View().position, 50 + repeat * 1000);
        EXPECT_EQ(r.View().timeText, QString("00:0%1.0").arg(repeat));
        r.Render(100);  // playback leaves the bar alone meanwhile
        EXPECT_EQ(r.View().position, 50 + repeat * 1000);
    }
    EXPECT_LT(r.player->Position(), 1.0) << "no seek before the release";
    EXPECT_EQ(r.View().remainingText, "00:01.9");
    r.monitor->BarKeyUp(+1);
    EXPECT_EQ(r.View().seekState, 0);
    EXPECT_NEAR(r.player->Position(), 3.05, 0.02);
    // The mouse: dragging moves the times, the release seeks.
    r.monitor->BarMouseDown();
    r.monitor->BarMoved(1500);
    EXPECT_EQ(r.View().timeText, "00:01.5");
    r.monitor->BarMouseUp(1500);
    EXPECT_NEAR(r.player->Position(), 1.5, 0.02);
}

TEST(TMonitor, TheVolumeBarIsInverted)
{
    MonitorRig r;
    r.monitor->SetVolumePosition(40);
    r.monitor->PreListen(&r.title);
    EXPECT_EQ(r.player->Volume(), 60);
    EXPECT_EQ(r.View().selectionStart, 40);
    r.monitor->SetVolumePosition(0);
    EXPECT_EQ(r.player->Volume(), 100);
}

// Handing the monitor's title to the decks. NextIndex steps back only when the title went in.
TEST(TMonitor, FadeAndPreloadTheMonitorTitle)
{
    const struct {
        bool fading;  // a cross-fade runs when the button is pressed
        bool fade;    // FadeInMonitor, else PreloadMonitor
        bool loaded;
        int nextIndex;
    } cases[] = {{false, true, true, 2},
                 {false, false, true, 2},
                 {true, true, false, 3},
                 {true, false, false, 3}};
    for (const auto& c : cases) {
        MonitorRig r(4);
        r.monitor->PreListen(&r.title);
        r.list.SetCurrentRow(1);
        r.decks->PlayButton();  // deck 1 plays T1, deck 2 holds T2
        r.Render(200);
        ASSERT_TRUE(r.deck1->IsPlaying());
        if (c.fading) {
            r.decks->FadeToNext();
            ASSERT_TRUE(r.decks->IsFading());
        }
        const int next = r.navigator.NextIndex();
        ASSERT_EQ(next, 3);
        TPlayerTitle* idleBefore = r.decks->IdleDeckTitle();
        if (c.fade)
            r.monitor->FadeInMonitor();
        else
            r.monitor->PreloadMonitor();
        EXPECT_FALSE(r.player->IsPlaying()) << "the monitor stops in every case";
        if (c.loaded)
            EXPECT_EQ(r.deck2->Title(), &r.title);
        else
            EXPECT_EQ(r.decks->IdleDeckTitle(), idleBefore);
        EXPECT_EQ(r.navigator.NextIndex(), c.nextIndex) << c.fading << c.fade;
        if (!c.fading) EXPECT_EQ(r.decks->IsFading(), c.fade);
    }
}

TEST(TMonitor, MonitorTitleToTheWishlist)
{
    MonitorRig r;
    r.monitor->MonitorToWishlist();
    EXPECT_EQ(r.wishlist.Count(), 0);
    EXPECT_EQ(r.wishlistShown, 1);
    r.monitor->PreListen(r.titles[0].get());
    r.monitor->MonitorToWishlist();
    EXPECT_EQ(r.wishlist.Count(), 1);
    EXPECT_EQ(r.wishlistShown, 2);
}

TEST(TMonitor, ChangingThePreListeningDeviceStopsIt)
{
    MonitorRig r;
    r.monitor->PreListen(&r.title);
    r.Render(200);
    r.levels.clear();
    r.system.PreDevice = 2;
    r.monitor->PreDeviceChanged();
    EXPECT_FALSE(r.player->IsPlaying());
    EXPECT_EQ(r.player->Device(), 2);
    EXPECT_EQ(r.View().position, 0);
    ASSERT_FALSE(r.levels.empty());
    EXPECT_EQ(r.levels.back(), 0u);
    // The next start plays on the new device.
    r.monitor->PlayButton();
    EXPECT_EQ(r.player->Channel().Stream()->Device(), r.engine.Device(2));
    // The same device again changes nothing.
    r.monitor->PreDeviceChanged();
    EXPECT_TRUE(r.player->IsPlaying());
}

}  // namespace
