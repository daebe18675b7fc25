#include "core/audio/AudioEngine.h"
#include "core/audio/OfflineDevice.h"
#include "core/base/Clock.h"
#include "core/decks/TDeckControl.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/THistory.h"
#include "core/settings/TIniImage.h"
#include "support/AudioFixtures.h"
#include "support/FakeOperator.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Two decks on the offline device, a current playlist of 5 s titles and the deck control.
struct TwoDecks {
    ManualClock clock;
    SYSTEM_IMAGE system;
    AudioEngine engine{AudioEngine::Mode::Offline, &clock};
    ScriptedQuestions questions;
    DirectProgressRunner progress;
    RecordingWait wait;
    TCurrentPlaylist list{{questions, wait, progress, clock}};
    THistory history;
    std::vector<std::unique_ptr<TPlayerTitle>> titles;
    std::unique_ptr<TSinglePlayer> deck1, deck2;
    TPlayerPoller poller{clock};
    std::unique_ptr<TDeckControl> decks;
    std::vector<std::pair<int, int>> codes;  // deck, code

    explicit TwoDecks(int rows = 3)
    {
        engine.Init(-1);
        deck1 = std::make_unique<TSinglePlayer>(TSinglePlayer::Services{engine, clock, system}, -1);
        deck2 = std::make_unique<TSinglePlayer>(TSinglePlayer::Services{engine, clock, system}, -1);
        poller.Add(deck1.get());
        poller.Add(deck2.get());
        engine.Offline(-1)->OnBlock = [this] { poller.Tick(); };
        decks = std::make_unique<TDeckControl>(TDeckControl::Services{
            *deck1, *deck2, list, history, questions, engine, clock, system});
        decks->SetFadeTime(20);  // 2 s
        TTitleList refs;
        for (int i = 1; i <= rows; ++i) {
            titles.push_back(std::make_unique<TPlayerTitle>());
            titles.back()->FileName = AudioFixtures::Path("five.wav");
            titles.back()->Interpret = "Band";
            titles.back()->Title = QString("T%1").arg(i);
            refs.push_back(titles.back().get());
        }
        list.AppendTitles(refs, false, false);
        // Record the state codes on top of the control's own handling.
        for (TSinglePlayer* deck : {deck1.get(), deck2.get()}) {
            auto handler = deck->OnStateChange;
            deck->OnStateChange = [this, handler, deck](TSinglePlayer& p, int code) {
                codes.emplace_back(deck == deck1.get() ? 1 : 2, code);
                handler(p, code);
            };
        }
    }
    ~TwoDecks() { decks.reset(); }

    void Render(int ms) { engine.Offline(-1)->Render(ms); }
    QString Held(const TSinglePlayer& d) const { return d.Title ? d.Title->Title : QString("-"); }
    bool Saw(int deck, int code) const
    {
        return std::find(codes.begin(), codes.end(), std::make_pair(deck, code)) != codes.end();
    }
};

TEST(TDeckControl, AutomaticCrossFadeRunsThroughTheList)
{
    TwoDecks t;
    t.list.CurrentRow = 1;
    t.decks->PlayButton();  // nothing played: row 1 starts, row 2 waits in deck 2
    EXPECT_TRUE(t.deck1->IsPlaying());
    EXPECT_EQ(t.Held(*t.deck2), QString("T2"));
    EXPECT_EQ(t.list.NextIndex, 3);
    ASSERT_EQ(t.history.Items().size(), 1u);

    t.Render(3200);  // fade point of deck 1 at 3.0 s
    EXPECT_TRUE(t.Saw(1, TSinglePlayer::kFadePoint));
    EXPECT_TRUE(t.decks->FadeInProgress);
    EXPECT_FALSE(t.deck2->IsPlaying());
    t.Render(1000);  // half the fade: deck 2 starts
    EXPECT_TRUE(t.deck2->IsPlaying());
    t.Render(1200);  // deck 1 has faded out and takes the next title
    EXPECT_FALSE(t.deck1->IsPlaying());
    EXPECT_EQ(t.Held(*t.deck1), QString("T3"));
    EXPECT_EQ(t.list.NextIndex, 4);
    EXPECT_EQ(t.history.Items().size(), 2u);
    EXPECT_EQ(t.system.title_1, AudioFixtures::Path("five.wav"));

    EXPECT_EQ(t.decks->FadeTimerTick(), 100.0);  // the chart's 2 s are over
    EXPECT_FALSE(t.decks->FadeInProgress);
}

TEST(TDeckControl, FadeToNextCases)
{
    {  // deck 2 paused, deck 1 holds a title: deck 2 stops silently, deck 1 starts at once
        TwoDecks t;
        t.list.CurrentRow = 1;
        t.decks->PlayButton();
        t.decks->FadeToNext();  // deck 1 fades to deck 2
        t.Render(2500);
        ASSERT_TRUE(t.deck2->IsPlaying());
        t.decks->FadeTimerTick();
        ASSERT_FALSE(t.decks->FadeInProgress);
        t.decks->Pause(true);
        ASSERT_TRUE(t.deck2->Paused);
        ASSERT_EQ(t.Held(*t.deck1), QString("T3"));
        t.codes.clear();
        t.decks->FadeToNext();
        EXPECT_FALSE(t.deck2->IsPlaying());
        EXPECT_FALSE(t.Saw(2, TSinglePlayer::kStopped));
        EXPECT_TRUE(t.deck1->IsPlaying());
        EXPECT_FALSE(t.decks->FadeInProgress);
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
        EXPECT_EQ(t.decks->FadeChartDuration, 100u);
        t.Render(200);
        EXPECT_TRUE(t.deck2->IsPlaying());
        EXPECT_FALSE(t.deck1->IsPlaying());
    }
}

TEST(TDeckControl, DeckPlayButtonsRestartOrCrossFade)
{
    TwoDecks t;
    t.list.CurrentRow = 1;
    t.decks->PlayButton();
    t.Render(1000);
    t.decks->DeckPlay(0);  // deck 1 plays: its title starts again
    EXPECT_LT(t.deck1->Position(), 0.2);
    t.decks->DeckPlay(1);  // deck 1 plays: deck 2's play button fades over
    EXPECT_TRUE(t.decks->FadeInProgress);
    t.Render(1100);
    EXPECT_TRUE(t.deck2->IsPlaying());
}

TEST(TDeckControl, VolumeRamps)
{
    TwoDecks t;
    t.decks->SetVolume(80, true);
    t.decks->StartRamp(TDeckControl::TRamp::Mute);
    EXPECT_EQ(t.decks->MuteStep, 4);
    int ticks = 0;
    while (t.decks->RampRunning() && ticks < 100) {
        t.decks->MuteTimerTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(t.decks->Volume(), 0);
    EXPECT_FALSE(t.decks->VolumeEnabled());

    t.decks->StartRamp(TDeckControl::TRamp::Normal);
    while (t.decks->RampRunning()) t.decks->MuteTimerTick();
    EXPECT_EQ(t.decks->Volume(), 80);

    t.system.MuteValue = 10;
    t.decks->StartRamp(TDeckControl::TRamp::Silent);
    EXPECT_EQ(t.decks->MuteStep, 3);
    std::vector<int> seen;
    while (t.decks->RampRunning()) {
        t.decks->MuteTimerTick();
        seen.push_back(t.decks->Volume());
    }
    EXPECT_EQ(seen[seen.size() - 2], 11);
    EXPECT_EQ(seen.back(), 10);
    EXPECT_EQ(t.decks->NormalVolume(), 80);
    EXPECT_EQ(t.system.Volume, 80);
}

TEST(TDeckControl, SameTitleQuestionAndMissingFiles)
{
    TwoDecks t;
    t.list.CurrentRow = 1;
    t.decks->PlayButton();
    TPlayerTitle* playing = t.deck1->Title.Get();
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

}  // namespace

namespace {

// A deck that starts while the other is empty loads the row after the started one.
TEST(TDeckControl, StartingARowQueuesTheFollowingOne)
{
    for (const bool ctrlEnter : {true, false}) {
        TwoDecks t(4);
        t.list.NextIndex = 1;
        t.list.CurrentRow = 2;
        if (ctrlEnter)
            t.decks->Navigator().CtrlEnter();
        else
            t.decks->PlayButton();
        EXPECT_EQ(t.Held(*t.deck1), QString("T2")) << ctrlEnter;
        EXPECT_EQ(t.Held(*t.deck2), QString("T3")) << ctrlEnter;
        EXPECT_EQ(t.list.NextIndex, 4) << ctrlEnter;
    }
}

}  // namespace

#include "core/decks/TDspControls.h"
#include "core/musicdb/DMMusicDB.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

namespace {

struct DspRig : TwoDecks {
    QTemporaryDir dir;
    CountingPump pump;
    DMMusicDB db{TMusicDBServices{&questions, &progress, &pump, &clock}};
    TDspControls dsp{{*deck1, *deck2, questions, db}};
    DspRig()
    {
        db.DatabasePath = dir.filePath("DM_DB.dmd");
        for (TSinglePlayer* deck : {deck1.get(), deck2.get()}) {
            deck->OnBeforePlay = [this](TSinglePlayer& d) { dsp.BeforePlay(d, decks->Volume()); };
        }
    }
};

TEST(TDspControls, GainsPresetsAndConversions)
{
    DspRig r;
    r.dsp.SetBand(0, -60);
    r.dsp.SetPreamp(20);
    EXPECT_DOUBLE_EQ(r.dsp.BandGain(0), 4.0);

    TDspPresetValues stored;
    stored.Name = "Disco";
    stored.Pitch = 1.5;
    stored.Tempo = 4;
    r.dsp.LoadPresets({stored});
    r.dsp.SelectPreset(0);
    EXPECT_EQ(r.dsp.Positions().Pitch, 150);
    EXPECT_EQ(r.dsp.Positions().Tempo, 4);

    r.dsp.SetTempo(10);
    r.questions.Script(kAnswerNo);
    EXPECT_EQ(r.dsp.SavePreset("disco"), 0);  // same name: asked, "Nein" keeps the old values
    EXPECT_EQ(r.questions.asked.back().text,
              QString("Soll die bestehende Konfiguration wirklich überschrieben werden?"));
    EXPECT_FLOAT_EQ(r.dsp.Presets()[0].settings->Tempo, 4.0f);
    EXPECT_EQ(r.dsp.SavePreset("Rock"), 1);
    EXPECT_EQ(r.dsp.StoredPresets()[1].Tempo, 10.0);
    EXPECT_FALSE(r.dsp.DeletePreset(-1));  // nothing selected: nothing happens
}

TEST(TDspControls, TitleOwnSettingsAtStartAndTheirRemoval)
{
    DspRig r;
    WriteAll(r.db.DatabasePath, "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n");
    r.list.CurrentRow = 1;
    r.decks->PlayButton();
    ASSERT_TRUE(r.deck1->IsPlaying());
    r.decks->Pause(true);
    EXPECT_FALSE(r.dsp.SaveToTitle());  // "Speichern" while the decks are only paused
    r.decks->Pause(false);

    r.dsp.SetTempo(7);
    ASSERT_TRUE(r.dsp.SaveToTitle());
    TPlayerTitle* title = r.deck1->Title.Get();
    EXPECT_TRUE(title->Dsp->Enabled);
    EXPECT_TRUE(ReadAll(r.db.DatabasePath).contains("\nDSP=1 | "));

    r.dsp.SetTempo(0);  // the deck values
    r.decks->Stop();
    r.decks->DeckPlay(0);  // the title starts with its own settings
    EXPECT_EQ(r.dsp.Positions().Tempo, 7);
    EXPECT_FALSE(r.dsp.GlobalDspShown());

    ASSERT_TRUE(r.dsp.ResetTitle());
    EXPECT_FALSE(title->Dsp->Enabled);
    EXPECT_FALSE(ReadAll(r.db.DatabasePath).contains("\nDSP="));
}

}  // namespace

#include "support/AudioFixtures.h"

namespace {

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
        deck->OnCountPlay = [&counted](TPlayerTitle& title) { counted.push_back(title.Title); };
    }
    const auto at = [&t](int deck, int code) -> double {
        for (size_t i = 0; i < t.codes.size(); ++i) {
            if (t.codes[i] == std::make_pair(deck, code)) return double(i);
        }
        return -1;
    };

    t.list.CurrentRow = 1;
    t.decks->PlayButton();
    t.Render(16900);
    EXPECT_FALSE(t.decks->FadeInProgress);
    t.Render(200);  // 17.1 s: the fade point has passed
    EXPECT_TRUE(t.decks->FadeInProgress);
    EXPECT_GE(at(1, TSinglePlayer::kFadePoint), 0);
    t.Render(1300);  // 18.4 s: deck 2 still waits
    EXPECT_FALSE(t.deck2->IsPlaying());
    t.Render(200);  // 18.6 s: it started half-way through the fade
    EXPECT_TRUE(t.deck2->IsPlaying());
    t.Render(1300);  // 19.9 s
    EXPECT_TRUE(t.deck1->IsPlaying() || t.deck1->FadeRunning);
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

TEST(TDeckControl, NextDueWithTheOtherDeckEmptyUnloadsTheEndingDeck)
{
    TwoDecks t(1);
    t.list.CurrentRow = 1;
    t.decks->PlayButton();
    t.deck2->SetTitle(nullptr);
    t.list.NextIndex = 1;
    t.Render(4200);  // past half the fade: code 5 finds deck 2 empty
    EXPECT_TRUE(t.Saw(1, TSinglePlayer::kNextDue));
    EXPECT_FALSE(t.deck1->IsPlaying());
    EXPECT_FALSE(t.deck2->IsPlaying());
}

}  // namespace

namespace {

TEST(TDeckControl, TitleFromAnotherListDisplacesTheWaitingOne)
{
    TwoDecks t(4);
    t.list.CurrentRow = 1;
    t.decks->PlayButton();  // deck 1 plays T1, T2 waits, NextIndex 3
    TPlayerTitle other;
    other.FileName = AudioFixtures::Path("five.wav");
    other.Title = "Wunsch";
    ASSERT_TRUE(t.decks->LoadFromOtherList(&other, false));
    EXPECT_EQ(t.Held(*t.deck2), QString("Wunsch"));
    EXPECT_EQ(t.list.NextIndex, 2);  // T2 comes next again
}

}  // namespace

namespace {

TEST(TDeckControl, PlayFromFirstRowStopsAPausedDeck)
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

}  // namespace
