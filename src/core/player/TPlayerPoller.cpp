#include "TPlayerPoller.h"

#include "TSinglePlayer.h"
#include "core/base/Clock.h"

#include <QCoreApplication>

TPlayerPoller::TPlayerPoller(const Clock& clock) : clock_(clock)
{
    timer_.setInterval(10);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void TPlayerPoller::Add(TSinglePlayer* player)
{
    players_.push_back({player, clock_.NowMs()});
}

void TPlayerPoller::Tick()
{
    const int64_t now = clock_.NowMs();
    for (Entry& entry : players_) {
        TSinglePlayer* player = entry.player.Get();
        if (!player) continue;
        player->DeliverEvents();
        if (!player->TimerRunning()) {
            entry.lastPoll = now;
        } else if (now - entry.lastPoll >= TSinglePlayer::kPollMs) {
            // Keep the 50 ms cadence on average; after a long stall start afresh.
            entry.lastPoll += TSinglePlayer::kPollMs;
            if (now - entry.lastPoll >= TSinglePlayer::kPollMs) entry.lastPoll = now;
            player->Poll();
        }
    }
    emit Ticked(now);
}

void TPlayerPoller::Start()
{
    // Without an event loop (command-line tools, tests) the owner ticks by hand.
    if (QCoreApplication::instance()) timer_.start();
}

void TPlayerPoller::Stop()
{
    timer_.stop();
}
