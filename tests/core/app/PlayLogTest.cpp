#include "core/app/TDMCore.h"
#include "core/audio/OfflineDevice.h"
#include "core/decks/TDeckControl.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"
#include "support/AudioFixtures.h"
#include "support/CoreRig.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

namespace {

constexpr const char* kSharedFolder = "DUOMIX_PLAYLOG_TEST_FOLDER";

// The program with the play log on, its rendering driving the rig's clock, the decks' poll and
// the fader,
// and the fixtures as database titles.
std::unique_ptr<TDMCore> StartWithPlayLog(CoreRig& rig)
{
    auto core = rig.Start(AudioEngine::Mode::Offline);
    core->Settings().Ini.System.PlayLog = true;
    // The core's engine runs on its own clock: the rig's clock follows the rendered blocks.
    auto owedMs = std::make_shared<double>(0);
    TDMCore* polled = core.get();
    core->Audio().Offline(-1)->OnBlock = [&rig, polled, owedMs] {
        *owedMs += OfflineDevice::kBlockFrames * 1000.0 / 44100.0;
        rig.clock.Advance(int64_t(*owedMs));
        *owedMs -= double(int64_t(*owedMs));
        polled->PlayerPoller().Tick();
    };
    for (const char* name : {"five.wav", "tone.wav", "tone.mp3", "tone.ogg", "tone.m4a"}) {
        auto record = std::make_unique<TPlayerTitle>();
        record->FileName = AudioFixtures::Path(name);
        record->Interpret = QStringLiteral("Testband");
        record->Title = QString::fromLatin1(name);
        if (core->MusicDB().FindTitle(record->FileName)) continue;
        core->MusicDB().AddTitle(record);
    }
    core->MusicDB().CommitNewTitles();
    return core;
}

// Plays the fixture to its end; `untilMs` cuts it short without an end.
void Play(TDMCore& core, const char* name, int untilMs = 6000)
{
    ASSERT_TRUE(core.PlayFileCrossfaded(AudioFixtures::Path(name))) << name;
    core.Audio().Offline(-1)->Render(untilMs);
}

std::vector<TPlayLogEntry> Logged(TDMCore& core)
{
    return core.PlayLog().Read(QDate(2000, 1, 1), QDate(2100, 1, 1));
}

// Only plays heard for the statistics share go in, with the time they sounded; the option
// off writes nothing.
TEST(PlayLog, HeardPlaysGoInWithTheirTimeAndNothingWhenOff)
{
    CoreRig rig;
    auto core = StartWithPlayLog(rig);
    Play(*core, "five.wav");
    ASSERT_EQ(Logged(*core).size(), 1u);
    const TPlayLogEntry e = Logged(*core).front();
    EXPECT_EQ(e.Interpret, QStringLiteral("Testband"));
    EXPECT_EQ(e.Title, QStringLiteral("five.wav"));
    EXPECT_EQ(e.LengthS, 5);
    // Up to the end of the fade-out the deck control gives a title's last seconds.
    EXPECT_GE(e.PlayedS, 3);
    EXPECT_LE(e.PlayedS, 5);
    EXPECT_EQ(e.Start, QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)));

    // Stopped after one second of three: not heard for half its length.
    Play(*core, "tone.wav", 1000);
    core->Decks().Stop();
    core->Audio().Offline(-1)->Render(500);
    EXPECT_EQ(Logged(*core).size(), 1u);

    core->Settings().Ini.System.PlayLog = false;
    Play(*core, "tone.mp3");
    EXPECT_EQ(Logged(*core).size(), 1u);
}

// A program killed in the middle of a title loses that title's line only: after three plays,
// a kill and a fourth play, the month's file holds four complete lines.
TEST(PlayLogDeathTest, AKilledProgramKeepsEveryLineWritten)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from the start: it finds the folder through the variable.
    std::unique_ptr<QTemporaryDir> owned;
    if (qEnvironmentVariableIsEmpty(kSharedFolder)) {
        owned = std::make_unique<QTemporaryDir>();
        qputenv(kSharedFolder, owned->path().toUtf8());
    }
    const QString folder = qEnvironmentVariable(kSharedFolder);

    EXPECT_EXIT(
        {
            CoreRig rig;
            rig.root = folder;
            auto core = StartWithPlayLog(rig);
            for (const char* name : {"five.wav", "tone.wav", "tone.mp3"}) Play(*core, name);
            Play(*core, "tone.ogg", 2000);  // on air when the program dies
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    qunsetenv(kSharedFolder);

    CoreRig rig;
    rig.root = folder;
    rig.clock.Advance(3600 * 1000);  // the program started again an hour later
    auto core = StartWithPlayLog(rig);
    Play(*core, "tone.m4a");
    const auto plays = Logged(*core);
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays.back().Title, QStringLiteral("tone.m4a"));
    EXPECT_EQ(plays.back().Start.time(), QTime(15, 5, 9));
    QFile file(core->PlayLog().FileOf(QDate(2026, 3, 1)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 5) << "the header and four lines, nothing torn";
    // The export of the period holds exactly those plays.
    EXPECT_EQ(TPlayLog::CsvText(core->PlayLog().Read(QDate(2026, 3, 5), QDate(2026, 3, 5))),
              TPlayLog::CsvText(plays));
}

}  // namespace
