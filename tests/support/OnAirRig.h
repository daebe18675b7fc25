#pragma once

#include "support/TwoDecksRig.h"

#include <QString>

#include <cstdint>
#include <vector>

// The two decks with the deck control as the program runs them: every rendered block ticks the
// poller, which keeps the programme's time (the fades end on it). Every state code is recorded
// with the time it came at and the title its deck held.
struct OnAirRig : TwoDecks {
    int fadeEnds = 0;

    explicit OnAirRig(int rows = 8, int fadeTenths = 20) : TwoDecks(rows, {80, fadeTenths})
    {
        QObject::connect(decks.get(), &TDeckControl::FadeChartMoved, [this](double percent) {
            if (percent == 0 && !decks->IsFading()) ++fadeEnds;
        });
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
            if (c.code == int(TPlayerEvent::Started)) out << c.title;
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
