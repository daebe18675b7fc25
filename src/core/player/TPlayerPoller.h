#pragma once

#include "core/base/TPlayerBase.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <vector>

class Clock;
class TSinglePlayer;

// The core's own time: every 10 ms it hands over the sync points the audio threads raised, runs
// each player's 50 ms poll while its timer runs, and then ticks whoever keeps time by it (the
// deck programme's fades and ramps). The offline device ticks it per rendered block instead of
// the timer. Window thread only.
class TPlayerPoller final : public QObject {
    Q_OBJECT
public:
    explicit TPlayerPoller(const Clock& clock);

    void Add(TSinglePlayer* player);
    // One round; the timer calls it, tests may too.
    void Tick();
    void Start();
    void Stop();

signals:
    // After every round, with the clock's time in milliseconds.
    void Ticked(qint64 nowMs);

private:
    struct Entry {
        TWeakRef<TSinglePlayer> player;
        int64_t lastPoll = 0;
    };
    const Clock& clock_;
    std::vector<Entry> players_;
    QTimer timer_;
};
