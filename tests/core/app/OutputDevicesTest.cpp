// The sound cards: chosen at start by their stored names in today's device list, the file's
// numbers following them, a missing card said to the operator, an OK in the options with the
// cards unchanged leaving the deck on air alone, and a card lost on air said at once with the
// default output offered.
#include "core/app/TDMCore.h"
#include "core/audio/OfflineDevice.h"
#include "core/decks/TOutputWatch.h"
#include "core/player/TSinglePlayer.h"
#include "support/AudioFixtures.h"
#include "support/CoreRig.h"

#include <gtest/gtest.h>

namespace {

// A core on the offline engine whose device list holds `listed`, started after settings.ini
// named the decks' card (and the pre-listening card, when given).
std::unique_ptr<TDMCore> StartWithCards(CoreRig& rig, const QStringList& listed, int sound,
                                        const QString& soundName, int pre = -1,
                                        const QString& preName = {})
{
    {
        SettingsStore store(rig.Env().SettingsFile());
        store.WriteInteger("System", "SoundDevice", sound);
        store.WriteString("System", "SoundDeviceName", soundName);
        if (!preName.isEmpty()) {
            store.WriteInteger("System", "PreDevice", pre);
            store.WriteString("System", "PreDeviceName", preName);
        }
        store.Flush();
    }
    auto core = std::make_unique<TDMCore>(
        TDMCore::Services{rig.questions, rig.progress, rig.wait, rig.pump, rig.clock}, rig.Env(),
        TSettingsDefaults::Designed(), AudioEngine::Mode::Offline);
    core->Audio().SetListedNames(listed);
    core->FormShow();
    core->DeferredStartup();
    return core;
}

struct StartCase {
    const char* name;
    QStringList listed;
    int deck, monitor;        // devices the players get
    int fileSound, filePre;   // numbers in settings.ini afterwards
    QStringList noticeCards;  // cards named in notices, in order
};

TEST(OutputDevices, CardsAreChosenByNameAndAMissingOneIsSaid)
{
    const StartCase cases[] = {
        {"as stored", {"Onboard", "USB Kopfhörer"}, 0, 1, 0, 1, {}},
        {"a card plugged in that sorts first",
         {"HDMI", "Onboard", "USB Kopfhörer"},
         1,
         2,
         1,
         2,
         {}},
        {"the decks' card is missing", {"USB Kopfhörer"}, -1, 0, 0, 0, {"Onboard"}},
        {"the pre-listening card is missing", {"Onboard", "HDMI"}, 0, -1, 0, 1, {"USB Kopfhörer"}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        CoreRig rig;
        const auto started = StartWithCards(rig, c.listed, 0, "Onboard", 1, "USB Kopfhörer");
        TDMCore& core = *started;

        EXPECT_EQ(core.Deck1().Device(), c.deck);
        EXPECT_EQ(core.Deck2().Device(), c.deck);
        EXPECT_EQ(core.MonitorPlayer().Device(), c.monitor);
        const SettingsStore file(rig.Env().SettingsFile());
        EXPECT_EQ(file.ReadInteger("System", "SoundDevice", -9), c.fileSound);
        EXPECT_EQ(file.ReadInteger("System", "PreDevice", -9), c.filePre);
        // A missing card stays wanted by its name for the next start.
        EXPECT_EQ(file.ReadString("System", "SoundDeviceName", ""), "Onboard");
        EXPECT_EQ(file.ReadString("System", "PreDeviceName", ""), "USB Kopfhörer");
        ASSERT_EQ(rig.questions.asked.size(), size_t(c.noticeCards.size()));
        for (qsizetype i = 0; i < c.noticeCards.size(); ++i) {
            const MessageRequest& notice = rig.questions.asked[size_t(i)];
            EXPECT_EQ(notice.caption, "Soundkarte fehlt");
            EXPECT_TRUE(
                notice.text.contains("\"" + c.noticeCards[i] + "\" ist nicht angeschlossen"))
                << notice.text.toStdString();
        }
    }
}

// With the decks' card missing the title plays on the default output; an OK in the options that
// keeps the missing card neither pauses nor reopens anything.
TEST(OutputDevices, AnUnchangedOkLeavesTheDeckOnAirAlone)
{
    CoreRig rig;
    const auto started = StartWithCards(rig, {"HDMI"}, 1, "Onboard");
    TDMCore& core = *started;
    ASSERT_EQ(core.Deck1().Device(), -1);
    ASSERT_TRUE(core.PlayFileCrossfaded(AudioFixtures::Path("five.wav")));
    OfflineDevice* device = core.Audio().Offline(-1);
    ASSERT_NE(device, nullptr);
    device->Render(1000);
    TSinglePlayer& deck = core.Deck1().IsPlaying() ? core.Deck1() : core.Deck2();
    ASSERT_TRUE(deck.IsPlaying());
    const size_t history = core.History().Items().size();

    const INI_IMAGE before = core.Settings().Ini;
    core.ApplyOptions(before);
    EXPECT_EQ(core.Audio().Offline(-1), device) << "the output was opened again";
    EXPECT_TRUE(deck.IsPlaying());
    EXPECT_FALSE(deck.IsPaused());
    EXPECT_EQ(core.History().Items().size(), history);
    device->Render(500);
    EXPECT_NEAR(deck.Channel().Position(), 1.5, 0.1);
    EXPECT_EQ(SettingsStore(rig.Env().SettingsFile()).ReadString("System", "SoundDeviceName", ""),
              "Onboard");
}

// The decks' card fails mid-title: the operator is asked at once whether the default output
// should play; on "Ja" the title goes on there from where it was held, as the same start.
TEST(OutputDevices, ALostCardIsSaidAtOnceAndTheDefaultOffered)
{
    for (const int answer : {kAnswerYes, kAnswerNo}) {
        SCOPED_TRACE(answer == kAnswerYes ? "Ja" : "Nein");
        CoreRig rig;
        const auto started = StartWithCards(rig, {"Onboard"}, 0, "Onboard");
        TDMCore& core = *started;
        ASSERT_TRUE(core.PlayFileCrossfaded(AudioFixtures::Path("five.wav")));
        OfflineDevice& card = *core.Audio().Offline(0);
        card.Render(1000);
        TSinglePlayer& deck = core.Deck1().IsPlaying() ? core.Deck1() : core.Deck2();
        ASSERT_EQ(deck.Device(), 0);
        const size_t history = core.History().Items().size();

        rig.questions.Script(answer);
        card.Fail(100);
        core.OutputWatch().Tick();
        ASSERT_EQ(rig.questions.asked.size(), 1u);
        const MessageRequest& asked = rig.questions.asked[0];
        EXPECT_EQ(asked.caption, "Ausgabegerät");
        EXPECT_EQ(asked.text,
                  "Das Ausgabegerät \"Onboard\" spielt nicht: Gerät verloren.\n\nDuomix "
                  "versucht, es wieder zu öffnen.\n\nSoll stattdessen das Standard "
                  "Ausgabegerät verwendet werden?");
        EXPECT_TRUE(deck.IsPlaying()) << "the title stays on its deck";
        EXPECT_EQ(core.History().Items().size(), history);
        if (answer == kAnswerNo) {
            EXPECT_EQ(deck.Device(), 0);
            EXPECT_NEAR(deck.Channel().Position(), 1.0, 0.05) << "held where the card was lost";
            continue;
        }
        EXPECT_EQ(deck.Device(), -1);
        EXPECT_EQ(core.Settings().Ini.System.SoundDeviceName, "Onboard") << "still the wanted card";
        core.Audio().Offline(-1)->Render(500);
        EXPECT_NEAR(deck.Channel().Position(), 1.5, 0.1) << "it goes on on the default output";
    }
}

}  // namespace
