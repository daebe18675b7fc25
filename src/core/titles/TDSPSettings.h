#pragma once

#include "core/base/TPlayerBase.h"

#include <array>

// One set of sound settings: the deck controls' values or a title's own.
class TDSPSettings final : public TPlayerBase {
public:
    TDSPSettings() : TPlayerBase(TKind::DSPSettings) {}

    bool Enabled = false;
    std::array<float, 10> Eq = {};  // dB per band 0..9 (track-bar value x 0.1)
    float Pitch = 0;                // semitones
    float Tempo = 0;                // percent
    float SampleRate = 44100;       // Hz
    float Preamp = 0;               // track-bar value x 0.1

    void CopyFrom(const TDSPSettings& other)
    {
        Enabled = other.Enabled;
        Eq = other.Eq;
        Pitch = other.Pitch;
        Tempo = other.Tempo;
        SampleRate = other.SampleRate;
        Preamp = other.Preamp;
    }
};
