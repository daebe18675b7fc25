#include "core/decks/TMasterVolume.h"

#include "core/audio/AudioEngine.h"
#include "core/base/Clock.h"
#include "core/settings/TIniImage.h"

#include <gtest/gtest.h>

namespace {

struct Rig {
    ManualClock clock;
    SYSTEM_IMAGE system;
    AudioEngine engine{AudioEngine::Mode::Offline, &clock};
    TMasterVolume master{engine, system};
    Rig() { engine.Init(-1); }
};

TEST(TMasterVolume, TheOperatorSetsTheDeviceVolume)
{
    Rig r;
    r.master.Set(40, false);
    EXPECT_EQ(r.master.Value(), 40);
    r.master.Set(130, false);
    EXPECT_EQ(r.master.Value(), 100);
    r.master.Set(25, true);  // busy: the device keeps its volume
    EXPECT_EQ(r.master.Value(), 100);
}

TEST(TMasterVolume, TheSliderFollowsChangesMadeOutside)
{
    Rig r;
    const std::optional<int> first = r.master.FollowUp();  // the slider learns the device
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, r.master.Value());
    EXPECT_FALSE(r.master.FollowUp().has_value());

    r.master.Set(60, false);
    EXPECT_FALSE(r.master.FollowUp().has_value());  // it shows what the operator set

    r.engine.SetVolume(-1, 0.25f);  // another program changed the device volume
    EXPECT_EQ(r.master.FollowUp(), std::optional<int>(25));
    EXPECT_FALSE(r.master.FollowUp().has_value());

    r.master.Set(90, true);  // moved while busy: the slider goes back to the device
    EXPECT_EQ(r.master.FollowUp(), std::optional<int>(25));
}

}  // namespace
