/*
 * Extends the two-deck rig with a pre-listen player on offline device 1 and a TMonitor that drives
 * it. The monitor's level signals are collected in levels, and its bring-forward and wishlist
 * signals are counted. The pre-listen player is polled by the same poller as the decks. Render
 * steps both devices block by block, so the monitor and the decks advance in time together.
 */
#pragma once

#include "core/decks/TMonitor.h"
#include "core/playlist/TWishlist.h"
#include "support/AudioFixtures.h"
#include "support/TwoDecksRig.h"

#include <memory>
#include <vector>

// Device index of the pre-listen player; the decks stay on device -1.
inline constexpr int kPreDevice = 1;

// The monitor on a second offline device beside the two decks on the main one (-1). Rendering
// plays both devices; the main device's blocks tick the poller.
struct MonitorRig : TwoDecks {
    std::unique_ptr<TSinglePlayer> player;
    TWishlist wishlist{{questions, system, clock}};
    std::unique_ptr<TMonitor> monitor;
    TPlayerTitle title;
    std::vector<uint32_t> levels;
    int broughtForward = 0;
    int wishlistShown = 0;

    explicit MonitorRig(int rows = 3) : TwoDecks(rows)
    {
        system.SoundDevice = -1;
        system.PreDevice = kPreDevice;
        player = std::make_unique<TSinglePlayer>(TSinglePlayer::Services{engine, clock, system},
                                                 kPreDevice);
        // The player is added to the poller, so the main device's blocks also deliver its sync
        // points and run its poll.
        poller.Add(player.get());
        monitor = std::make_unique<TMonitor>(
            TMonitor::Services{*player, engine, system, questions, *decks, navigator, wishlist});
        QObject::connect(monitor.get(), &TSidePlayer::LevelShown,
                         [this](quint32 level) { levels.push_back(level); });
        QObject::connect(monitor.get(), &TMonitor::BringForward, [this] { ++broughtForward; });
        QObject::connect(monitor.get(), &TMonitor::WishlistShown, [this] { ++wishlistShown; });
        title.FileName = AudioFixtures::Path("five.wav");
        title.Interpret = "Vorhör";
        title.Title = "Probe";
    }
    // Members are destroyed in reverse order, so title and levels would go before the monitor;
    // resetting it first keeps both alive while it shuts down.
    ~MonitorRig() { monitor.reset(); }

    const TMonitor::TView& View() const { return monitor->View(); }
    void Render(int ms)
    {
        // Steps of 10 ms round up, so Render(25) renders 30 ms on each device.
        for (int done = 0; done < ms; done += 10) {
            engine.Offline(-1)->Render(10);
            // Offline(kPreDevice) may answer null; then only the main device renders.
            if (OfflineDevice* pre = engine.Offline(kPreDevice)) pre->Render(10);
        }
    }
};
