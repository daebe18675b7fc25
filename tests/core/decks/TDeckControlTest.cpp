#include "core/decks/TDeckControl.h"
#include "support/AudioFixtures.h"
#include "support/QtPrinters.h"
#include "support/TwoDecksRig.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(TDeckControl, AutomaticCrossFadeRunsThroughTheList)
{
    TwoDecks t;
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();  // nothing played: row 1 starts, row 2 waits in deck 2
    EXPECT_TRUE(t.deck1->IsPlaying());
    EXPECT_EQ(t.Held(*t.deck2), QString("T2"));
    EXPECT_EQ(t.navigator.NextIndex(), 3);
    ASSERT_EQ(t.history.Items().size(), 1u);

    t.Render(3200);  // fade point of deck 1 at 3.0 s
    EXPECT_TRUE(t.Saw(1, int(TPlayerEvent::FadePoint)));
    EXPECT_TRUE(t.decks->IsFading());
    EXPECT_FALSE(t.deck2->IsPlaying());
    t.Render(1000);  // half the fade: deck 2 starts
    EXPECT_TRUE(t.deck2->IsPlaying());
    t.Render(1200);  // deck 1 has faded out and takes the next title
    EXPECT_FALSE(t.deck1->IsPlaying());
    EXPECT_EQ(t.Held(*t.deck1), QString("T3"));
    EXPECT_EQ(t.navigator.NextIndex(), 4);
    EXPECT_EQ(t.history.Items().size(), 2u);
    EXPECT_EQ(t.system.title_1, AudioFixtures::Path("five.wav"));

    EXPECT_FALSE(t.decks->IsFading()) << "the chart's 2 s are over on the core's own time";
}

// One step of the core's time for the volume ramps.
void RampTick(TwoDecks& t)
{
    t.clock.Advance(TVolumeRamps::kTickMs);
    t.poller.Tick();
}

TEST(TDeckControl, VolumeRamps)
{
    TwoDecks t;
    t.decks->SetVolume(80, true);
    t.decks->StartRamp(TDeckControl::TRamp::Mute);
    EXPECT_EQ(t.decks->VolumeRamps().Step(), 4);
    int ticks = 0;
    while (t.decks->RampRunning() && ticks < 100) {
        RampTick(t);
        ++ticks;
    }
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(t.decks->Volume(), 0);
    EXPECT_FALSE(t.decks->VolumeEnabled());

    t.decks->StartRamp(TDeckControl::TRamp::Normal);
    while (t.decks->RampRunning()) RampTick(t);
    EXPECT_EQ(t.decks->Volume(), 80);

    t.system.MuteValue = 10;
    t.decks->StartRamp(TDeckControl::TRamp::Silent);
    EXPECT_EQ(t.decks->VolumeRamps().Step(), 3);
    std::vector<int> seen;
    while (t.decks->RampRunning()) {
        RampTick(t);
        seen.push_back(t.decks->Volume());
    }
    EXPECT_EQ(seen[seen.size() - 2], 11);
    EXPECT_EQ(seen.back(), 10);
    EXPECT_EQ(t.decks->NormalVolume(), 80);
    EXPECT_EQ(t.system.Volume, 80);
}

// The start values come from the caller (the settings), not from the control.
TEST(TDeckControl, StartsWithTheGivenVolumeAndFadeTime)
{
    TwoDecks t(1, {55, 35});
    EXPECT_EQ(t.decks->Volume(), 55);
    EXPECT_EQ(t.decks->NormalVolume(), 55);
    EXPECT_EQ(t.decks->FadeTime(), 35);
    EXPECT_EQ(t.deck1->FadeTime(), 3500u);
    EXPECT_EQ(t.deck2->FadeTime(), 3500u);
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    EXPECT_EQ(t.deck1->Volume(), 55);
    EXPECT_EQ(t.system.Volume, 80);  // nothing was set by the operator

    t.decks->SetVolume(60, true);
    EXPECT_EQ(t.system.Volume, 60);
    t.decks->StartRamp(TDeckControl::TRamp::Mute);
    t.decks->SetVolume(30, true);  // the slider is off while muted: not the normal volume
    EXPECT_EQ(t.decks->NormalVolume(), 60);
    EXPECT_EQ(t.system.Volume, 60);
}

TEST(TDeckControl, VolumeViewSaysWhatTheSliderShows)
{
    TwoDecks t;
    t.decks->SetVolume(40, true);
    TVolumeRamps::TView view = t.decks->VolumeView();
    EXPECT_EQ(view.volume, 40);
    EXPECT_TRUE(view.enabled);
    EXPECT_FALSE(view.ramping);

    t.decks->StartRamp(TDeckControl::TRamp::Silent);
    view = t.decks->VolumeView();
    EXPECT_FALSE(view.enabled);
    EXPECT_TRUE(view.ramping);
    while (t.decks->RampRunning()) RampTick(t);
    view = t.decks->VolumeView();
    EXPECT_EQ(view.volume, 10);
    EXPECT_FALSE(view.enabled);
    EXPECT_FALSE(view.ramping);

    t.decks->StartRamp(TDeckControl::TRamp::Normal);
    EXPECT_TRUE(t.decks->VolumeView().enabled);
}

TEST(TDeckControl, SameTitleQuestionAndMissingFiles)
{
    TwoDecks t;
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    TPlayerTitle* playing = t.deck1->Title();
    t.questions.Script(kAnswerNo, true);
    EXPECT_FALSE(t.decks->MayLoadTitle(playing));
    ASSERT_EQ(t.questions.asked.size(), 1u);
    EXPECT_EQ(t.questions.asked[0].text,
              QString("Der Titel läuft gerade.\nSoll er trotzdem geladen werden?"));
    EXPECT_FALSE(t.system.Confirmation(ConfirmSwitch::PlaySameTitle));
    EXPECT_TRUE(t.decks->MayLoadTitle(playing));  // switched off: no more question, yes
    EXPECT_EQ(t.questions.asked.size(), 1u);

    TPlayerTitle missing;
    missing.FileName = "/nirgends/weg.mp3";
    EXPECT_FALSE(t.decks->LoadIntoIdleDeck(&missing));
    EXPECT_TRUE(missing.FileMissing);
}

// A deck that starts while the other is empty loads the row after the started one.
TEST(TDeckControl, StartingARowQueuesTheFollowingOne)
{
    for (const bool ctrlEnter : {true, false}) {
        TwoDecks t(4);
        t.navigator.SetNextIndex(1);
        t.list.SetCurrentRow(2);
        if (ctrlEnter)
            t.decks->CtrlEnter();
        else
            t.decks->PlayButton();
        EXPECT_EQ(t.Held(*t.deck1), QString("T2")) << ctrlEnter;
        EXPECT_EQ(t.Held(*t.deck2), QString("T3")) << ctrlEnter;
        EXPECT_EQ(t.navigator.NextIndex(), 4) << ctrlEnter;
    }
}

// Three 20 s titles with a 3 s fade, rendered in real playback time on the offline device.
TEST(TDeckControl, ThreeTitlesAroundTheLoop)
{
    TwoDecks t;
    QTemporaryDir dir;
    const QString twenty = MakeToneFile(dir.path(), "twenty.wav", 20.0);
    ASSERT_FALSE(twenty.isEmpty());
    for (auto& title : t.titles) {
        title->FileName = twenty;
        title->Length = 20;
    }
    t.decks->SetFadeTime(30);
    std::vector<QString> counted;
    for (TSinglePlayer* deck : {t.deck1.get(), t.deck2.get()}) {
        QObject::connect(deck, &TSinglePlayer::PlayCounted,
                         [&counted](TPlayerTitle* title) { counted.push_back(title->Title); });
    }
    const auto at = [&t](int deck, int code) -> double {
        for (size_t i = 0; i < t.codes.size(); ++i) {
            if (t.codes[i] == std::make_pair(deck, code)) return double(i);
        }
        return -1;
    };

    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    t.Render(16900);
    EXPECT_FALSE(t.decks->IsFading());
    t.Render(200);  // 17.1 s: the fade point has passed
    EXPECT_TRUE(t.decks->IsFading());
    EXPECT_GE(at(1, int(TPlayerEvent::FadePoint)), 0);
    t.Render(1300);  // 18.4 s: deck 2 still waits
    EXPECT_FALSE(t.deck2->IsPlaying());
    t.Render(200);  // 18.6 s: it started half-way through the fade
    EXPECT_TRUE(t.deck2->IsPlaying());
    t.Render(1300);  // 19.9 s
    EXPECT_TRUE(t.deck1->IsPlaying());
    t.Render(300);  // 20.2 s: deck 1 stopped and holds title 3
    EXPECT_FALSE(t.deck1->IsPlaying());
    EXPECT_EQ(t.Held(*t.deck1), QString("T3"));
    EXPECT_EQ(t.history.Items().size(), 2u);
    EXPECT_EQ(counted, std::vector<QString>{"T1"});

    // Title 2 ends at 38.5 s, title 3 starts at 37.0 s; then title 1 comes round again.
    t.Render(19000);
    EXPECT_TRUE(t.deck1->IsPlaying());
    EXPECT_EQ(t.Held(*t.deck2), QString("T1"));
    EXPECT_EQ(t.history.Items().size(), 3u);
}

TEST(TDeckControl, NextDueWithTheOtherDeckEmptyLetsTheEndingDeckFadeOut)
{
    TwoDecks t(1);
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    t.deck2->SetTitle(nullptr);
    t.navigator.SetNextIndex(1);
    t.Render(4200);  // past half the fade: code 5 finds deck 2 empty, deck 1 fades on
    EXPECT_TRUE(t.Saw(1, int(TPlayerEvent::NextDue)));
    EXPECT_TRUE(t.deck1->IsPlaying());
    t.Render(1000);
    EXPECT_FALSE(t.deck1->IsPlaying());
    EXPECT_FALSE(t.deck2->IsPlaying());
    EXPECT_EQ(t.Held(*t.deck1), QString("T1")) << "the list's next title waits again";
}

TEST(TDeckControl, TitleFromAnotherListDisplacesTheWaitingOne)
{
    TwoDecks t(4);
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();  // deck 1 plays T1, T2 waits, NextIndex 3
    TPlayerTitle other;
    other.FileName = AudioFixtures::Path("five.wav");
    other.Title = "Wunsch";
    ASSERT_TRUE(t.decks->LoadFromOtherList(&other, false));
    EXPECT_EQ(t.Held(*t.deck2), QString("Wunsch"));
    EXPECT_EQ(t.navigator.NextIndex(), 2);  // T2 comes next again
}

TEST(TDeckControl, MessageLoadOfAMissingFileMovesTheListOn)
{
    TwoDecks t(3);
    TPlayerTitle missing;
    missing.FileName = "/nirgends/weg.mp3";
    t.navigator.SetNextIndex(2);
    t.decks->LoadTitleMessage(-1, &missing);
    EXPECT_TRUE(missing.FileMissing);
    EXPECT_EQ(t.Held(*t.deck1), QString("T2"));
    EXPECT_EQ(t.navigator.NextIndex(), 3);
}

// The meter gets the channel's level while a deck plays, and 0 when a deck falls silent.
TEST(TDeckControl, LevelsForTheMeters)
{
    TwoDecks t(2);
    std::vector<std::pair<int, uint32_t>> levels;
    QObject::connect(t.decks.get(), &TDeckControl::LevelShown,
                     [&levels](int deck, quint32 level) { levels.emplace_back(deck, level); });
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    t.Render(500);
    const auto sounding = std::find_if(levels.begin(), levels.end(),
                                       [](const auto& l) { return l.first == 0 && l.second > 0; });
    EXPECT_NE(sounding, levels.end());
    // While only deck 1 plays, deck 2's meter is held at 0.
    EXPECT_NE(std::find(levels.begin(), levels.end(), std::make_pair(1, 0u)), levels.end());

    levels.clear();
    t.decks->Pause(true);
    EXPECT_EQ(levels, (std::vector<std::pair<int, uint32_t>>{{0, 0u}, {1, 0u}}));
    levels.clear();
    t.decks->Stop();
    EXPECT_EQ(levels, (std::vector<std::pair<int, uint32_t>>{{0, 0u}, {1, 0u}}));
}

// What the clock tick shows: the rating boxes follow an active deck, the master slider follows
// the device volume when it was changed outside the program.
TEST(TDeckControl, ClockFollowUp)
{
    TwoDecks t(2);
    TDeckControl::TClockFollowUp shown = t.decks->ClockFollowUp();
    EXPECT_FALSE(shown.ratingEnabled);
    EXPECT_TRUE(shown.clearRating);
    ASSERT_TRUE(shown.masterVolume.has_value());  // the slider learns the device volume
    EXPECT_EQ(*shown.masterVolume, t.decks->MasterVolume());
    EXPECT_FALSE(t.decks->ClockFollowUp().masterVolume.has_value());

    std::vector<int> ratings;
    QObject::connect(t.decks.get(), &TDeckControl::RatingShown,
                     [&ratings](int note) { ratings.push_back(note); });
    t.titles[0]->Note = -1;
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    EXPECT_EQ(ratings, std::vector<int>{0});  // no note yet shows 0
    shown = t.decks->ClockFollowUp();
    EXPECT_TRUE(shown.ratingEnabled);
    EXPECT_FALSE(shown.clearRating);
    t.decks->Pause(true);
    EXPECT_TRUE(t.decks->ClockFollowUp().ratingEnabled);  // a paused deck is active

    t.decks->SetMasterVolume(40, false);  // the operator: the slider already shows it
    EXPECT_EQ(t.decks->MasterVolume(), 40);
    EXPECT_FALSE(t.decks->ClockFollowUp().masterVolume.has_value());
    t.engine.SetVolume(-1, 0.7f);  // outside the program
    shown = t.decks->ClockFollowUp();
    ASSERT_TRUE(shown.masterVolume.has_value());
    EXPECT_EQ(*shown.masterVolume, t.decks->MasterVolume());
    EXPECT_FALSE(t.decks->ClockFollowUp().masterVolume.has_value());
    t.decks->SetMasterVolume(20, true);  // busy: the device keeps its volume, the slider returns
    EXPECT_EQ(t.decks->ClockFollowUp().masterVolume.value_or(-1), t.decks->MasterVolume());

    t.decks->Stop();
    shown = t.decks->ClockFollowUp();
    EXPECT_FALSE(shown.ratingEnabled);
    EXPECT_TRUE(shown.clearRating);
}

}  // namespace
