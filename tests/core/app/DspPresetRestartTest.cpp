#include "core/app/TDMCore.h"
#include "core/decks/TDspControls.h"
#include "support/CoreRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QStringList PresetNames(TDMCore& core)
{
    QStringList names;
    for (const TDspControls::Preset& p : core.Dsp().Presets()) names << p.name;
    return names;
}

// Presets written by an earlier run are there from the start, without saving another first, and
// the list survives one restart after another with a new preset appended in its place.
TEST(DspPresetRestart, TheStoredPresetsAreReadAtStartAndWrittenBackAtClose)
{
    CoreRig rig;
    {
        SettingsStore store(rig.Env().SettingsFile());
        store.WriteInteger("System", "PichRange", 3);  // -3.0 .. 3.0: the preset's 1.5 fits
        store.WriteInteger("System\\DSP", "count", 2);
        store.WriteString("System\\DSP\\Item_0", "Name", "Saal");
        store.WriteString("System\\DSP\\Item_0", "Pitch", "1.50");
        store.WriteString("System\\DSP\\Item_0", "Eq1K", "-3.00");
        store.WriteString("System\\DSP\\Item_1", "Name", "Garten");
        store.WriteString("System\\DSP\\Item_1", "Tempo", "4.00");
    }
    rig.questions.Script(kAnswerYes);  // "Duomix wirklich beenden?"
    {
        const auto core = rig.Start();
        EXPECT_EQ(PresetNames(*core), (QStringList{"Saal", "Garten"}));
        core->Dsp().SelectPreset(0);
        EXPECT_EQ(core->Dsp().Positions().Pitch, 150);
        EXPECT_EQ(core->Dsp().Positions().Eq[4], -30);
        ASSERT_TRUE(core->FormCloseQuery());
    }
    rig.questions.Script(kAnswerYes);
    {
        const auto core = rig.Start();
        EXPECT_EQ(PresetNames(*core), (QStringList{"Saal", "Garten"}));
        core->Dsp().SetTempo(-7);
        EXPECT_EQ(core->Dsp().SavePreset("Keller"), 2);
        ASSERT_TRUE(core->FormCloseQuery());
    }
    const auto core = rig.Start();
    EXPECT_EQ(PresetNames(*core), (QStringList{"Saal", "Garten", "Keller"}));
    core->Dsp().SelectPreset(1);
    EXPECT_EQ(core->Dsp().Positions().Tempo, 4);
    core->Dsp().SelectPreset(2);
    EXPECT_EQ(core->Dsp().Positions().Tempo, -7);
}

}  // namespace
