// The main window's pre-listening monitor and spectrum: their panels, the pre-listen sources of
// the other panels and the spectrum's feeding from the decks.
#include "TDMMain.h"

#include "core/decks/TMonitor.h"
#include "core/player/TSinglePlayer.h"
#include "core/titles/PlayerTitleInfo.h"
#include "core/views/TSpectrumFeed.h"
#include "ui/decks/TDeckPanel.h"
#include "ui/decks/TJinglePanel.h"
#include "ui/decks/TMonitorPanel.h"
#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/playlist/TWishlistPanel.h"
#include "ui/widgets/TSpectrumVis.h"

#include <QDockWidget>

namespace {

// Shown and in front: a hidden panel is shown as its view button would, a tabbed one raised.
void BringForward(QDockWidget* panel)
{
    if (!panel) return;
    panel->show();
    panel->raise();
    panel->activateWindow();
}

}  // namespace

void TDMMain::BindMonitor()
{
    TMonitor& monitor = core_->Monitor();
    QDockWidget* dock = Panel(QStringLiteral("MonitorPanel"));
    Monitor = new TMonitorPanel(monitor, dock);
    dock->setWidget(Monitor);
    // Like every player control: usable once the start-up has finished.
    Monitor->setEnabled(false);
    connect(&monitor, &TMonitor::BringForward, this, [dock] { BringForward(dock); });
    connect(&monitor, &TMonitor::WishlistShown, this,
            [this] { BringForward(Panel(QStringLiteral("WishlistPanel"))); });
    connect(&monitor, &TMonitor::CoverShown, this, [this](TPlayerTitle* title) {
        Monitor->ShowCover(title ? TakeCover(title) : QByteArray());
    });
    const auto preListen = [&monitor](TPlayerTitle* title) { monitor.PreListen(title); };
    MusicDb->OnPreListen = preListen;
    ActPlaylist->OnPreListen = preListen;
    Wishlist->OnPreListen = preListen;
    Jingles->OnPreListen = preListen;
    for (int deck = 0; deck < 2; ++deck) {
        connect(DeckPanels[size_t(deck)], &TDeckPanel::MonitorClicked, this,
                [this, deck] { core_->Monitor().PreListen(core_->Decks().Deck(deck).Title()); });
    }

    QDockWidget* spectrumDock = Panel(QStringLiteral("SpectrumPanel"));
    Spectrum = new TSpectrumVis(spectrumDock);
    spectrumDock->setWidget(Spectrum);
    Spectrum->SkinName = [this] { return core_->Settings().Controls.Skin; };
    TSpectrumFeed& feed = core_->Spectrum();
    connect(&feed, &TSpectrumFeed::FrameReady, this,
            [this](std::span<const float> magnitudes) { Spectrum->DrawFrame(magnitudes); });
    connect(&feed, &TSpectrumFeed::Cleared, this, [this] { Spectrum->Clear(); });
}

void TDMMain::StartMonitor()
{
    Monitor->setEnabled(true);
    // The spectrum exists from here on; it is fed only while its panel can be seen.
    QDockWidget* spectrumDock = Panel(QStringLiteral("SpectrumPanel"));
    TSpectrumFeed& feed = core_->Spectrum();
    feed.Visible = spectrumDock->isVisible() && !spectrumDock->visibleRegion().isEmpty();
    // Closing hides the panels after the core has gone.
    connect(spectrumDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (core_) core_->Spectrum().Visible = visible;
    });
}

void TDMMain::UnbindMonitor()
{
    TSpectrumFeed& feed = core_->Spectrum();
    feed.Visible = false;
    disconnect(&feed, nullptr, this, nullptr);
    disconnect(&core_->Monitor(), nullptr, this, nullptr);
    delete Monitor;
    Monitor = nullptr;
}
