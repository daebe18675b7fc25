#include "TSpectrumFeed.h"

#include "core/decks/TDeckControl.h"
#include "core/player/TPlayerChannel.h"

TSpectrumFeed::TSpectrumFeed(TDeckControl& decks) : decks_(decks)
{
    RequestFft = [](TPlayerChannel& channel) { return channel.Fft(); };
    decks_.OnSpectrum = [this](int, TPlayerChannel& channel) {
        if (!Visible || ShuttingDown || !OnDrawFrame || !RequestFft) return;
        const TFft values = RequestFft(channel);
        OnDrawFrame(values);
    };
    decks_.OnClearSpectrum = [this] {
        if (OnClear) OnClear();
    };
}

TSpectrumFeed::~TSpectrumFeed()
{
    decks_.OnSpectrum = nullptr;
    decks_.OnClearSpectrum = nullptr;
}
