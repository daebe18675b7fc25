/*
 * Passes deck spectrum events on to the view: each SpectrumReady becomes one FFT read through
 * RequestFft and one FrameReady, and SpectrumCleared becomes Cleared.
 */
#include "TSpectrumFeed.h"

#include "core/decks/TDeckControl.h"
#include "core/player/TPlayerChannel.h"

#include <QMetaMethod>

TSpectrumFeed::TSpectrumFeed(TDeckControl& decks) : decks_(decks)
{
    RequestFft = [](TPlayerChannel& channel) { return channel.Fft(); };
    connect(&decks_, &TDeckControl::SpectrumReady, this, [this](int, TPlayerChannel* channel) {
        // No FFT is read while hidden, while closing, without a reader, or while no slot listens
        // to FrameReady.
        if (!Visible || ShuttingDown || !RequestFft ||
            !isSignalConnected(QMetaMethod::fromSignal(&TSpectrumFeed::FrameReady)))
            return;
        // The span handed to FrameReady points into this local array, so it is only valid while
        // the emit runs.
        const TFft values = RequestFft(*channel);
        emit FrameReady(values);
    });
    connect(&decks_, &TDeckControl::SpectrumCleared, this, &TSpectrumFeed::Cleared);
}

TSpectrumFeed::~TSpectrumFeed() = default;
