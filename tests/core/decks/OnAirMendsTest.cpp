// On air on the offline rig: commands during a cross-fade, empty sources, seeking
// rules, the started title's cover, DSP presets and the pitch range, missing files repainted.
#include "core/decks/TDeckControl.h"
#include "core/decks/TDspControls.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/playlist/TPlaylistFill.h"
#include "support/CoreRig.h"
#include "support/OnAirRig.h"
#include "support/PlayerRig.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// ---- Mend 1: Stop and Pause do nothing while a cross-fade runs.

struct DuringFade {
    const char* command;
    double share;  // of the fade when the command comes
};

class CommandDuringFade : public testing::TestWithParam<DuringFade> {};

TEST_P(CommandDuringFade, IsIgnoredAndTheNextThreeCrossFadesRunNormally)
{
    const DuringFade row = GetParam();
    OnAirRig t(8, 20);  // 5 s titles, a 2 s fade: a title every 4 s
    int64_t bothPlayingMs = 0;
    auto tick = t.engine.Offline(-1)->OnBlock;
    int64_t last = t.clock.NowMs();
    t.engine.Offline(-1)->OnBlock = [&] {
        tick();
        const int64_t now = t.clock.NowMs();
        if (t.deck1->IsPlaying() && t.deck2->IsPlaying()) bothPlayingMs += now - last;
        last = now;
    };
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    ASSERT_TRUE(t.RenderUntil([&] { return t.decks->IsFading(); }, 4000));
    t.Render(int(row.share * 2000));
    const bool d1 = t.deck1->IsPlaying(), d2 = t.deck2->IsPlaying();
    const QString h1 = t.Held(*t.deck1), h2 = t.Held(*t.deck2);
    const double p1 = t.deck1->Position();

    if (QString(row.command) == "Stop")
        t.decks->Stop();
    else
        t.decks->Pause(true);

    EXPECT_EQ(t.deck1->IsPlaying(), d1);
    EXPECT_EQ(t.deck2->IsPlaying(), d2);
    EXPECT_EQ(t.Held(*t.deck1), h1);
    EXPECT_EQ(t.Held(*t.deck2), h2);
    EXPECT_FALSE(t.deck1->IsPaused() || t.deck2->IsPaused());
    EXPECT_FALSE(t.decks->PauseDown()) << "the pause button shows the decks, not the click";
    EXPECT_NEAR(t.deck1->Position(), p1, 0.05);

    // The next three cross-fades: T2 .. T5 start 4 s apart, each once, in order.
    ASSERT_TRUE(t.RenderUntil([&] { return t.Started().size() >= 5; }, 20000));
    EXPECT_EQ(t.Started().join(' '), QString("T1 T2 T3 T4 T5"));
    const auto starts = t.TimesOf(int(TPlayerEvent::Started));
    for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(double(starts[i] - starts[i - 1]), 4000.0, 60.0);
    // Both decks sound together only in the second half of each fade: 4 x 1 s.
    t.Render(1200);
    EXPECT_LE(bothPlayingMs, 4 * 1000 + 4 * 60);
    EXPECT_GE(bothPlayingMs, 4 * 1000 - 4 * 60);
    EXPECT_FALSE(t.deck1->IsPaused() || t.deck2->IsPaused());
}

INSTANTIATE_TEST_SUITE_P(Mend1, CommandDuringFade,
                         testing::Values(DuringFade{"Stop", 0.25}, DuringFade{"Stop", 0.75},
                                         DuringFade{"Pause", 0.25}, DuringFade{"Pause", 0.75}));

// Stop in the middle of a player's own fade forgets it: a later start sees no stale code 5.
struct StopMidFade {
    int fadeMs;
    int stopAfterMs;
};

class PlayerStopMidFade : public testing::TestWithParam<StopMidFade> {};

TEST_P(PlayerStopMidFade, ClearsTheFadeState)
{
    const StopMidFade row = GetParam();
    PlayerRig rig;
    rig.Load("five.wav");
    rig.player->Play();
    rig.Render(500);
    rig.player->FadeOut(row.fadeMs);
    rig.Render(row.stopAfterMs);
    rig.player->Stop(false);
    EXPECT_FALSE(rig.player->FadePointReached());
    rig.codes.clear();
    rig.player->SetVolume(80);  // as every deck start does
    rig.player->Play();
    rig.Render(2000);
    EXPECT_EQ(rig.codes, (std::vector<int>{2, 4})) << "no code 5 left from the fade";
    EXPECT_TRUE(rig.player->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Mend1, PlayerStopMidFade,
                         testing::Values(StopMidFade{2000, 500}, StopMidFade{2000, 1500},
                                         StopMidFade{1000, 200}));

// ---- Mend 2: an empty source starts nothing and keeps the title on air.

struct EmptySource {
    const char* source;  // "nothing", "gone"
    bool paused;
};

class PlayEmptySource : public testing::TestWithParam<EmptySource> {};

TEST_P(PlayEmptySource, StartsNothing)
{
    const EmptySource row = GetParam();
    OnAirRig t(3);
    TPlaylistFill fill(t.list);
    fill.OnPlayFromFirstRow = [&] { t.decks->PlayFromFirstRow(); };
    t.list.SetCurrentRow(2);
    t.decks->PlayButton();  // T2 on air, T3 waits
    t.Render(500);
    if (row.paused) t.decks->Pause(true);
    TTitleList titles;
    std::unique_ptr<TPlayerTitle> gone;
    if (QString(row.source) == "gone") {
        gone = std::make_unique<TPlayerTitle>();
        titles.push_back(gone.get());
        gone.reset();
    }
    fill.LoadAndPlay(titles, TPlaylistFill::Source::FolderTree);
    fill.LoadAndPlay(titles, TPlaylistFill::Source::DatabaseView);
    EXPECT_EQ(t.list.DataRowCount(), 3);
    EXPECT_EQ(t.Held(*t.deck1), QString("T2"));
    EXPECT_EQ(t.Held(*t.deck2), QString("T3"));
    EXPECT_EQ(t.deck1->IsPaused(), row.paused);
    EXPECT_EQ(t.deck1->IsPlaying(), !row.paused);
    EXPECT_FALSE(t.deck2->IsPlaying());
    EXPECT_FALSE(t.decks->IsFading());
}

INSTANTIATE_TEST_SUITE_P(Mend2, PlayEmptySource,
                         testing::Values(EmptySource{"nothing", false},
                                         EmptySource{"nothing", true}, EmptySource{"gone", false},
                                         EmptySource{"gone", true}));

// An emptied list played "from the first row" stops no paused deck and starts nothing.
TEST(Mend2, PlayFromFirstRowOfAnEmptyListKeepsThePausedDeck)
{
    OnAirRig t(2);
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    t.decks->Pause(true);
    t.questions.Script(kAnswerYes);
    t.list.ClearAll();
    t.decks->PlayFromFirstRow();
    EXPECT_TRUE(t.deck1->IsPaused());
    EXPECT_EQ(t.Held(*t.deck1), QString("T1"));
}

// ---- Mend 3: which deck may seek.

struct SeekCase {
    const char* state;
    bool deck1May;
    bool deck2May;
};

class MaySeek : public testing::TestWithParam<SeekCase> {};

TEST_P(MaySeek, FollowsTheDecks)
{
    const SeekCase row = GetParam();
    OnAirRig t(4);
    const QString state = row.state;
    if (state != "idle") {
        t.list.SetCurrentRow(1);
        t.decks->PlayButton();
        t.Render(300);
    }
    if (state == "paused") t.decks->Pause(true);
    if (state == "fading") {
        ASSERT_TRUE(t.RenderUntil([&] { return t.deck2->IsPlaying(); }, 5000));
    }
    EXPECT_EQ(t.decks->MaySeek(0), row.deck1May);
    EXPECT_EQ(t.decks->MaySeek(1), row.deck2May);
    const double before = t.deck2->Position();
    EXPECT_EQ(t.decks->SeekDeck(1, 1500), row.deck2May);
    if (!row.deck2May) EXPECT_NEAR(t.deck2->Position(), before, 0.06);
}

INSTANTIATE_TEST_SUITE_P(Mend3, MaySeek,
                         testing::Values(SeekCase{"idle", false, false},
                                         SeekCase{"playing", true, false},
                                         SeekCase{"paused", true, false},
                                         SeekCase{"fading", false, false}));

// ---- Mend 4: a started title posts message 1525 and its cover is the core's cover title.

struct CoverCase {
    const char* how;  // "handover", "row"
};

class CoverOfStartedTitle : public testing::TestWithParam<CoverCase> {};

TEST_P(CoverOfStartedTitle, PostsMessage1525)
{
    CoreRig rig;
    const QString data = rig.DataFolder();
    QDir().mkpath(data);
    const QString song = MakeToneFile(data, "lied.mp3", 2.0);
    const QString outside = MakeToneFile(rig.dir.path(), "aussen.mp3", 2.0);
    ASSERT_FALSE(song.isEmpty() || outside.isEmpty());
    WriteAll(
        data + "/DM_DB.dmd",
        QString("[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[%1]\r\nTAG=0 | X | Lied\r\n")
            .arg(song)
            .toUtf8());
    WriteAll(data + "/DM_PL.dmp", QString("[~~LAST~~]\r\nTitle_0=%1\r\n").arg(song).toUtf8());
    const auto core = rig.Start();
    rig.posted.clear();
    EXPECT_FALSE(core->CoverTitle());
    const bool handOver = QString(GetParam().how) == "handover";
    if (handOver) {
        core->PlayHandedOverFile(outside);
    } else {
        core->ActPlayList().SetCurrentRow(1);
        core->Decks().PlayButton();
    }
    ASSERT_TRUE(core->Deck1().IsPlaying());
    EXPECT_EQ(std::count(rig.posted.begin(), rig.posted.end(), DmMessage::ShowCover), 1);
    ASSERT_TRUE(core->CoverTitle());
    EXPECT_EQ(core->CoverTitle()->FileName, handOver ? outside : song);
}

INSTANTIATE_TEST_SUITE_P(Mend4, CoverOfStartedTitle,
                         testing::Values(CoverCase{"handover"}, CoverCase{"row"}));

// ---- Mend 5: a preset's pitch is clamped to the pitch range, as the bar shows it.

struct PitchCase {
    int rangeMin, rangeMax;
    double presetPitch;  // semitones
    int shown;           // hundredths
};

class PresetPitch : public testing::TestWithParam<PitchCase> {};

TEST_P(PresetPitch, IsClampedToTheRange)
{
    const PitchCase row = GetParam();
    OnAirRig t(1);
    QTemporaryDir dir;
    CountingPump pump;
    DMMusicDB db{TMusicDBServices{&t.questions, &t.progress, &pump, &t.clock}};
    db.DatabasePath = dir.filePath("DM_DB.dmd");
    TDspControls dsp{{*t.deck1, *t.deck2, t.questions, db}};
    dsp.SetPitchRange(row.rangeMin, row.rangeMax);
    TDspPresetValues stored;
    stored.Name = "P";
    stored.Pitch = row.presetPitch;
    dsp.LoadPresets({stored});
    dsp.SelectPreset(0);
    EXPECT_EQ(dsp.Positions().Pitch, row.shown);
    // A narrower range pulls a pitch outside it in at once.
    dsp.SetPitchRange(-50, 50);
    EXPECT_EQ(dsp.Positions().Pitch, std::clamp(row.shown, -50, 50));
    dsp.SetPitch(400);
    EXPECT_EQ(dsp.Positions().Pitch, 50);
}

INSTANTIATE_TEST_SUITE_P(Mend5, PresetPitch,
                         testing::Values(PitchCase{-100, 100, 1.5, 100},
                                         PitchCase{-100, 100, -3.0, -100},
                                         PitchCase{-600, 600, 1.5, 150},
                                         PitchCase{-200, 200, 0.3, 30}));

// ---- Mend 6: a title whose file is missing repaints the list at once.

struct MissingCase {
    const char* command;
};

class MissingFileRepaints : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingFileRepaints, AtOnce)
{
    const QString command = GetParam().command;
    OnAirRig t(3);
    t.titles[1]->FileName = "/fehlt/nirgends.wav";
    int changed = 0;
    QObject::connect(t.decks.get(), &TDeckControl::RepaintNeeded, [&] { ++changed; });
    t.list.SetCurrentRow(2);
    if (command == "Play")
        t.decks->PlayButton();
    else if (command == "PlayHard")
        t.decks->PlayHard();
    else if (command == "CtrlEnter")
        t.decks->CtrlEnter();
    else
        t.decks->PlayRow(2, true);
    EXPECT_TRUE(t.titles[1]->FileMissing);
    EXPECT_GE(changed, 1) << command.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Mend6, MissingFileRepaints,
                         testing::Values(MissingCase{"Play"}, MissingCase{"PlayHard"},
                                         MissingCase{"CtrlEnter"}, MissingCase{"DoubleClick"}));

}  // namespace
