#pragma once

#include "core/audio/AudioEngine.h"
#include "core/audio/OfflineDevice.h"
#include "core/base/Clock.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"
#include "core/settings/TIniImage.h"
#include "support/AudioFixtures.h"

#include <functional>
#include <memory>
#include <vector>

// One player on the offline device with a manual clock. After every rendered block the poller
// ticks: raised sync points are delivered, and every 50 ms of rendered time the poll runs.
struct PlayerRig {
    ManualClock clock;
    SYSTEM_IMAGE system;
    AudioEngine engine{AudioEngine::Mode::Offline, &clock};
    std::unique_ptr<TSinglePlayer> player;
    TPlayerTitle title;
    std::vector<int> codes;
    std::vector<double> codePositions;
    TPlayerPoller poller{clock};

    PlayerRig()
    {
        engine.Init(-1);
        player =
            std::make_unique<TSinglePlayer>(TSinglePlayer::Services{engine, clock, system}, -1);
        QObject::connect(player.get(), &TSinglePlayer::StateChanged, [this](TPlayerEvent e) {
            codes.push_back(int(e));
            codePositions.push_back(player->Position());
        });
        poller.Add(player.get());
        Device().OnBlock = [this] { poller.Tick(); };
    }

    OfflineDevice& Device() { return *engine.Offline(-1); }

    void Load(const QString& fixture)
    {
        title.FileName = AudioFixtures::Path(fixture);
        player->SetTitle(&title);
    }
    void Render(int ms) { Device().Render(ms); }
    // Renders in small steps until `done` holds; false when `maxMs` passed first.
    bool RenderUntil(const std::function<bool()>& done, int maxMs)
    {
        for (int ms = 0; ms < maxMs; ms += 10) {
            if (done()) return true;
            Render(10);
        }
        return done();
    }
    // Position of the first firing of `code`, or -1.
    double PositionOf(int code) const
    {
        for (size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code) return codePositions[i];
        return -1;
    }
};
