// Issue 31, mend 6: "nan", "inf" and numbers out of range are unreadable values: the default
// stays, the load (and so duomix-tool check) reports them, and they are never written back.
#include "core/base/SettingsStore.h"
#include "core/musicdb/TLoadReport.h"
#include "core/settings/AppSettings.h"
#include "core/titles/TitleValues.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace {

// Comma and point both count as the decimal separator, spaces around the number are ignored and
// exponents are read; 1e39 is refused even though a double holds it, as it lies beyond float's
// largest value of about 3.4e38.
TEST(UnreadableNumbers, ParseDecimalRefusesWhatIsNoFiniteNumber)
{
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"215.5", 215.5},        {"215,5", 215.5},       {" -3 ", -3.0},
        {"1e3", 1000.0},         {"nan", std::nullopt},  {"NaN", std::nullopt},
        {"inf", std::nullopt},   {"-inf", std::nullopt}, {"infinity", std::nullopt},
        {"1e400", std::nullopt}, {"1e39", std::nullopt}, {"", std::nullopt},
        {"x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDecimal(QString(c.text)), c.expected) << c.text;
    // The overload takes a lower and an upper bound, and the upper bound is inclusive: 4 passes, 5
    // does not.
    EXPECT_EQ(ParseDecimal(u"5", 0, 4), std::nullopt);
    EXPECT_EQ(ParseDecimal(u"4", 0, 4), 4.0);
}

// One title with a DATA line and an optional DSP line; readable says whether the load should
// report nothing.
struct DataCase {
    const char* name;
    const char* data;  // the DATA value
    const char* dsp;   // the DSP value, or nullptr
    bool readable;
};

class UnreadableData : public ::testing::TestWithParam<DataCase> {};

TEST_P(UnreadableData, DefaultsStayTheLoadReportsAndNothingIsWrittenBack)
{
    const DataCase& c = GetParam();
    MusicDBRig rig;
    QByteArray file = "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[/m/a.mp3]\r\nDATA=";
    file += c.data;
    file += "\r\n";
    if (c.dsp) file += QByteArray("DSP=") + c.dsp + "\r\n";
    MusicDBRig::Write(rig.DbPath(), file);
    TLoadReport report;
    rig.db->Load(&report);
    // An unreadable number does not drop the title: the record still loads with its defaults.
    ASSERT_EQ(rig.db->Count(), 1);
    const TPlayerTitle* title = rig.db->TitleAt(0);
    EXPECT_EQ(report.unreadable.isEmpty(), c.readable)
        << report.unreadable.join(", ").toStdString();
    // Whatever the input was, the loaded values end up finite, Length is not negative and
    // SampleRate is at most 1e6.
    EXPECT_TRUE(std::isfinite(title->Length));
    EXPECT_TRUE(std::isfinite(title->LastPlay));
    EXPECT_GE(title->Length, 0.0F);
    for (float v : title->Dsp->Eq) EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(std::isfinite(title->Dsp->SampleRate));
    EXPECT_LE(title->Dsp->SampleRate, 1.0e6F);
    ASSERT_TRUE(rig.db->Save());
    // Lowercasing catches "NaN", and "inf" also covers "-inf" and "infinity".
    const QString saved = MusicDBRig::Text(rig.DbPath()).toLower();
    EXPECT_FALSE(saved.contains("nan")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("inf")) << saved.toStdString();
}

// Going by the case names, DATA's first field is Length and its fourth is LastPlay; in DSP, the
// second field is an Eq value, the thirteenth is Tempo and the last is SampleRate.
INSTANTIATE_TEST_SUITE_P(
    Values, UnreadableData,
    ::testing::Values(DataCase{"Readable", "215.5 | 3 | 2 | 46000.5 | 1", nullptr, true},
                      DataCase{"LengthNan", "nan | 3 | 2 | 0 | 0", nullptr, false},
                      DataCase{"LengthInf", "inf | 3 | 2 | 0 | 0", nullptr, false},
                      DataCase{"LengthHuge", "1e300 | 3 | 2 | 0 | 0", nullptr, false},
                      DataCase{"LengthNegative", "-5 | 3 | 2 | 0 | 0", nullptr, false},
                      DataCase{"LastPlayNan", "200 | 3 | 2 | NaN | 0", nullptr, false},
                      DataCase{"LastPlayBeyond9999", "200 | 3 | 2 | 1e9 | 0", nullptr, false},
                      DataCase{"DspNan", "200 | 0 | 0 | 0 | 0",
                               "1 | nan | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 44100",
                               false},
                      DataCase{"SampleRateHuge", "200 | 0 | 0 | 0 | 0",
                               "1 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 1e30", false},
                      DataCase{"TempoInf", "200 | 0 | 0 | 0 | 0",
                               "1 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | -inf | 44100",
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// The title-details file goes through the same reader.
TEST(UnreadableNumbers, TitleDetailsKeepTheValuesOfUnreadableNumbers)
{
    MusicDBRig rig;
    TPlayerTitle* title = rig.Add("/m/a.mp3");
    title->Length = 100;
    MusicDBRig::Write(rig.DbPath(), "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n");
    const QString eti = rig.dir.filePath("x.eti");
    MusicDBRig::Write(eti,
                      "[~~HEADER~~]\r\nDateTime=1\r\n[/x/a.mp3]\r\nDATA=inf | 2 | 3 | nan | 1\r\n");
    // This answers yes to the import's question so the details are applied.
    rig.questions.Script(kAnswerYes);
    ASSERT_TRUE(rig.db->ImportTitleDetails(eti));
    // The title's own Length of 100 and LastPlay survive, while the readable PlayCount of 3 is
    // taken over.
    EXPECT_EQ(title->Length, 100.0F);
    EXPECT_EQ(title->LastPlay, 0.0);
    EXPECT_EQ(title->PlayCount, 3);
    EXPECT_FALSE(MusicDBRig::Text(rig.DbPath()).toLower().contains("nan"));
}

// A DSP preset of settings.ini: an unreadable number keeps the preset's default.
TEST(UnreadableNumbers, PresetNumbersOfTheSettings)
{
    QTemporaryDir dir;
    // The environment points every folder into the temporary directory, so the settings file is
    // created there.
    TEnvironment env;
    env.xdgDataHome = dir.filePath("data");
    env.xdgConfigHome = dir.filePath("config");
    env.home = dir.filePath("home");
    {
        SettingsStore store(env.SettingsFile());
        store.WriteString("System\\DSP", "count", "1");
        store.WriteString("System\\DSP\\Item_0", "Name", "Eins");
        store.WriteString("System\\DSP\\Item_0", "Tempo", "nan");
        store.WriteString("System\\DSP\\Item_0", "Pitch", "1e300");
        store.WriteString("System\\DSP\\Item_0", "Preamp", "-inf");
    }
    SettingsStore store(env.SettingsFile());
    TAppSettings s;
    ReadSettings(store, env, TSettingsDefaults::Designed(), s);
    ASSERT_EQ(s.Controls.DspPresets.size(), 1u);
    // A default-constructed TDspPresetValues holds the fallbacks that unreadable numbers must
    // leave in place.
    const TDspPresetValues defaults;
    EXPECT_EQ(s.Controls.DspPresets[0].Tempo, defaults.Tempo);
    EXPECT_EQ(s.Controls.DspPresets[0].Pitch, defaults.Pitch);
    EXPECT_EQ(s.Controls.DspPresets[0].Preamp, defaults.Preamp);
    // Saving the read settings must not write any of the unreadable values back to the file.
    WriteSettingsAtClose(store, s);
    const QString written = MusicDBRig::Text(env.SettingsFile()).toLower();
    for (const char* number : {"=nan", "=inf", "=-inf"})
        EXPECT_FALSE(written.contains(number)) << number;
}

}  // namespace
