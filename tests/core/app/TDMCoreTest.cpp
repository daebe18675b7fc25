/*
 * Drives the program core through a CoreRig that scripts the answers to questions and records the
 * wait dialog's texts and the posted messages. The tests cover start-up, closing, imports, turning
 * paths into titles, playing files, and changing sound devices or options. Each test starts its
 * own rig and core. A second Start on the same rig reads the settings file the first core wrote,
 * which is how stored values are checked across runs. Offline tests render audio blocks with the
 * device's Render, so deck positions move without a sound card, and results are read back from the
 * rig's records and from the settings file.
 */
#include "core/app/TDMCore.h"
#include "core/audio/OfflineDevice.h"
#include "core/base/Logging.h"
#include "core/decks/TDeckControl.h"
#include "core/decks/TDspControls.h"
#include "core/player/TSinglePlayer.h"
#include "support/AudioFixtures.h"
#include "support/CoreRig.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

TEST(TDMCore, StartUpShowsTheLoadStepsAndLeadsAnEmptyDatabaseToTheImport)
{
    CoreRig rig;
    auto core = rig.Start();
    // The load steps come in this order. An empty database then posts EmptyDatabase ahead of
    // PlayCommandLine.
    EXPECT_EQ(rig.wait.texts,
              (QStringList{"Musikdatenbank wird geladen...", "Playlisten werden geladen...",
                           "Letzte Playliste wird geladen..."}));
    EXPECT_FALSE(rig.wait.open);
    EXPECT_FALSE(core->Busy());
    EXPECT_TRUE(core->PlayerControlsEnabled());
    EXPECT_EQ(rig.posted,
              (std::vector<DmMessage>{DmMessage::EmptyDatabase, DmMessage::PlayCommandLine}));
}

TEST(TDMCore, CloseIsRefusedWhileBusyAndAskedOtherwise)
{
    CoreRig rig;
    auto core = rig.Start();
    // The busy flag refuses the close before any question is asked, so the asked list stays empty.
    core->SetBusy(true);
    EXPECT_FALSE(core->FormCloseQuery());
    EXPECT_TRUE(rig.questions.asked.empty());
    core->SetBusy(false);

    // With the flag cleared, a scripted No keeps the program running, and the question carries a
    // check box for switching it off.
    rig.questions.Script(kAnswerNo);
    EXPECT_FALSE(core->FormCloseQuery());
    EXPECT_FALSE(core->ShuttingDown());
    ASSERT_EQ(rig.questions.asked.size(), 1u);
    EXPECT_EQ(rig.questions.asked[0].caption, QString("Frage"));
    EXPECT_EQ(rig.questions.asked[0].text, QString("Duomix wirklich beenden?"));
    EXPECT_TRUE(rig.questions.asked[0].showCheck);
}

TEST(TDMCore, TickedYesClosesAndTurnsTheQuestionOffForTheNextRun)
{
    CoreRig rig;
    {
        auto core = rig.Start();
        core->Decks().SetFadeTime(42);
        // Yes with the box ticked switches the close confirmation off in the stored settings.
        rig.questions.Script(kAnswerYes, true);
        EXPECT_TRUE(core->FormCloseQuery());
        EXPECT_TRUE(core->ShuttingDown());
    }
    auto second = rig.Start();
    EXPECT_FALSE(second->Settings().Ini.System.Confirmation(ConfirmSwitch::Close));
    EXPECT_EQ(second->Settings().Controls.FadeTime, 42);
    // With the confirmation off, FormCloseQuery answers true without a question, so asked still
    // holds only the first run's one entry.
    EXPECT_TRUE(second->FormCloseQuery());  // no box this time
    EXPECT_EQ(rig.questions.asked.size(), 1u);
}

TEST(TDMCore, AnErrorWhileClosingIsShownAndClosingGoesOn)
{
    CoreRig rig;
    auto core = rig.Start();
    // OnSaveWindowState throws during the close. Two Yes answers are scripted: the first for the
    // close question, the second for the error box that follows it.
    core->OnSaveWindowState = [] { throw std::runtime_error("layout"); };
    rig.questions.Script(kAnswerYes);
    rig.questions.Script(kAnswerYes);
    EXPECT_TRUE(core->FormCloseQuery());
    ASSERT_EQ(rig.questions.asked.size(), 2u);
    const MessageRequest& error = rig.questions.asked[1];
    EXPECT_EQ(error.caption, QString("Fehler"));
    EXPECT_EQ(error.text, QString("Fehler in DmClose!"));
    EXPECT_FALSE(error.showCheck);
    EXPECT_TRUE(error.showButton2);
    EXPECT_EQ(error.picture, 0);
}

// A folder with two short tagged files, for a real import.
QString MusicFolder(const CoreRig& rig)
{
    // The folder lies inside the rig's own directory. An empty result tells the caller that a tone
    // file could not be made, and the caller asserts on that.
    const QString folder = rig.dir.filePath("musik");
    QDir().mkpath(folder);
    for (const char* name : {"a.mp3", "b.mp3"}) {
        if (MakeToneFile(folder, name, 0.2, {{"title", name}}).isEmpty()) return QString();
    }
    return folder;
}

TEST(TDMCore, TheImportDialogStartsFromTheDatabaseAndNotWhileBusy)
{
    CoreRig rig;
    auto core = rig.Start();
    // last_scan becomes the folder the dialog starts with.
    core->IniImage().Path.last_scan = "/musik";
    auto start = core->ImportDialogStart();
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->initial.folder, QString("/musik"));
    EXPECT_FALSE(start->addToOldEnabled) << "an empty database cannot be added to";
    EXPECT_FALSE(start->initial.addToOld);

    // Once the database holds a committed title, adding to the old database is both enabled and
    // preselected.
    auto title = std::make_unique<TPlayerTitle>();
    title->FileName = "/m/a.mp3";
    core->MusicDB().AddTitle(title);
    core->MusicDB().CommitNewTitles();
    start = core->ImportDialogStart();
    ASSERT_TRUE(start.has_value());
    EXPECT_TRUE(start->addToOldEnabled);
    EXPECT_TRUE(start->initial.addToOld);

    // While busy, no dialog start is given, and Loading reads true.
    core->SetBusy(true);
    EXPECT_FALSE(core->ImportDialogStart().has_value());
    EXPECT_TRUE(core->Loading());
}

TEST(TDMCore, AnImportHoldsTheBusyFlagAndAnEscapingErrorIsLoggedAndClearsIt)
{
    CoreRig rig;
    auto core = rig.Start();
    TImportChoice choice;
    choice.folder = MusicFolder(rig);
    ASSERT_FALSE(choice.folder.isEmpty());
    choice.addToOld = false;

    bool busyMeanwhile = false;
    // The hook runs inside RunImport when the titles change, so reading Busy there shows the flag
    // is held across the commit.
    core->OnTitlesChanged = [&] { busyMeanwhile = core->Busy(); };
    core->RunImport(choice);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_FALSE(core->Busy());
    EXPECT_EQ(core->MusicDB().Count(), 2);

    // The tree rebuild after the commit fails: the error is in the day's log, the flag is clear
    // and the wait dialog closed; the program goes on.
    core->OnTitlesChanged = [] { throw std::runtime_error("Baum kaputt"); };
    // The folder is changed before the second import, which adds to the old database: b.mp3 goes
    // and c.mp3 comes.
    QFile::remove(choice.folder + "/b.mp3");
    ASSERT_FALSE(MakeToneFile(choice.folder, "c.mp3", 0.2).isEmpty());
    choice.addToOld = true;
    core->RunImport(choice);
    EXPECT_FALSE(core->Busy());
    EXPECT_FALSE(rig.wait.open);
    // The escaped error is looked for in the current log file as "Import: " followed by the
    // exception's message.
    QFile log(Logging::CurrentLogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << Logging::CurrentLogFile().toStdString();
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("Import: Baum kaputt")) << text.toStdString();
    // A dialog start is given again, which needs the busy flag clear.
    EXPECT_TRUE(core->ImportDialogStart().has_value());

    core->OnTitlesChanged = nullptr;
    core->RefreshAllTitles();  // asks first; the scripted answer is No
    EXPECT_FALSE(core->Busy());
}

TEST(TDMCore, PathsBecomeDatabaseOrTemporaryTitles)
{
    CoreRig rig;
    auto core = rig.Start();
    auto record = std::make_unique<TPlayerTitle>();
    record->FileName = "/m/known.mp3";
    TPlayerTitle* known = record.get();
    core->MusicDB().AddTitle(record);
    core->MusicDB().CommitNewTitles();
    const QString outside = AudioFixtures::Path("five.wav");

    // Skip keeps only the paths the database knows. The outside fixture and the missing path both
    // drop out.
    TTitleList titles =
        core->TitlesOfPaths({"/m/known.mp3", outside, "/m/missing.mp3"}, TOutsideFiles::Skip);
    ASSERT_EQ(titles.size(), 1u) << "drops take database titles only";
    EXPECT_EQ(titles[0].Get(), known);

    // AsTemporary makes a Temporary title for an existing file outside the database and keeps the
    // given order. It still drops the path whose file is missing.
    titles = core->TitlesOfPaths({outside, "/m/missing.mp3", "/m/known.mp3"},
                                 TOutsideFiles::AsTemporary);
    ASSERT_EQ(titles.size(), 2u) << "a missing file gives no title";
    EXPECT_TRUE(titles[0]->Temporary);
    EXPECT_EQ(titles[0]->FileName, outside);
    EXPECT_EQ(core->MusicDB().FindTitle(outside), nullptr) << "never in the database";
    EXPECT_EQ(titles[1].Get(), known);
}

TEST(TDMCore, PlayingAListFillsItAndTheDecksPlayItsFirstRow)
{
    CoreRig rig;
    auto core = rig.Start();
    TTitleList titles;
    for (const char* name : {"five.wav", "short1.wav"}) {
        auto record = std::make_unique<TPlayerTitle>();
        record->FileName = AudioFixtures::Path(name);
        record->Title = name;
        titles.push_back(record.get());
        core->MusicDB().AddTitle(record);
    }
    core->MusicDB().CommitNewTitles();
    // LoadAndPlay puts both rows into the active playlist and starts the first one. Either deck
    // may be the one playing it.
    core->PlaylistFill().LoadAndPlay(titles, TPlaylistFill::Source::DatabaseView);
    EXPECT_EQ(core->ActPlayList().DataRowCount(), 2);
    const bool playing = core->Deck1().IsPlaying() || core->Deck2().IsPlaying();
    EXPECT_TRUE(playing);
    EXPECT_EQ(core->ActiveTitle(), titles[0].Get());
}

TEST(TDMCore, AHandedOverFilePlaysAtOnceOnceThePlayerControlsAreEnabled)
{
    CoreRig rig;
    const auto core = rig.Start();
    const QString file = AudioFixtures::Path("five.wav");
    // An empty path plays nothing. A real file outside the database then plays as a Temporary
    // title.
    core->PlayHandedOverFile(QString());
    EXPECT_EQ(core->ActiveTitle(), nullptr);
    core->PlayHandedOverFile(file);
    ASSERT_NE(core->ActiveTitle(), nullptr);
    EXPECT_EQ(core->ActiveTitle()->FileName, file);
    EXPECT_TRUE(core->ActiveTitle()->Temporary);
}

// A file row of the export panel: the database's record when it has one, else a Temporary title;
// a file that is gone plays nothing.
TEST(TDMCore, AnExportedFilePlaysItsDatabaseTitleOrATemporaryOne)
{
    CoreRig rig;
    auto core = rig.Start();
    auto record = std::make_unique<TPlayerTitle>();
    record->FileName = AudioFixtures::Path("short1.wav");
    record->Length = 1.0f;
    TPlayerTitle* known = record.get();
    core->MusicDB().AddTitle(record);
    core->MusicDB().CommitNewTitles();

    // A file that does not exist returns false and leaves no active title.
    EXPECT_FALSE(core->PlayFileCrossfaded(AudioFixtures::Path("gone.wav")));
    EXPECT_EQ(core->ActiveTitle(), nullptr);

    ASSERT_TRUE(core->PlayFileCrossfaded(AudioFixtures::Path("five.wav")));
    ASSERT_NE(core->ActiveTitle(), nullptr);
    EXPECT_TRUE(core->ActiveTitle()->Temporary);
    EXPECT_EQ(core->MusicDB().FindTitle(AudioFixtures::Path("five.wav")), nullptr);

    // The idle deck is taken before the call, because the next title goes into the deck that is
    // not playing.
    TSinglePlayer& idle = core->Deck1().IsPlaying() ? core->Deck2() : core->Deck1();
    ASSERT_TRUE(core->PlayFileCrossfaded(known->FileName));
    EXPECT_EQ(idle.Title(), known) << "the database's record, into the idle deck";
}

TEST(TDMCore, TheExtendedFilterSwitchIsStoredAtOnce)
{
    CoreRig rig;
    auto core = rig.Start();
    // Switching the extended filter updates both the in-memory settings and the settings file,
    // with no close needed.
    core->DataSearch().EnhFilterChanged(true);
    EXPECT_TRUE(core->Settings().Ini.System.EnhFilter);
    EXPECT_TRUE(SettingsStore(rig.Env().SettingsFile()).ReadBool("System", "EnhFilter", false));
}

}  // namespace

namespace {

// A five-second database title played through the export panel's path; the deck it plays on.
TSinglePlayer* PlayFiveSeconds(TDMCore& core)
{
    // The title goes into the database first, so PlayFileCrossfaded plays the database record
    // rather than a Temporary one. The deck is then found by comparing its title pointer.
    auto record = std::make_unique<TPlayerTitle>();
    record->FileName = AudioFixtures::Path("five.wav");
    record->Length = 5.0f;
    TPlayerTitle* five = record.get();
    core.MusicDB().AddTitle(record);
    core.MusicDB().CommitNewTitles();
    if (!core.PlayFileCrossfaded(five->FileName)) return nullptr;
    return core.Deck1().Title() == five ? &core.Deck1() : &core.Deck2();
}

// The operator picks another sound card while a title plays: it goes on there where it was,
// as the same start (no second history line), and the old card falls silent.
TEST(TDMCore, AMainDeviceChangeWhilePlayingResumesAtTheSamePosition)
{
    CoreRig rig;
    auto core = rig.Start(AudioEngine::Mode::Offline);
    TSinglePlayer* playing = PlayFiveSeconds(*core);
    ASSERT_NE(playing, nullptr);
    TSinglePlayer& deck = *playing;
    // 1.5 s are rendered on the main device (-1), giving a position well inside the five seconds
    // to compare with after the move.
    core->Audio().Offline(-1)->Render(1500);
    ASSERT_TRUE(deck.IsPlaying());
    const double before = deck.Channel().Position();
    const size_t historyLines = core->History().Items().size();

    // Device 0 becomes the main device. The deck moves there, keeps playing near its old position
    // and adds no history line.
    ASSERT_TRUE(core->ChangeMainDevice(0));
    EXPECT_EQ(deck.Device(), 0);
    EXPECT_TRUE(deck.IsPlaying());
    EXPECT_NEAR(deck.Channel().Position(), before, 0.05);
    EXPECT_EQ(core->History().Items().size(), historyLines);
    // Only device 0 is rendered now, so a position about one second further shows the deck plays
    // there.
    core->Audio().Offline(0)->Render(1000);
    EXPECT_NEAR(deck.Channel().Position(), before + 1.0, 0.1) << "it plays on the new card";
    EXPECT_EQ(core->Settings().Ini.System.SoundDevice, 0);
}

}  // namespace

namespace {

// Only the pre-listening card changes: the deck on air plays on, untouched, and the dialog's
// keys are in the settings file at once.
TEST(TDMCore, OptionsWithOnlyAnotherPreListeningCardLeaveTheDecksAlone)
{
    CoreRig rig;
    auto core = rig.Start(AudioEngine::Mode::Offline);
    TSinglePlayer* playing = PlayFiveSeconds(*core);
    ASSERT_NE(playing, nullptr);
    TSinglePlayer& deck = *playing;
    core->Audio().Offline(-1)->Render(1000);
    const size_t historyLines = core->History().Items().size();

    // ApplyOptions is handed the settings as they were before the change, so it can tell that only
    // PreDevice differs.
    const INI_IMAGE before = core->Settings().Ini;
    core->Settings().Ini.System.PreDevice = 0;
    core->ApplyOptions(before);
    EXPECT_TRUE(deck.IsPlaying());
    EXPECT_EQ(deck.Device(), -1);
    EXPECT_EQ(core->History().Items().size(), historyLines);
    core->Audio().Offline(-1)->Render(500);
    // 1 s before plus 0.5 s now rendered on device -1 gives about 1.5 s, showing the deck kept
    // playing on the main card.
    EXPECT_NEAR(deck.Channel().Position(), 1.5, 0.1);
    EXPECT_EQ(SettingsStore(rig.Env().SettingsFile()).ReadInteger("System", "PreDevice", -1), 0);
}

}  // namespace

namespace {

// A stored pitch beyond the default range survives a start: the stored range is applied before
// the stored value, also when the window's pitch bar gave its own range first.
TEST(TDMCore, AStoredPitchBeyondOneSemitoneSurvivesAStart)
{
    struct Case {
        int rangeIndex;
        int storedPitch;  // hundredths of a semitone
        int shown;
    };
    // Each case stores a range index and a pitch. Indexes 3 and 6 keep the stored value, while
    // index 0 shows the stored 150 as 50.
    for (const Case& c : {Case{3, 150, 150}, Case{6, -520, -520}, Case{0, 150, 50}}) {
        CoreRig rig;
        {
            SettingsStore store(rig.Env().SettingsFile());
            store.WriteInteger("System", "PichRange", c.rangeIndex);
            store.WriteInteger("System\\DSP", "Pitch", c.storedPitch);  // the bar's position
        }
        // The core is built directly rather than through rig.Start, so the pitch range can be set
        // before FormShow reads the settings.
        auto core = std::make_unique<TDMCore>(
            TDMCore::Services{rig.questions, rig.progress, rig.wait, rig.pump, rig.clock},
            rig.Env(), TSettingsDefaults::Designed(), AudioEngine::Mode::Null);
        core->Dsp().SetPitchRange(-100, 100);  // the window's bar before the settings are read
        core->FormShow();
        EXPECT_EQ(core->Dsp().Positions().Pitch, c.shown) << c.rangeIndex;
    }
}

}  // namespace
