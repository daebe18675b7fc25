// The deck programme's commands on two decks of the offline device.
#include "core/decks/TDeckControl.h"
#include "support/QtPrinters.h"
#include "support/TwoDecksRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The decks with what the window is told of them.
struct CommandRig : TwoDecks {
    QStringList events;
    explicit CommandRig(int rows = 3) : TwoDecks(rows, {70, 20})
    {
        QObject::connect(decks.get(), &TDeckControl::LevelShown, [this](int deck, quint32 level) {
            if (level == 0) events << QString("meter %1").arg(deck);
        });
        QObject::connect(decks.get(), &TDeckControl::PauseButtonShown,
                         [this](bool down) { events << (down ? "pause" : "unpause"); });
        QObject::connect(decks.get(), &TDeckControl::StatusNotice,
                         [this](const QString& text) { events << "notice: " + text; });
    }
    // The meters drop on every poll of a lone deck; they say nothing of the commands.
    QStringList Commands() const
    {
        QStringList out;
        for (const QString& e : events)
            if (!e.startsWith("meter")) out << e;
        return out;
    }
};

TEST(TDeckControlCommands, PlayStartsTheSelectedRowWithThePlayerVolume)
{
    CommandRig r;
    r.list.SetCurrentRow(2);
    r.decks->PlayButton();  // fading play: the programme loads and starts
    EXPECT_TRUE(r.deck1->IsPlaying());
    EXPECT_EQ(r.Held(*r.deck1), QString("T2"));
    EXPECT_EQ(r.Held(*r.deck2), QString("T3"));
    EXPECT_EQ(r.deck1->Volume(), 70);
    EXPECT_EQ(r.navigator.NextIndex(), 4);
    EXPECT_EQ(r.decks->State(), (TDeckControl::TState{TDeckControl::TPhase::OnAir, 0}));
}

TEST(TDeckControlCommands, FadeToNextRunsTheChartOnceOnTheCoresTime)
{
    CommandRig r;
    r.list.SetCurrentRow(1);
    r.decks->PlayButton();
    r.Render(1000);
    r.events.clear();
    r.decks->FadeToNext();
    EXPECT_TRUE(r.decks->IsFading());
    EXPECT_EQ(r.decks->State(), (TDeckControl::TState{TDeckControl::TPhase::Fading, 0}));
    EXPECT_EQ(r.decks->CrossFade().ChartDuration(), 2000u);
    EXPECT_EQ(r.decks->CrossFade().ChartStart(), uint32_t(r.clock.NowMs()));
    r.decks->FadeToNext();  // a fade runs: nothing more, and the status bar says why
    EXPECT_EQ(r.Commands(), (QStringList{"unpause",
                                         "notice: \"Überblenden\" wird während der Überblendung "
                                         "nicht ausgeführt."}));
    // Half-way deck 2 starts with the player volume; the poller ends the fade, no window timer.
    r.Render(1100);
    EXPECT_TRUE(r.deck2->IsPlaying());
    EXPECT_EQ(r.deck2->Volume(), 70);
    r.Render(1000);
    EXPECT_FALSE(r.decks->IsFading());
    EXPECT_EQ(r.decks->State(), (TDeckControl::TState{TDeckControl::TPhase::OnAir, 1}));
}

// Only the active deck seeks, and only while the other one does not play.
TEST(TDeckControlCommands, SeekDeckRules)
{
    CommandRig r;
    EXPECT_FALSE(r.decks->SeekDeck(0, 1000));  // nothing loaded, nothing plays
    r.list.SetCurrentRow(1);
    r.decks->PlayButton();  // deck 1 plays, deck 2 waits
    EXPECT_TRUE(r.decks->SeekDeck(0, 2500));
    EXPECT_NEAR(r.deck1->Position(), 2.5, 0.1);
    EXPECT_FALSE(r.decks->SeekDeck(1, 1000));  // the waiting deck keeps its start
    r.decks->Pause(true);
    EXPECT_TRUE(r.decks->SeekDeck(0, 1000));  // a paused deck is active and stays paused
    EXPECT_NEAR(r.deck1->Position(), 1.0, 0.1);
    EXPECT_TRUE(r.deck1->IsPaused());
    r.decks->Pause(false);
    r.decks->FadeToNext();
    r.Render(1100);  // both decks play during the fade
    ASSERT_TRUE(r.deck1->IsPlaying() && r.deck2->IsPlaying());
    const double before = r.deck2->Position();
    EXPECT_FALSE(r.decks->SeekDeck(0, 0));
    EXPECT_FALSE(r.decks->SeekDeck(1, 4000));
    EXPECT_NEAR(r.deck2->Position(), before, 0.1);
}

TEST(TDeckControlCommands, PauseAndStopShowTheirButtonAndMeters)
{
    CommandRig r;
    r.list.SetCurrentRow(1);
    r.decks->PlayButton();
    r.events.clear();
    r.decks->Pause(true);
    EXPECT_TRUE(r.deck1->IsPaused());
    EXPECT_TRUE(r.decks->PauseDown());
    EXPECT_EQ(r.decks->State(), (TDeckControl::TState{TDeckControl::TPhase::Paused, 0}));
    r.decks->Pause(false);
    EXPECT_FALSE(r.decks->PauseDown());
    r.decks->Pause(true);
    r.events.clear();
    r.decks->Stop();
    EXPECT_FALSE(r.deck1->IsActive());
    EXPECT_FALSE(r.decks->PauseDown());
    EXPECT_EQ(r.events, (QStringList{"meter 0", "meter 1", "unpause"}));
    EXPECT_EQ(r.decks->State(), TDeckControl::TState{});
}

// With "FadePlayPrevNext" off the decks switch at once.
TEST(TDeckControlCommands, HardPlayNextAndPreviousSwitchAtOnce)
{
    CommandRig r(4);
    r.system.FadePlayPrevNext = false;
    r.list.SetCurrentRow(2);
    r.decks->PlayButton();
    EXPECT_TRUE(r.deck1->IsPlaying());
    EXPECT_EQ(r.Held(*r.deck1), QString("T2"));
    EXPECT_EQ(r.Held(*r.deck2), QString("T3"));
    EXPECT_EQ(r.navigator.NextIndex(), 4);

    r.events.clear();
    r.decks->NextButton();  // T3 waits already and plays at once; deck 1 stops
    EXPECT_TRUE(r.deck2->IsPlaying());
    EXPECT_FALSE(r.deck1->IsPlaying());
    EXPECT_EQ(r.Held(*r.deck2), QString("T3"));
    EXPECT_FALSE(r.decks->IsFading());
    EXPECT_TRUE(r.events.contains("meter 0"));

    r.decks->PrevButton();  // back to T2 in deck 1, at once
    EXPECT_TRUE(r.deck1->IsPlaying());
    EXPECT_FALSE(r.deck2->IsPlaying());
    EXPECT_EQ(r.Held(*r.deck1), QString("T2"));
    EXPECT_EQ(r.Held(*r.deck2), QString("T3")) << "the stopped deck takes the following title";
    EXPECT_EQ(r.navigator.NextIndex(), 4);

    r.decks->Pause(true);
    r.decks->PlayButton();  // a paused deck only resumes
    EXPECT_TRUE(r.deck1->IsPlaying());
    EXPECT_FALSE(r.deck1->IsPaused());
}

TEST(TDeckControlCommands, FadeToNextCases)
{
    {  // deck 2 paused, deck 1 holds a title: deck 2 stops silently, deck 1 starts at once
        TwoDecks t;
        t.list.SetCurrentRow(1);
        t.decks->PlayButton();
        t.decks->FadeToNext();  // deck 1 fades to deck 2
        t.Render(2500);
        ASSERT_TRUE(t.deck2->IsPlaying());
        ASSERT_FALSE(t.decks->IsFading());
        t.decks->Pause(true);
        ASSERT_TRUE(t.deck2->IsPaused());
        ASSERT_EQ(t.Held(*t.deck1), QString("T3"));
        t.codes.clear();
        t.decks->FadeToNext();
        EXPECT_FALSE(t.deck2->IsPlaying());
        EXPECT_FALSE(t.Saw(2, int(TPlayerEvent::Stopped)));
        EXPECT_TRUE(t.deck1->IsPlaying());
        EXPECT_FALSE(t.decks->IsFading());
    }
    {  // fade time 0 fades over 100 ms
        TwoDecks t;
        t.decks->SetFadeTime(0);
        t.list.SetCurrentRow(1);
        t.decks->PlayButton();
        t.decks->FadeToNext();
        EXPECT_EQ(t.decks->CrossFade().ChartDuration(), 100u);
        t.Render(200);
        EXPECT_TRUE(t.deck2->IsPlaying());
        EXPECT_FALSE(t.deck1->IsPlaying());
    }
}

// Nothing waits on the other deck (the last title, "Überblenden" with an empty deck): the title
// fades out over the whole fade time and leaves its deck when it has stopped, instead of being
// cut off at half volume half-way through.
TEST(TDeckControlCommands, AFadeWithNothingWaitingRunsItsWholeTime)
{
    for (const bool atFadePoint : {false, true}) {
        TwoDecks t(1, {80, 20});
        t.list.SetCurrentRow(1);
        t.decks->PlayButton();
        t.list.RemovePlayedTitle(t.deck1->Title());  // nothing comes next
        t.deck2->SetTitle(nullptr);
        if (atFadePoint)
            t.Render(3100);  // five seconds: the fade point lies at 3 s
        else
            t.decks->FadeToNext();
        t.Render(1500);  // past half the fade
        EXPECT_TRUE(t.deck1->IsPlaying()) << atFadePoint;
        EXPECT_EQ(t.Held(*t.deck1), QString("T1")) << atFadePoint;
        EXPECT_GT(t.deck1->Channel().Level(), 0u) << atFadePoint << " still sounds";
        t.Render(1000);
        EXPECT_FALSE(t.deck1->IsPlaying()) << atFadePoint;
        EXPECT_FALSE(t.deck1->HasTitle()) << atFadePoint << " it let its title go when stopped";
        EXPECT_EQ(t.decks->State(), TDeckControl::TState{}) << atFadePoint;
    }
}

// Stop, Pause, "Überblenden", the play buttons and playing from another list do nothing during
// a cross-fade; the status bar says so for a moment.
TEST(TDeckControlCommands, CommandsIgnoredDuringAFadeSayWhy)
{
    struct Case {
        const char* name;
        std::function<void(TwoDecks&)> command;
        QString text;
    };
    const Case cases[] = {
        {"Stop", [](TwoDecks& t) { t.decks->Stop(); }, "Stop"},
        {"Pause", [](TwoDecks& t) { t.decks->Pause(true); }, "Pause"},
        {"Überblenden", [](TwoDecks& t) { t.decks->FadeToNext(); }, "Überblenden"},
        {"deck button", [](TwoDecks& t) { t.decks->DeckPlay(0); }, "Play"},
        {"a wish", [](TwoDecks& t) { t.decks->PlayFromList(t.titles[2].get(), true); },
         "Abspielen"},
        {"double-click", [](TwoDecks& t) { t.decks->PlayRow(3, true); }, "Abspielen"},
    };
    for (const Case& c : cases) {
        CommandRig r(4);
        r.list.SetCurrentRow(1);
        r.decks->PlayButton();
        r.decks->FadeToNext();
        r.Render(500);
        r.events.clear();
        const QString h1 = r.Held(*r.deck1), h2 = r.Held(*r.deck2);
        c.command(r);
        EXPECT_EQ(
            r.Commands().filter("notice").value(0),
            QString("notice: \"%1\" wird während der Überblendung nicht ausgeführt.").arg(c.text))
            << c.name;
        EXPECT_EQ(r.Held(*r.deck1), h1) << c.name;
        EXPECT_EQ(r.Held(*r.deck2), h2) << c.name;
        EXPECT_TRUE(r.decks->IsFading()) << c.name;
    }
}

TEST(TDeckControlCommands, DeckPlayButtonsRestartOrCrossFade)
{
    TwoDecks t;
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    t.Render(1000);
    t.decks->DeckPlay(0);  // deck 1 plays: its title starts again
    EXPECT_LT(t.deck1->Position(), 0.2);
    t.decks->DeckPlay(1);  // deck 1 plays: deck 2's play button fades over
    EXPECT_TRUE(t.decks->IsFading());
    t.Render(1100);
    EXPECT_TRUE(t.deck2->IsPlaying());
}

TEST(TDeckControlCommands, PlayFromFirstRowStopsAPausedDeck)
{
    TwoDecks t(3);
    t.list.SetCurrentRow(3);
    t.decks->PlayButton();
    t.decks->Pause(true);
    ASSERT_TRUE(t.deck1->IsPaused());
    t.decks->PlayFromFirstRow();
    EXPECT_EQ(t.list.CurrentRow(), 1);
    EXPECT_TRUE(t.deck2->IsPlaying() || t.deck1->IsPlaying());
    const TSinglePlayer& playing = t.deck1->IsPlaying() ? *t.deck1 : *t.deck2;
    EXPECT_EQ(t.Held(playing), QString("T1"));
}

// "Nächster" loads the title waiting beside the playing deck again, also when the playing title
// has left the list; "Zurück" from the first row goes to the last.
TEST(TDeckControlCommands, NextAndPreviousFromTheReferenceTitle)
{
    for (const bool playedRowRemoved : {false, true}) {
        TwoDecks t(8);
        t.list.SetCurrentRow(5);
        t.decks->PlayButton();
        ASSERT_EQ(t.Held(*t.deck2), QString("T6"));
        if (playedRowRemoved) t.list.RemovePlayedTitle(t.deck1->Title());
        t.decks->NextButton();
        EXPECT_EQ(t.Held(*t.deck2), QString("T6")) << playedRowRemoved;
        EXPECT_EQ(t.navigator.NextIndex(), t.list.TitleRow(t.deck2->Title()) + 1);
        EXPECT_TRUE(t.decks->IsFading()) << playedRowRemoved;
    }
    TwoDecks first(4);
    first.list.SetCurrentRow(1);
    first.decks->PlayButton();
    first.decks->PrevButton();
    EXPECT_EQ(first.Held(*first.deck2), QString("T4"));
    EXPECT_EQ(first.navigator.NextIndex(), 5);
}

// Missing files are skipped row by row, for one pass at most; then the idle deck stays empty.
TEST(TDeckControlCommands, MissingFilesAreSkippedForOnePass)
{
    TwoDecks t(4);
    t.titles[1]->FileName = "/gibt/es/nicht.wav";
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();  // T1 plays; T2 is missing, T3 waits
    EXPECT_EQ(t.Held(*t.deck2), QString("T3"));
    EXPECT_TRUE(t.titles[1]->FileMissing);
    EXPECT_EQ(t.navigator.NextIndex(), 4);

    for (auto& title : t.titles) title->FileName = "/gibt/es/nicht.wav";  // deck 1 plays on
    t.decks->LoadNextTitle();
    EXPECT_FALSE(t.deck2->HasTitle());
    EXPECT_TRUE(t.deck1->IsPlaying());
}

// "Play" without a fade: the selected row goes into the idle deck and the row after it comes
// next; a selection outside the list takes the row of the title waiting beside the playing deck.
TEST(TDeckControlCommands, HardPlayOfTheSelectedRow)
{
    TwoDecks t(5);
    t.system.FadePlayPrevNext = false;
    t.list.SetCurrentRow(3);
    t.decks->PlayButton();
    EXPECT_EQ(t.Held(*t.deck1), QString("T3"));
    EXPECT_TRUE(t.deck1->IsPlaying());
    EXPECT_EQ(t.Held(*t.deck2), QString("T4"));

    t.list.SetCurrentRow(0);  // the header: the waiting title is the reference
    t.decks->PlayButton();
    EXPECT_TRUE(t.deck2->IsPlaying());
    EXPECT_FALSE(t.deck1->IsPlaying());
    EXPECT_EQ(t.Held(*t.deck2), QString("T4"));
}

}  // namespace

namespace {

// A start the output device does not take: the operator is told at once; nothing is counted, no
// title leaves the list or joins the history, and the deck keeps its title.
TEST(TDeckControlCommands, ARefusedStartIsSaidAndChangesNothing)
{
    TwoDecks t(3);
    t.navigator.SetRemovePlayedTitles(true);
    std::vector<std::unique_ptr<AudioStream>> others;  // every slot of the device is taken
    for (int i = 0; i < AudioDevice::kMaxStreams; ++i) {
        others.push_back(AudioStream::OpenFile(AudioFixtures::Path("short1.wav")));
        ASSERT_TRUE(others.back()->AttachTo(t.engine.Device(-1)));
    }
    QStringList warnings;
    QObject::connect(t.decks.get(), &TDeckControl::OperatorWarning,
                     [&warnings](const QString& text) { warnings << text; });
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    EXPECT_FALSE(t.deck1->IsPlaying());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("Deck 1 kann \"T1\" nicht abspielen"))
        << warnings[0].toStdString();
    EXPECT_EQ(t.list.DataRowCount(), 3);
    EXPECT_TRUE(t.history.Items().empty());
    EXPECT_EQ(t.Held(*t.deck1), QString("T1"));
    EXPECT_EQ(t.titles[0]->StartTick, 0u);
    EXPECT_EQ(t.decks->State(), TDeckControl::TState{});
}

}  // namespace

namespace {

// The silence watch asks whether something should sound; when the programme fell silent for a
// title's fault, it goes on with the next playable title and the silent deck stops.
TEST(TDeckControlCommands, AfterASilenceTheNextPlayableTitleGoesOn)
{
    TwoDecks t(3);
    EXPECT_FALSE(t.decks->WantsToSound());
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    EXPECT_TRUE(t.decks->WantsToSound());
    t.decks->Pause(true);
    EXPECT_FALSE(t.decks->WantsToSound()) << "a pause is meant";
    t.decks->Pause(false);
    EXPECT_TRUE(t.decks->WantsToSound());

    t.decks->GoOnAfterSilence();  // T1 plays in deck 1, T2 waits in deck 2
    EXPECT_TRUE(t.deck2->IsPlaying());
    EXPECT_EQ(t.Held(*t.deck2), QString("T2"));
    EXPECT_FALSE(t.deck1->IsPlaying());
    EXPECT_EQ(t.Held(*t.deck1), QString("T3")) << "the stopped deck takes the following title";
    EXPECT_EQ(t.history.Items().size(), 2u);

    t.decks->Stop();
    EXPECT_FALSE(t.decks->WantsToSound()) << "a stop is meant";
    t.decks->GoOnAfterSilence();
    EXPECT_FALSE(t.deck1->IsPlaying() || t.deck2->IsPlaying());
}

}  // namespace
