#pragma once

#include "support/TwoDecksRig.h"

#include <QString>

#include <cstdint>
#include <vector>

// The two decks with the deck control as the window runs them: every rendered block ticks the
// poller and, while a cross-fade runs, the fader chart's timer. Every state code is recorded with
// the time it came at and the title its deck held.
struct OnAirRig : TwoDecks {
    struct Code {
        int64_t ms;
        int deck;  // 1 or 2
        int code;
        QString title;
    };
    std::vector<Code> log;
    int fadeEnds = 0;

    explicit OnAirRig(int rows = 8, int fadeTenths = 20) : TwoDecks(rows, {80, fadeTenths})
    {
        engine.Offline(-1)->OnBlock = [this] {
            poller.Tick();
            if (decks->IsFading() && decks->FadeTimerTick() >= 100.0) ++fadeEnds;
        };
        for (TSinglePlayer* deck : {deck1.get(), deck2.get()}) {
            auto handler = deck->OnStateChange;
            deck->OnStateChange = [this, handler, deck](TSinglePlayer& p, int code) {
                log.push_back({clock.NowMs(), deck == deck1.get() ? 1 : 2, code, Held(p)});
                handler(p, code);
            };
        }
    }

    // Renders until `done` holds, in steps of 10 ms; false when `maxMs` passed first.
    template <typename F>
    bool RenderUntil(F done, int maxMs)
    {
        for (int ms = 0; ms < maxMs; ms += 10) {
            if (done()) return true;
            Render(10);
        }
        return done();
    }
    // The titles started (code 2), in order.
    QStringList Started() const
    {
        QStringList out;
        for (const Code& c : log)
            if (c.code == TSinglePlayer::kStarted) out << c.title;
        return out;
    }
    std::vector<int64_t> TimesOf(int code) const
    {
        std::vector<int64_t> out;
        for (const Code& c : log)
            if (c.code == code) out.push_back(c.ms);
        return out;
    }
};
