/*
 * Checks how ChooseDevices picks the decks' card and the pre-listening card from the current
 * device list and the stored settings, and how CardName trims a device name for that match. A
 * table of cases gives the list, each role's stored number and name, and the expected number and
 * missing flag for both roles. For every case the loop also checks that the decks and
 * pre-listening never land on one card, and that the decks' card still has its stored card name.
 */
#include "core/audio/AudioEngine.h"
#include "core/audio/DeviceChoice.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The engine's own marker for no device; the test does not rely on its value.
constexpr int kNone = AudioEngine::kNoDevice;
const QString kDefault = AudioEngine::kDefaultDeviceName;

// One start-up situation: the devices listed now, what each role stored, an optional list position
// passed as the default, and the number and missing flag expected for each role.
struct ChoiceCase {
    const char* name;
    QStringList listed;
    StoredDevice sound, pre;
    std::optional<int> defaultListed;
    int soundDevice;
    bool soundMissing;
    int preDevice;
    bool preMissing;
};

// The decks' and the pre-listening card as the start finds them, before and after the list
// changed under the stored settings.
TEST(DeviceChoice, EachRoleKeepsItsCardByName)
{
    // A name match wins over a stored number, so a new card sorting first shifts the answer:
    // stored Onboard at 0 and USB at 1 become 1 and 2 under HDMI, Onboard, USB. With no stored
    // name, the stored numbers decide as they are, and a number past the list counts as missing.
    // Twin names are taken in stored order: with HDMI, Onboard, USB, USB and stored USB at 1 and
    // 2, the decks get 2 and pre-listening gets 3.
    const ChoiceCase cases[] = {
        {"as stored",
         {"Onboard", "USB Kopfhörer"},
         {0, "Onboard"},
         {1, "USB Kopfhörer"},
         {},
         0,
         false,
         1,
         false},
        {"a card plugged in that sorts first",
         {"HDMI", "Onboard", "USB Kopfhörer"},
         {0, "Onboard"},
         {1, "USB Kopfhörer"},
         {},
         1,
         false,
         2,
         false},
        {"a file from before names: the numbers",
         {"Onboard", "USB"},
         {1, ""},
         {0, ""},
         {},
         1,
         false,
         0,
         false},
        {"a number past the list alone", {"Onboard"}, {3, ""}, {-1, ""}, {}, -1, true, -1, false},
        {"ALSA's card number in the name moved",
         {"USB Audio: - (hw:0,0)", "HDA Intel PCH: ALC892 Analog (hw:1,0)"},
         {0, "HDA Intel PCH: ALC892 Analog (hw:0,0)"},
         {1, "USB Audio: - (hw:1,0)"},
         {},
         1,
         false,
         0,
         false},
        {"the default by name",
         {"Onboard"},
         {0, kDefault},
         {0, "Onboard"},
         {},
         -1,
         false,
         0,
         false},
        {"the decks' card is missing: the default plays",
         {"USB Kopfhörer"},
         {0, "Onboard"},
         {1, "USB Kopfhörer"},
         {},
         -1,
         true,
         0,
         false},
        {"the decks' card is missing and the default is the pre-listening card",
         {"USB Kopfhörer", "default"},
         {0, "Onboard"},
         {1, "USB Kopfhörer"},
         0,
         kNone,
         true,
         0,
         false},
        {"the pre-listening card is missing: pre-listening is off",
         {"Onboard"},
         {0, "Onboard"},
         {1, "USB Kopfhörer"},
         {},
         0,
         false,
         -1,
         true},
        {"both stored on one card: pre-listening is off",
         {"Onboard"},
         {0, "Onboard"},
         {0, "Onboard"},
         {},
         0,
         false,
         -1,
         true},
        {"twin cards keep their order",
         {"Onboard", "USB", "USB"},
         {1, "USB"},
         {2, "USB"},
         {},
         1,
         false,
         2,
         false},
        {"twin cards after one in front",
         {"HDMI", "Onboard", "USB", "USB"},
         {1, "USB"},
         {2, "USB"},
         {},
         2,
         false,
         3,
         false},
        {"twin cards the other way round",
         {"HDMI", "Onboard", "USB", "USB"},
         {2, "USB"},
         {1, "USB"},
         {},
         3,
         false,
         2,
         false},
        {"one twin left: the decks keep it, pre-listening does not take it",
         {"HDMI", "Onboard", "USB"},
         {1, "USB"},
         {2, "USB"},
         {},
         2,
         false,
         -1,
         true},
        {"one twin left and pre-listening had the first: the decks keep it",
         {"HDMI", "Onboard", "USB"},
         {2, "USB"},
         {1, "USB"},
         {},
         2,
         false,
         -1,
         true},
    };
    // SCOPED_TRACE puts the case name on every failure inside this iteration.
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ChosenDevices chosen = ChooseDevices(c.listed, c.sound, c.pre, c.defaultListed);
        EXPECT_EQ(chosen.sound.device, c.soundDevice);
        EXPECT_EQ(chosen.sound.missing, c.soundMissing);
        EXPECT_EQ(chosen.pre.device, c.preDevice);
        EXPECT_EQ(chosen.pre.missing, c.preMissing);
        // A negative number is not a list position, so both extra checks only apply when the decks
        // got a real card.
        if (chosen.sound.device >= 0) {
            EXPECT_NE(chosen.sound.device, chosen.pre.device) << "the two roles share a card";
            // Compared through CardName, so an ALSA number that moved still matches: "(hw:0,0)"
            // stored against "(hw:1,0)" listed.
            EXPECT_EQ(CardName(c.listed[chosen.sound.device]), CardName(chosen.sound.name));
        }
    }
}

// Only a trailing ALSA "(hw:N,M)" is dropped; other names stay whole, even with parentheses of
// their own.
TEST(DeviceChoice, CardNameLosesOnlyAlsasNumber)
{
    EXPECT_EQ(CardName("HDA Intel PCH: ALC892 Analog (hw:1,0)"), "HDA Intel PCH: ALC892 Analog");
    EXPECT_EQ(CardName("pulse"), "pulse");
    EXPECT_EQ(CardName("Mixer (Stereo)"), "Mixer (Stereo)");
}

}  // namespace
