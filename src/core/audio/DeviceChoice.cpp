#include "DeviceChoice.h"

#include "AudioEngine.h"

#include <QRegularExpression>

#include <vector>

QString CardName(const QString& listedName)
{
    static const QRegularExpression alsaNumber(QStringLiteral("\\s*\\(hw:\\d+,\\d+\\)$"));
    return QString(listedName).remove(alsaNumber).trimmed();
}

namespace {

// The listed cards that carry the name: the same text first, else the same card name.
std::vector<int> Candidates(const QStringList& listed, const QString& name)
{
    std::vector<int> exact, card;
    for (int i = 0; i < listed.size(); ++i) {
        if (listed[i] == name) exact.push_back(i);
        if (CardName(listed[i]) == CardName(name)) card.push_back(i);
    }
    return exact.empty() ? card : exact;
}

bool IsDefault(const StoredDevice& stored)
{
    return stored.name.isEmpty() ? stored.number == -1
                                 : stored.name == AudioEngine::kDefaultDeviceName;
}

// One role's card; `other` is the other role's stored card, `taken` the card it has, if any.
ChosenDevice Choose(const QStringList& listed, const StoredDevice& stored,
                    const StoredDevice& other, bool firstOfTwins, std::optional<int> taken)
{
    ChosenDevice chosen;
    chosen.name = stored.name;
    if (IsDefault(stored)) {
        chosen.name = AudioEngine::kDefaultDeviceName;
        return chosen;
    }
    if (stored.name.isEmpty()) {
        // A file from before names were kept: the number is all there is.
        if (stored.number >= 0 && stored.number < listed.size() && stored.number != taken) {
            chosen.device = stored.number;
            chosen.name = listed[stored.number];
        } else {
            chosen.missing = true;
        }
        return chosen;
    }
    std::vector<int> candidates = Candidates(listed, stored.name);
    std::erase_if(candidates, [&](int c) { return taken && c == *taken; });
    if (candidates.empty()) {
        chosen.missing = true;
        return chosen;
    }
    // Two equal cards for the two roles keep their order in the list.
    const bool twins = !other.name.isEmpty() && CardName(other.name) == CardName(stored.name);
    if (twins && !taken) {
        chosen.device = firstOfTwins ? candidates.front() : candidates.back();
        return chosen;
    }
    chosen.device = candidates.front();
    for (int c : candidates)
        if (c == stored.number) chosen.device = c;
    return chosen;
}

}  // namespace

ChosenDevices ChooseDevices(const QStringList& listed, const StoredDevice& sound,
                            const StoredDevice& pre, std::optional<int> defaultListed)
{
    ChosenDevices out;
    const bool soundFirst = sound.number <= pre.number;
    out.sound = Choose(listed, sound, pre, soundFirst, std::nullopt);
    const std::optional<int> soundCard =
        out.sound.device >= 0 ? std::optional<int>(out.sound.device) : std::nullopt;
    out.pre = Choose(listed, pre, sound, !soundFirst, soundCard);
    if (out.pre.missing) out.pre.device = -1;  // pre-listening off
    if (out.sound.missing) {
        const bool defaultIsPre = out.pre.device >= 0 && defaultListed == out.pre.device;
        out.sound.device = defaultIsPre ? AudioEngine::kNoDevice : -1;
    }
    return out;
}
