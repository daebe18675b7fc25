#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Which listed card the decks and the pre-listening play on at start. A card is kept by its name;
// its number (position in the list) only where no name was stored yet. A card plugged in before
// the chosen ones shifts every number, so numbers alone would send the decks to the new card and
// pre-listening to the audience.
struct StoredDevice {
    int number = -1;  // -1 "Standard Ausgabegerät", 0.. a listed card
    QString name;     // empty in files written before names were kept
};

struct ChosenDevice {
    int device = -1;       // what the role plays on; AudioEngine::kNoDevice for none
    bool missing = false;  // the stored card is not listed now
    QString name;          // the stored card's name (its listed name for a number alone)
};

struct ChosenDevices {
    ChosenDevice sound;  // decks and jingles
    ChosenDevice pre;    // pre-listening
};

// `listed`: the cards 0, 1, ... without the default; `defaultListed`: which of them the default
// output is, when known. A missing pre-listening card switches pre-listening off; missing decks'
// card plays on the default output, unless that is the pre-listening card: the decks never take
// the pre-listening card, nor does pre-listening take the decks' card.
ChosenDevices ChooseDevices(const QStringList& listed, const StoredDevice& sound,
                            const StoredDevice& pre, std::optional<int> defaultListed = {});

// The name without ALSA's " (hw:1,0)": the card's number in it moves when a card comes before it.
QString CardName(const QString& listedName);
