/*
 * Drives TSinglePlayer through PlayerRig and checks the event codes the rig records, the timing of
 * fade syncs and position reports, and the counting of plays. It also covers controls passed on to
 * the stream, a device that refuses or loses the stream, and broken input files. Time moves only
 * through the rig's Render and RenderUntil calls, so every position and event is checked to within
 * kBlock. Each test builds its own rig and loads a fixture from AudioFixtures. Parameterised
 * suites run the code-sequence cases and the bad inputs.
 */
#include "support/PlayerRig.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Seconds of audio in one device block. Positions and event times can only be placed to a block,
// so this is the tolerance.
constexpr double kBlock = double(OfflineDevice::kBlockFrames) / AudioStream::kRate;

TEST(TSinglePlayer, FadeSyncsFireAtTheFadePointAndHalfWayThroughTheFade)
{
    PlayerRig rig;
    // With a 3 s fade on a 200 s title, the fade point sits at 200 - 3 = 197 s and the half-way
    // point at 197 + 1.5 = 198.5 s. Starting at 196 s, 1.5 s of rendering reaches 197.5 s, past
    // the fade point, and 2 s more reaches 199.5 s, past the half-way point.
    rig.player->SetFadeTime(3000);
    rig.Load("long200.wav");
    ASSERT_NEAR(rig.title.Length, 200.0, 0.01);
    rig.player->Play();
    rig.player->SetPosition(196.0);
    rig.Render(1500);
    EXPECT_NEAR(rig.PositionOf(int(TPlayerEvent::FadePoint)), 197.0, kBlock);
    rig.Render(2000);
    EXPECT_NEAR(rig.PositionOf(int(TPlayerEvent::NextDue)), 198.5, kBlock);
    // The timer stops once the end has been handled, which bounds the remaining rendering.
    ASSERT_TRUE(rig.RenderUntil([&] { return !rig.player->TimerRunning(); }, 3000));
    // Half-way already signalled the next title: the end gives only 1.
    EXPECT_EQ(rig.codes, (std::vector<int>{2, 4, 6, 5, 1}));
}

TEST(TSinglePlayer, SetFadeTimeMovesTheFadeSyncsOfThePlayingTitle)
{
    PlayerRig rig;
    rig.Load("long200.wav");
    rig.player->Play();
    // The fade time is set only after Play, so the syncs of the title already playing have to
    // move. The expected positions are those of the previous test.
    rig.player->SetFadeTime(3000);
    rig.player->SetFadeTime(3000);  // the same time again changes nothing
    rig.player->SetPosition(196.5);
    rig.Render(2500);
    EXPECT_NEAR(rig.PositionOf(int(TPlayerEvent::FadePoint)), 197.0, kBlock);
    EXPECT_NEAR(rig.PositionOf(int(TPlayerEvent::NextDue)), 198.5, kBlock);
}

TEST(TSinglePlayer, PollReportsPositionAndLengthEvery50Ms)
{
    PlayerRig rig;
    std::vector<std::pair<double, double>> reports;
    QObject::connect(
        rig.player.get(), &TSinglePlayer::PositionChanged,
        [&](double position, double length) { reports.emplace_back(position, length); });
    rig.Load("five.wav");
    rig.player->Play();
    // 1020 ms holds twenty 50 ms steps, from 0.05 s to 1.0 s; the twenty-first report would only
    // come at 1.05 s.
    rig.Render(1020);
    ASSERT_EQ(reports.size(), 20u);
    EXPECT_NEAR(reports.front().first, 0.05, kBlock);
    EXPECT_NEAR(reports.back().first, 1.0, kBlock);
    EXPECT_NEAR(reports.back().second, 5.0, 0.01);
    rig.player->Pause(true);
    rig.Render(500);
    EXPECT_EQ(reports.size(), 20u) << "no poll while paused";
}

// One case of the StateCodes suite: the fixture and fade time set before loading, the actions to
// run, and the codes the rig must have recorded afterwards. PrintTo makes gtest print the case by
// its name.
struct CodeCase {
    const char* name;
    const char* fixture;
    uint32_t fadeTime;
    std::function<void(PlayerRig&)> act;
    std::vector<int> codes;

    friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }
};

class StateCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(StateCodes, Sequence)
{
    const CodeCase& c = GetParam();
    PlayerRig rig;
    // The fade time is set before Load, so the title is loaded with this fade time already in
    // place.
    rig.player->SetFadeTime(c.fadeTime);
    rig.Load(c.fixture);
    c.act(rig);
    EXPECT_EQ(rig.codes, c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    TSinglePlayer, StateCodes,
    testing::Values(CodeCase{"ResumeFiresPlayingOnly",
                             "five.wav",
                             2000,
                             [](PlayerRig& r) {
                                 // BeforePlay is counted on each Play call, the resume included,
                                 // which gives 2.
                                 int beforePlay = 0;
                                 QObject::connect(r.player.get(), &TSinglePlayer::BeforePlay,
                                                  [&] { ++beforePlay; });
                                 r.player->Play();
                                 r.Render(200);
                                 r.player->Pause(true);
                                 r.Render(200);
                                 r.player->Play();
                                 r.Render(100);
                                 EXPECT_EQ(beforePlay, 2);
                                 EXPECT_FALSE(r.player->IsPaused());
                             },
                             {2, 4, 3, 4}},
                    CodeCase{"StopWithoutNotifySilencesTheEnd",
                             "short1.wav",
                             2000,
                             [](PlayerRig& r) {
                                 r.player->Play();
                                 r.Render(300);
                                 // Stop(false) ends playback without notice. Rendering past the 1
                                 // s end and a manual Poll must add no code after the two from the
                                 // start.
                                 r.player->Stop(false);
                                 r.Render(1500);
                                 r.player->Poll();
                             },
                             {2, 4}},
                    CodeCase{"TitleShorterThanTheFadeEndsWithNextAndStopped",
                             "short1.wav",
                             2000,
                             [](PlayerRig& r) {
                                 // A 1 s title with a 2 s fade: 1500 ms of rendering runs past its
                                 // end.
                                 r.player->Play();
                                 r.Render(1500);
                             },
                             {2, 4, 5, 1}},
                    CodeCase{"FadeOutFiresNextAfterHalfTheFadeTime",
                             "five.wav",
                             2000,
                             [](PlayerRig& r) {
                                 r.player->Play();
                                 r.Render(500);
                                 // Half a second in, a 1000 ms fade-out starts. After 950 ms more
                                 // no further code has arrived, and after 1100 ms the player is no
                                 // longer playing.
                                 r.player->FadeOut(1000);
                                 r.Render(950);
                                 EXPECT_EQ(r.codes.size(), 2u) << "nothing before one second";
                                 r.Render(150);
                                 EXPECT_FALSE(r.player->IsPlaying());
                             },
                             {2, 4, 5, 1}},
                    CodeCase{"StopWithNotifyFiresStoppedOnce",
                             "five.wav",
                             2000,
                             [](PlayerRig& r) {
                                 r.player->Play();
                                 r.Render(100);
                                 r.player->Stop(true);
                                 // The second Stop, on a player already stopped, must not add
                                 // another code.
                                 r.player->Stop(true);
                                 r.Render(100);
                             },
                             {2, 4, 1}},
                    CodeCase{"WithoutAutoFadeTheEndGivesStoppedOnly",
                             "long200.wav",
                             2000,
                             [](PlayerRig& r) {
                                 r.player->SetAutoFade(false);
                                 r.player->Play();
                                 // Starting at 197.5 s with AutoFade off, 3 s of rendering passes
                                 // the 200 s end.
                                 r.player->SetPosition(197.5);
                                 r.Render(3000);
                             },
                             // Without AutoFade the end sync never signals the next title.
                             {2, 4, 1}}),
    [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

TEST(TSinglePlayer, SeekWhilePausedMovesThePositionAndStaysPaused)
{
    PlayerRig rig;
    rig.Load("five.wav");
    rig.player->Play();
    rig.Render(300);
    rig.player->Pause(true);
    // A seek while paused moves the position exactly, without playing audio. After resuming, 500
    // ms of rendering takes it to 3.5 s, within two blocks.
    rig.player->SetPosition(3.0);
    rig.Render(300);
    EXPECT_FALSE(rig.player->IsPlaying());
    EXPECT_NEAR(rig.player->Position(), 3.0, 1e-6);
    rig.player->Pause(false);
    rig.Render(500);
    EXPECT_NEAR(rig.player->Position(), 3.5, 2 * kBlock);
}

TEST(TSinglePlayer, PlayIsCountedOnceAfterTheStatisticsShareAndPauseRestartsTheMeasurement)
{
    PlayerRig rig;
    // With the 5 s title, a value of 50 requires 2.5 s of uninterrupted play, as the message below
    // states. The pause splits the first 4 s into two 2 s stretches, and neither is enough.
    rig.system.StatisticsTime = 50;
    int counted = 0;
    QObject::connect(rig.player.get(), &TSinglePlayer::PlayCounted, [&](TPlayerTitle* t) {
        EXPECT_EQ(t, &rig.title);
        ++counted;
    });
    rig.Load("five.wav");
    rig.player->Play();
    rig.Render(2000);
    rig.player->Pause(true);
    rig.Render(1000);
    rig.player->Pause(false);
    rig.Render(2000);
    EXPECT_EQ(counted, 0) << "2 s and 2 s apart are not 2.5 s of continuous play";
    rig.player->SetPosition(0);
    // After the seek to 0, 2.7 s of play passes that share and the play is counted, with StartTick
    // back at 0. The further 2 s must not count it a second time.
    rig.Render(2700);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(rig.title.StartTick, 0u);
    rig.Render(2000);
    EXPECT_EQ(counted, 1);
}

TEST(TSinglePlayer, NoStatisticsWithoutSaveStatistics)
{
    PlayerRig rig;
    // With SaveStatistics off, even 5.5 s of rendering, longer than the whole title, counts
    // nothing.
    rig.system.SaveStatistics = false;
    int counted = 0;
    QObject::connect(rig.player.get(), &TSinglePlayer::PlayCounted, [&] { ++counted; });
    rig.Load("five.wav");
    rig.player->Play();
    rig.Render(5500);
    EXPECT_EQ(counted, 0);
}

TEST(TSinglePlayer, SetTitleFiresTitleLoadedWithAudioInfoAndNoneUnloadsSilently)
{
    PlayerRig rig;
    std::vector<TPlayerTitle*> loaded;
    QObject::connect(rig.player.get(), &TSinglePlayer::TitleLoaded,
                     [&](TPlayerTitle* t) { loaded.push_back(t); });
    // A wrong stored length is set first, so the check below shows that loading replaces it with
    // the stream's length.
    rig.title.Length = 99;
    rig.Load("tone.mp3");
    ASSERT_EQ(loaded, (std::vector<TPlayerTitle*>{&rig.title}));
    EXPECT_GT(rig.title.Bitrate, 0u);
    EXPECT_NEAR(rig.title.Length, 3.0, 0.1) << "the stream corrects the stored length";
    // Unloading leaves the channel without a stream and does not fire TitleLoaded again.
    rig.player->SetTitle(nullptr);
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_FALSE(rig.player->Channel().Stream());
}

TEST(TSinglePlayer, TitleDestroyedWhileLoadedIsTreatedAsNone)
{
    PlayerRig rig;
    auto title = std::make_unique<TPlayerTitle>();
    title->FileName = AudioFixtures::Path("five.wav");
    rig.player->SetTitle(title.get());
    rig.player->Play();
    rig.Render(200);
    // The title is destroyed while loaded and playing. The poll inside the next Render must cope
    // with that, and the later Play must not restart the timer.
    title.reset();
    rig.Render(200);
    rig.player->Play();
    EXPECT_FALSE(rig.player->TimerRunning()) << "the poll found no title and stopped";
    EXPECT_EQ(rig.codes, (std::vector<int>{2, 4, 1}));
}

TEST(TSinglePlayer, ControlsReachTheStreamAndBandMinusOneDoesNothing)
{
    PlayerRig rig;
    rig.Load("five.wav");
    rig.player->SetVolume(80);
    EXPECT_EQ(rig.player->Volume(), 80);
    rig.player->SetBandGain(4, 3.5f);
    // Band -1 is out of range, and the loop below checks that no band received the gain 9.
    rig.player->SetBandGain(-1, 9);
    for (int band = 0; band < 10; ++band)
        EXPECT_EQ(rig.player->Channel().BandGain(band), band == 4 ? 3.5f : 0.0f);
    rig.player->SetTempo(5);
    rig.player->SetPitch(1.5f);
    // The speed is set before Play, yet after Play the rate factor must be 1.0.
    rig.player->SetSpeed(48000.0 / 44100.0);
    EXPECT_EQ(rig.player->Channel().Stream()->Tempo(), 5.0f);
    EXPECT_EQ(rig.player->Channel().Stream()->Pitch(), 1.5f);
    rig.player->Play();
    EXPECT_EQ(rig.player->Channel().Stream()->RateFactor(), 1.0)
        << "a start plays at the title's own rate";
    // SeekMs takes milliseconds: 2500 ms plus 100 ms of rendering gives 2.6 s.
    rig.player->SeekMs(2500);
    rig.Render(100);
    EXPECT_NEAR(rig.player->Position(), 2.6, 0.05);
}

TEST(TSinglePlayer, RamCacheLoadPlaysFromMemory)
{
    PlayerRig rig;
    // With the RAM cache on, the channel must report a loaded image after Load. Playback then has
    // to run to the end with the same codes as a normal end.
    rig.player->Channel().SetUseRamCache(true);
    rig.Load("tone.ogg");
    EXPECT_GT(rig.player->Channel().RamImageLoaded(), 0);
    rig.player->Play();
    ASSERT_TRUE(rig.RenderUntil([&] { return !rig.player->TimerRunning(); }, 5000));
    EXPECT_EQ(rig.codes, (std::vector<int>{2, 4, 6, 5, 1}));
}

// The player's device was opened afresh (the refusal path): the rig listens to the new one.
void ListenToTheNewDevice(PlayerRig& rig)
{
    // OnBlock is set on the device the rig holds now, so the poller ticks once per rendered block
    // again. The lambda keeps a reference to rig, so the rig must outlive this hook.
    rig.Device().OnBlock = [&rig] { rig.poller.Tick(); };
}

// A start the device does not take is no start: the player says so (Refused) and reports no
// Started, so nothing counts the play, takes it off a list or adds it to the history.
TEST(TSinglePlayer, AStartTheDeviceRefusesIsReportedAndNothingStarts)
{
    PlayerRig rig;
    // Every slot of the device's mix is taken: it refuses the player's stream.
    std::vector<std::unique_ptr<AudioStream>> others;
    // Fills all kMaxStreams slots of device -1 with other streams. The vector holds them for the
    // whole test, so the slots stay taken when the player loads.
    for (int i = 0; i < AudioDevice::kMaxStreams; ++i) {
        others.push_back(AudioStream::OpenFile(AudioFixtures::Path("short1.wav")));
        ASSERT_TRUE(others.back()->AttachTo(rig.engine.Device(-1)));
    }
    rig.Load("five.wav");
    ASSERT_TRUE(rig.player->Channel().Stream());
    // The load itself succeeds, but the player's stream is attached to no device.
    EXPECT_EQ(rig.player->Channel().Stream()->Device(), nullptr);
    rig.player->Play();
    EXPECT_FALSE(rig.player->IsPlaying());
    EXPECT_FALSE(rig.player->TimerRunning());
    ListenToTheNewDevice(rig);
    rig.Render(300);
    EXPECT_EQ(rig.codes, (std::vector<int>{int(TPlayerEvent::Refused)}));
    EXPECT_EQ(rig.title.StartTick, 0u) << "no play is being measured";
    EXPECT_TRUE(rig.player->HasTitle()) << "the title stays loaded";
    rig.player->Play();  // the device was opened afresh: the next start sounds
    EXPECT_TRUE(rig.player->IsPlaying());
}

TEST(TSinglePlayer, ADeviceClosedUnderThePlayingTitleEndsIt)
{
    PlayerRig rig;
    rig.Load("five.wav");
    rig.player->Play();
    rig.Render(300);
    // Free and Init on device -1 replace the device under the playing stream. The player has to
    // end the title within 500 ms of rendering.
    rig.engine.Free(-1);
    rig.engine.Init(-1);
    ListenToTheNewDevice(rig);
    ASSERT_TRUE(rig.RenderUntil([&] { return !rig.player->TimerRunning(); }, 500));
    EXPECT_EQ(rig.codes, (std::vector<int>{2, 4, 5, 1}));
    // A new start plays on the new device.
    rig.player->Play();
    rig.Render(200);
    EXPECT_TRUE(rig.player->IsPlaying());
    // After the restart, the stream is attached to the new device.
    EXPECT_EQ(rig.player->Channel().Stream()->Device(), rig.engine.Device(-1));
}

// loads says whether Load must leave the channel with a stream. Only inputs that load are required
// to end with a Stopped code.
struct BadInput {
    const char* fixture;
    bool loads;

    friend void PrintTo(const BadInput& b, std::ostream* os) { *os << b.fixture; }
};

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, NeitherCrashNorHangAndReachTheEnd)
{
    PlayerRig rig;
    rig.Load(GetParam().fixture);
    EXPECT_EQ(bool(rig.player->Channel().Stream()), GetParam().loads);
    rig.player->Play();
    // The result is not asserted here; the next line reports a timer that is still running.
    rig.RenderUntil([&] { return !rig.player->TimerRunning(); }, 5000);
    EXPECT_FALSE(rig.player->TimerRunning());
    if (GetParam().loads) {
        ASSERT_FALSE(rig.codes.empty());
        EXPECT_EQ(rig.codes.back(), int(TPlayerEvent::Stopped)) << "the end handling ran";
    }
}

INSTANTIATE_TEST_SUITE_P(TSinglePlayer, BadInputs,
                         testing::Values(BadInput{"missing.mp3", false},
                                         BadInput{"empty.mp3", false}, BadInput{"text.mp3", false},
                                         BadInput{"truncated.mp3", true},
                                         BadInput{"video.mp3", false}),
                         [](const testing::TestParamInfo<BadInput>& info) {
                             // gtest test names allow only letters, digits and underscores, so the
                             // part before the first dot is used: missing.mp3 becomes missing.
                             return QString(info.param.fixture).section('.', 0, 0).toStdString();
                         });

}  // namespace
