/*
 * Maps a deck's player state to one of four on-air states, together with a frame colour and a
 * caption.
 */
#include "TDeckOnAir.h"

#include "core/player/TSinglePlayer.h"

TDeckOnAir TDeckOnAir::Of(const TSinglePlayer& deck)
{
    // Playing is checked first, so it wins over paused; a stopped deck counts as Loaded only if it
    // holds a title.
    if (deck.IsPlaying()) return {TDeckRowState::Playing};
    if (deck.IsPaused()) return {TDeckRowState::Paused};
    return {deck.HasTitle() ? TDeckRowState::Loaded : TDeckRowState::None};
}

int64_t TDeckOnAir::FrameColour() const
{
    // -1 lies outside every 0xRRGGBB value, which is why the result is 64-bit.
    return state == TDeckRowState::None ? -1 : DeckRowBackground(state);
}

QString TDeckOnAir::Caption() const
{
    switch (state) {
        case TDeckRowState::Playing:
            return QStringLiteral("AUF SENDUNG");
        case TDeckRowState::Paused:
            return QStringLiteral("PAUSE");
        case TDeckRowState::Loaded:
            return QStringLiteral("BEREIT");
        case TDeckRowState::None:
            break;
    }
    return {};
}
