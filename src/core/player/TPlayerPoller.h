#pragma once

#include "core/base/TPlayerBase.h"

#include <QTimer>

#include <cstdint>
#include <vector>

class Clock;
class TSinglePlayer;

// Drives the players on the window thread: hands over the sync points the audio threads raised
// every 10 ms and runs each player's 50 ms poll while its timer runs. Window thread only.
class TPlayerPoller {
public:
    explicit TPlayerPoller(const Clock& clock);

    void Add(TSinglePlayer* player);
    // One round; the timer calls it, tests may too.
    void Tick();
    void Start();
    void Stop();

private:
    struct Entry {
        TWeakRef<TSinglePlayer> player;
        int64_t lastPoll = 0;
    };
    const Clock& clock_;
    std::vector<Entry> players_;
    QTimer timer_;
};
