/*
 * Checks that a TTitleRef copied from a TPlayerTitle turns invalid, and its Get returns null, once
 * the title is destroyed, while Address still reports the old pointer. It also checks that an
 * interpret of "(NULL)" reads as empty and that Reset restores the defaults of DSP, play count,
 * sample rate and channel mode.
 */
#include "core/titles/TPlayerTitle.h"

#include <gtest/gtest.h>

TEST(TPlayerBase, WeakReferenceAnswersNoneOnceTheTitleIsGone)
{
    auto title = std::make_unique<TPlayerTitle>();
    const TTitleRef ref = title.get();
    const TTitleRef copy = ref;
    EXPECT_TRUE(IsValid(ref));
    EXPECT_EQ(copy.Get(), title.get());
    const void* address = title.get();
    title.reset();
    EXPECT_FALSE(IsValid(ref));
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(ref.Address(), address);
    EXPECT_FALSE(IsValid(TTitleRef()));
}

TEST(TPlayerTitle, NullTagReadsEmptyAndResetRestoresDefaults)
{
    TPlayerTitle t;
    t.Interpret = "(NULL)";
    t.Title = "--";
    EXPECT_EQ(t.GetInterpret(), QString());
    EXPECT_EQ(t.GetTitle(), QString("--"));
    t.Dsp->Enabled = true;
    t.PlayCount = 3;
    t.SampleRate = 48000;
    t.Reset();
    EXPECT_FALSE(t.Dsp->Enabled);
    EXPECT_EQ(t.PlayCount, 0);
    EXPECT_EQ(t.SampleRate, 44100u);
    EXPECT_EQ(t.ChannelMode, QString("--"));
}
