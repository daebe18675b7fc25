#pragma once

#include "core/titles/PlaylistCells.h"

#include <QString>

#include <cstdint>

class TSinglePlayer;

// How a deck panel tells the operator, from across the room, which deck is on air: its state,
// the frame colour (the deck-row colours of the grids) and a short caption. Window thread only.
struct TDeckOnAir {
    TDeckRowState state = TDeckRowState::None;

    static TDeckOnAir Of(const TSinglePlayer& deck);
    // The frame and caption background as 0xRRGGBB; -1 for an empty deck (no frame).
    int64_t FrameColour() const;
    // "AUF SENDUNG", "PAUSE", "BEREIT"; empty for an empty deck.
    QString Caption() const;
    bool operator==(const TDeckOnAir&) const = default;
};
