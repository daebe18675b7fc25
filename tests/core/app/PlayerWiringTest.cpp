#include "support/PlayerRig.h"

#include "support/CoreRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A player on a device that is not open (the monitor on its own card): its own device is opened
// afresh, while the main device, which the decks play on, is left as it is. The refused start is
// reported as such, not as a start that ends at once.
TEST(PlayerWiring, RefusedPlayReopensThePlayersOwnDeviceAndIsReported)
{
    PlayerRig rig;
    rig.player->SetDevice(3);  // never opened
    rig.Load("five.wav");
    ASSERT_TRUE(rig.Device().OnBlock);
    rig.player->Play();
    EXPECT_NE(rig.engine.Device(3), nullptr) << "the player's device was opened afresh";
    EXPECT_TRUE(rig.Device().OnBlock) << "the main device plays on";
    EXPECT_FALSE(rig.player->IsPlaying());
    rig.clock.Advance(TSinglePlayer::kPollMs);
    rig.poller.Tick();
    EXPECT_EQ(rig.codes, (std::vector<int>{int(TPlayerEvent::Refused)}));
}

TEST(PlayerWiring, DeviceListStartsWithTheDefaultDevice)
{
    AudioEngine engine(AudioEngine::Mode::Offline);
    EXPECT_EQ(engine.DeviceName(-1), QString("Standard Ausgabegerät"));
    EXPECT_FALSE(engine.DeviceName(-2));
    EXPECT_EQ(engine.DeviceNames().first(), QString("Standard Ausgabegerät"));
    EXPECT_FALSE(engine.SetVolume(-1, 0.5f)) << "not open yet";
    ASSERT_TRUE(engine.Init(-1));
    EXPECT_TRUE(engine.SetVolume(-1, 0.5f));
    EXPECT_EQ(engine.Volume(-1), 0.5f);
}

TEST(PlayerWiring, CoreOwnsFourPlayersOpensTheMainDeviceAndStopsThemSilentlyAtClose)
{
    CoreRig rig;
    const auto started = rig.Start(AudioEngine::Mode::Null);
    TDMCore& core = *started;
    ASSERT_NE(core.Audio().Device(core.IniImage().System.SoundDevice), nullptr);
    EXPECT_TRUE(core.Deck1().AutoFade());
    EXPECT_TRUE(core.Deck2().AutoFade());
    EXPECT_FALSE(core.JinglePlayer().AutoFade());
    EXPECT_FALSE(core.MonitorPlayer().AutoFade());

    TPlayerTitle title;
    title.FileName = AudioFixtures::Path("five.wav");
    core.Deck1().SetTitle(&title);
    std::vector<int> codes;
    QObject::connect(&core.Deck1(), &TSinglePlayer::StateChanged,
                     [&](TPlayerEvent e) { codes.push_back(int(e)); });
    core.Deck1().Play();
    EXPECT_TRUE(core.Deck1().IsPlaying());
    core.DmClose();
    EXPECT_FALSE(core.Deck1().IsPlaying());
    EXPECT_EQ(codes, (std::vector<int>{2, 4})) << "stopped without the stopped event";
    EXPECT_FALSE(core.Deck1().Channel().Stream()) << "the decks were unloaded";
}

}  // namespace
