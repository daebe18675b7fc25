/*
 * Holds the DSP bar positions in pos_ and pushes them into decks 1 and 2 through ApplyToDeck.
 * ApplyToDeck compares them with applied_, so a deck receives only values that differ from what
 * its stream plays with. Setters clamp, store and call ApplyToDecks. BeforePlay switches pos_
 * between a title's own settings and the deck values kept in global_, resets a deck's applied
 * record on a fresh start and applies to that deck. ToSettings and FromSettings convert between
 * integer positions and the float TDSPSettings used by titles and presets. A preset is overwritten
 * or deleted only after a yes through io_.questions, and title settings are saved to io_.db.
 */
#include "TDspControls.h"

#include <algorithm>

#include "core/player/TSinglePlayer.h"

#include "core/base/OperatorQuestions.h"
#include "core/musicdb/DMMusicDB.h"

TDspControls::TDspControls(Services services) : io_(services) {}

void TDspControls::Changed()
{
    emit PositionsChanged();
}

double TDspControls::BandGain(int band) const
{
    // The positions are inverted. Example: band 30 and preamp 20 give 50 × -0.1 = -5.0 dB.
    return (pos_.Eq[size_t(band)] + pos_.Preamp) * -0.1;
}

bool TDspControls::ShownValuesBelongTo(int deck) const
{
    // A waiting title gets its values when it starts.
    const TPlayerTitle* title = Deck(deck).Title();
    // A deck with no title, or one that is not active, receives nothing.
    if (!title || !Deck(deck).IsActive()) return false;
    // While a title's own values are shown, only the deck playing that exact title takes them.
    if (!globalShown_) return title == shownTitle_.Get();
    // While the deck values are shown, every active deck whose title has no enabled settings of
    // its own takes them, so both decks may change.
    return !(title->Dsp && title->Dsp->Enabled);
}

void TDspControls::ApplyToDeck(int d)
{
    TSinglePlayer& deck = Deck(d);
    TApplied& applied = applied_[size_t(d)];
    const TDspControlPositions& was = applied.positions;
    for (int band = 0; band < 10; ++band) {
        // A band counts as changed on a fresh stream or when its own position or the preamp moved,
        // so a preamp move resends all ten bands.
        const bool changed = !applied.set || pos_.Eq[size_t(band)] != was.Eq[size_t(band)] ||
                             pos_.Preamp != was.Preamp;
        // On a fresh stream only non-zero gains are sent, because the stream already has defaults.
        // With all bands and the preamp at 0, nothing is sent.
        if (changed && (applied.set || BandGain(band) != 0.0))
            deck.SetBandGain(band, float(BandGain(band)));
    }
    // The speed is relative to the start rate. Example: start 44100 and bar 48000 give 48000/44100
    // ≈ 1.088. max(1, …) prevents a division by zero.
    if (applied.set ? pos_.Samplerate != was.Samplerate : pos_.Samplerate != applied.startRate)
        deck.SetSpeed(double(pos_.Samplerate) / double(std::max(1, applied.startRate)));
    if (applied.set ? pos_.Pitch != was.Pitch : pos_.Pitch != 0)
        deck.SetPitch(float(pos_.Pitch * 0.01));
    if (applied.set ? pos_.Tempo != was.Tempo : pos_.Tempo != 0) deck.SetTempo(float(pos_.Tempo));
    // This record is what the next call compares against.
    applied.positions = pos_;
    applied.set = true;
}

void TDspControls::ApplyToDecks()
{
    // While DspApplying is set, setters only store positions.
    if (DspApplying) return;
    for (int d = 0; d < 2; ++d)
        if (ShownValuesBelongTo(d)) ApplyToDeck(d);
}

void TDspControls::SetTempo(int position)
{
    pos_.Tempo = std::clamp(position, -50, 50);
    ApplyToDecks();
}

void TDspControls::SetSamplerate(int position, bool movedByProgram)
{
    pos_.Samplerate = std::clamp(position, 1, 88200);
    // A move made by the program only records the position.
    if (!movedByProgram) ApplyToDecks();
}

void TDspControls::SetPitch(int position)
{
    pos_.Pitch = std::clamp(position, pitchMin_, pitchMax_);
    ApplyToDecks();
}

void TDspControls::SetPitchRange(int min, int max)
{
    // The bounds are ordered whichever way they arrive.
    pitchMin_ = std::min(min, max);
    pitchMax_ = std::max(min, max);
    // Only a pitch outside the new range is pulled in, through SetPitch, which applies it; the
    // signal then moves the bar.
    if (pos_.Pitch < pitchMin_ || pos_.Pitch > pitchMax_) {
        SetPitch(pos_.Pitch);
        Changed();
    }
}

void TDspControls::SetBand(int band, int position)
{
    // A negative band means the preamp; bands above 9 are ignored.
    if (band < 0) {
        SetPreamp(position);
        return;
    }
    if (band > 9) return;
    pos_.Eq[size_t(band)] = std::clamp(position, -120, 120);
    ApplyToDecks();
}

void TDspControls::SetPreamp(int position)
{
    pos_.Preamp = std::clamp(position, -120, 120);
    ApplyToDecks();
}

void TDspControls::SetAll(const TDspControlPositions& positions)
{
    pos_ = positions;
    // An incoming pitch is clamped to the current bar range.
    pos_.Pitch = std::clamp(pos_.Pitch, pitchMin_, pitchMax_);
    ApplyToDecks();
    Changed();
}

void TDspControls::ToSettings(const TDspControlPositions& p, TDSPSettings& s)
{
    s.Tempo = float(p.Tempo);
    // Example: pitch 150 becomes 1.5 and band -35 becomes -3.5 dB; the tempo and rate are kept
    // unscaled.
    s.Pitch = float(p.Pitch * 0.01);
    s.SampleRate = float(p.Samplerate);
    s.Preamp = float(p.Preamp * 0.1);
    for (size_t b = 0; b < s.Eq.size(); ++b) s.Eq[b] = float(p.Eq[b] * 0.1);
}

TDspControlPositions TDspControls::FromSettings(const TDSPSettings& s)
{
    // Back to positions, truncated toward zero; the small offset keeps 1.5 x 100 at 150.
    const auto trunc = [](double v) { return int(v + (v >= 0 ? 1e-6 : -1e-6)); };
    TDspControlPositions p;
    p.Tempo = trunc(s.Tempo);
    p.Pitch = trunc(double(s.Pitch) * 100.0);
    p.Samplerate = trunc(s.SampleRate);
    p.Preamp = trunc(double(s.Preamp) * 10.0);
    for (size_t b = 0; b < p.Eq.size(); ++b) p.Eq[b] = trunc(double(s.Eq[b]) * 10.0);
    return p;
}

void TDspControls::BeforePlay(TSinglePlayer& deck, int volume)
{
    // Any deck that is not deck 1 counts as deck 2.
    const int d = &deck == &io_.deck1 ? 0 : 1;
    deck.SetVolume(volume);
    TPlayerTitle* title = deck.Title();
    // A resume keeps what the stream plays with; a start opens a stream with the defaults.
    const bool resume = deck.IsPaused();
    if (title && title->Dsp && title->Dsp->Enabled) {
        // The deck values are saved into global_ before a title's own replace them. If another
        // title's own values were already shown, global_ keeps the earlier deck values.
        if (globalShown_) ToSettings(pos_, global_);
        const int samplerate = pos_.Samplerate;
        pos_ = FromSettings(*title->Dsp);
        pos_.Pitch = std::clamp(pos_.Pitch, pitchMin_, pitchMax_);
        // Title settings without a rate (0 or less) keep the bar's previous rate.
        if (pos_.Samplerate <= 0) pos_.Samplerate = samplerate;
        globalShown_ = false;
        shownTitle_ = title;
    } else {
        // Leaving a title's own values restores the deck values. The rate then becomes the title's
        // sample rate, the bar position at which it plays unchanged.
        if (!globalShown_) pos_ = FromSettings(global_);
        globalShown_ = true;
        shownTitle_ = nullptr;
        if (title) pos_.Samplerate = int(title->SampleRate);
    }
    // A fresh start records the bar's rate as the start rate, and set is false. Example: a 48000
    // Hz title with the bar at 48000 gets no speed change.
    if (!resume) applied_[size_t(d)] = TApplied{{}, pos_.Samplerate, false};
    if (!DspApplying) ApplyToDeck(d);
    Changed();
}

void TDspControls::LoadPresets(const std::vector<TDspPresetValues>& stored)
{
    presets_.clear();
    for (const TDspPresetValues& v : stored) {
        Preset p;
        p.name = v.Name;
        // Stored preset values are copied as they are, with no position scaling.
        p.settings->Tempo = float(v.Tempo);
        p.settings->SampleRate = float(v.Samplerate);
        p.settings->Pitch = float(v.Pitch);
        p.settings->Preamp = float(v.Preamp);
        for (size_t b = 0; b < v.Eq.size(); ++b) p.settings->Eq[b] = float(v.Eq[b]);
        presets_.push_back(std::move(p));
    }
}

std::vector<TDspPresetValues> TDspControls::StoredPresets() const
{
    std::vector<TDspPresetValues> out;
    for (const Preset& p : presets_) {
        TDspPresetValues v;
        v.Name = p.name;
        v.Tempo = p.settings->Tempo;
        // The rate is truncated to an integer.
        v.Samplerate = int(p.settings->SampleRate);
        v.Pitch = p.settings->Pitch;
        v.Preamp = p.settings->Preamp;
        for (size_t b = 0; b < v.Eq.size(); ++b) v.Eq[b] = p.settings->Eq[b];
        out.push_back(v);
    }
    return out;
}

void TDspControls::SelectPreset(int index)
{
    if (index < 0 || index >= int(presets_.size())) return;
    SetAll(FromSettings(*presets_[size_t(index)].settings));
}

void TDspControls::Reset()
{
    SetAll(TDspControlPositions{});
}

int TDspControls::SavePreset(const QString& name)
{
    for (size_t i = 0; i < presets_.size(); ++i) {
        // Names match case-insensitively. The existing index is returned whether or not the
        // operator agreed to overwrite.
        if (presets_[i].name.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (io_.questions.Question(
                QStringLiteral(" Info "),
                QStringLiteral("Soll die bestehende Konfiguration wirklich überschrieben werden?"),
                0) == kAnswerYes) {
            ToSettings(pos_, *presets_[i].settings);
        }
        return int(i);
    }
    Preset p;
    p.name = name;
    ToSettings(pos_, *p.settings);
    presets_.push_back(std::move(p));
    return int(presets_.size()) - 1;
}

bool TDspControls::DeletePreset(int index)
{
    if (index < 0 || index >= int(presets_.size())) return false;
    if (io_.questions.Question(
            QStringLiteral(" Info "),
            QStringLiteral("Soll der selektierte Eintrag wirklich gelöscht werden?"),
            0) != kAnswerYes) {
        return false;
    }
    presets_.erase(presets_.begin() + index);
    return true;
}

TSinglePlayer* TDspControls::PlayingDeck() const
{
    // Deck 1 is checked first.
    if (io_.deck1.IsPlaying()) return &io_.deck1;
    if (io_.deck2.IsPlaying()) return &io_.deck2;
    return nullptr;
}

bool TDspControls::SaveToTitle()
{
    TSinglePlayer* deck = PlayingDeck();
    TPlayerTitle* title = deck ? deck->Title() : nullptr;
    if (!title) return false;
    // The shown positions become the title's own enabled settings and are stored in the database.
    ToSettings(pos_, *title->Dsp);
    title->Dsp->Enabled = true;
    io_.db.SaveTitleDsp(*title);
    return true;
}

bool TDspControls::ResetTitle()
{
    TSinglePlayer* deck = PlayingDeck();
    TPlayerTitle* title = deck ? deck->Title() : nullptr;
    if (!title) return false;
    // Reset sets default positions, then the title's own settings are disabled and saved.
    Reset();
    title->Dsp->Enabled = false;
    io_.db.SaveTitleDsp(*title);
    return true;
}
