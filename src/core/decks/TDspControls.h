#pragma once

#include "core/titles/TDSPSettings.h"
#include "core/titles/TPlayerTitle.h"

#include "core/settings/AppSettings.h"

#include <QString>

#include <QObject>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class DMMusicDB;
class OperatorQuestions;
class TSinglePlayer;

// The deck DSP controls as positions (tempo %, rate Hz, pitch 1/100 semitone, preamp and bands
// in tenths of dB, inverted), their effect on the decks, a title's own settings at its start,
// and the named presets. The values shown belong to the title that started last: its own, or
// the deck values every title without its own plays with. A change reaches only the decks whose
// titles the shown values belong to, so a title fading out never changes under the incoming
// one, and a deck gets a value only when it differs from what it plays with. The rate bar is a
// speed change relative to the title's own speed: its start position (the title's sample rate)
// plays the file as it is. Window thread only.
class TDspControls final : public QObject {
    Q_OBJECT
public:
    struct Services {
        TSinglePlayer& deck1;
        TSinglePlayer& deck2;
        OperatorQuestions& questions;
        DMMusicDB& db;
    };
    struct Preset {
        QString name;
        std::unique_ptr<TDSPSettings> settings = std::make_unique<TDSPSettings>();
    };

    explicit TDspControls(Services services);

    // Positions as the bars hold them; every setter applies to the decks unless DspApplying.
    const TDspControlPositions& Positions() const { return pos_; }
    void SetTempo(int position);
    void SetSamplerate(int position, bool movedByProgram = false);
    void SetPitch(int position);
    void SetBand(int band, int position);  // band -1: the preamp
    void SetPreamp(int position);
    void SetAll(const TDspControlPositions& positions);
    // The pitch bar's range in hundredths of a semitone; pitches are clamped to it, as the bar
    // shows them (a pitch outside a narrower new range is pulled in at once).
    void SetPitchRange(int min, int max);
    // Gain in dB a band gets: (band + preamp) x -0.1.
    double BandGain(int band) const;

    // Before deck 1 or deck 2 starts or resumes: the title's own settings or the deck values.
    void BeforePlay(TSinglePlayer& deck, int volume);
    bool GlobalDspShown() const { return globalShown_; }
    bool DspApplying = false;

    // Presets.
    const std::vector<Preset>& Presets() const { return presets_; }
    void LoadPresets(const std::vector<TDspPresetValues>& stored);
    std::vector<TDspPresetValues> StoredPresets() const;
    void SelectPreset(int index);
    void Reset();
    // A new name appends; an existing one is overwritten after the question. Answers the index.
    int SavePreset(const QString& name);
    bool DeletePreset(int index);
    // The title of the deck that plays (deck 1 first) takes the controls as its own settings.
    bool SaveToTitle();
    bool ResetTitle();

    static void ToSettings(const TDspControlPositions& positions, TDSPSettings& out);
    static TDspControlPositions FromSettings(const TDSPSettings& settings);

signals:
    // The bars follow (the window moves them without running their handlers).
    void PositionsChanged();

private:
    void ApplyToDecks();
    // The shown values into one deck, each only when it differs from what the deck plays with.
    void ApplyToDeck(int deck);
    // Whether the shown values are the ones the deck's title plays with.
    bool ShownValuesBelongTo(int deck) const;
    TSinglePlayer& Deck(int deck) const { return deck == 0 ? io_.deck1 : io_.deck2; }
    void Changed();
    TSinglePlayer* PlayingDeck() const;

    Services io_;
    // What each deck plays with since its last start; none: its stream has the defaults.
    struct TApplied {
        TDspControlPositions positions;
        int startRate = 44100;  // the rate bar's position at which the title plays as it is
        bool set = false;
    };
    std::array<TApplied, 2> applied_;
    TTitleRef shownTitle_;  // whose own values are shown; none while the deck values are
    TDspControlPositions pos_;
    TDSPSettings global_;  // the deck values while a title's own are shown
    bool globalShown_ = true;
    int pitchMin_ = -600;
    int pitchMax_ = 600;
    std::vector<Preset> presets_;
};
