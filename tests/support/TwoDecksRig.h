#pragma once

#include "core/audio/AudioEngine.h"
#include "core/audio/OfflineDevice.h"
#include "core/base/Clock.h"
#include "core/decks/TDeckControl.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/THistory.h"
#include "core/playlist/TPlaylistNavigator.h"
#include "core/settings/TIniImage.h"
#include "support/AudioFixtures.h"
#include "support/FakeOperator.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// Two decks on the offline device and a current playlist of 5 s titles with its navigator.
// Every rendered block ticks the poller.
struct TwoPlayers {
    ManualClock clock;
    SYSTEM_IMAGE system;
    AudioEngine engine{AudioEngine::Mode::Offline, &clock};
    ScriptedQuestions questions;
    DirectProgressRunner progress;
    RecordingWait wait;
    TCurrentPlaylist list{{questions, wait, progress, clock}};
    TPlaylistNavigator navigator{list};
    std::vector<std::unique_ptr<TPlayerTitle>> titles;
    std::unique_ptr<TSinglePlayer> deck1, deck2;
    TPlayerPoller poller{clock};

    explicit TwoPlayers(int rows)
    {
        engine.Init(-1);
        deck1 = std::make_unique<TSinglePlayer>(TSinglePlayer::Services{engine, clock, system}, -1);
        deck2 = std::make_unique<TSinglePlayer>(TSinglePlayer::Services{engine, clock, system}, -1);
        poller.Add(deck1.get());
        poller.Add(deck2.get());
        engine.Offline(-1)->OnBlock = [this] { poller.Tick(); };
        TTitleList refs;
        for (int i = 1; i <= rows; ++i) {
            titles.push_back(std::make_unique<TPlayerTitle>());
            titles.back()->FileName = AudioFixtures::Path("five.wav");
            titles.back()->Interpret = "Band";
            titles.back()->Title = QString("T%1").arg(i);
            refs.push_back(titles.back().get());
        }
        list.AppendTitles(refs, false, false);
    }

    void Render(int ms) { engine.Offline(-1)->Render(ms); }
    QString Held(const TSinglePlayer& d) const
    {
        return d.Title() ? d.Title()->Title : QString("-");
    }
};

// The two decks with the deck control (a 2 s fade), recording every state code with the time it
// came at and the title its deck held then (before the control handled it).
struct TwoDecks : TwoPlayers {
    struct Code {
        int64_t ms;
        int deck;  // 1 or 2
        int code;
        QString title;
    };
    THistory history;
    std::unique_ptr<TDeckControl> decks;
    std::vector<std::pair<int, int>> codes;  // deck, code
    std::vector<Code> log;

    explicit TwoDecks(int rows = 3, TDeckControl::StartValues start = {80, 20}) : TwoPlayers(rows)
    {
        // Connected before the control, so each code is recorded before it is handled.
        for (TSinglePlayer* deck : {deck1.get(), deck2.get()}) {
            QObject::connect(deck, &TSinglePlayer::StateChanged, [this, deck](TPlayerEvent e) {
                const int d = deck == deck1.get() ? 1 : 2;
                codes.emplace_back(d, int(e));
                log.push_back({clock.NowMs(), d, int(e), Held(*deck)});
            });
        }
        decks = std::make_unique<TDeckControl>(
            TDeckControl::Services{*deck1, *deck2, navigator, history, questions, engine, clock,
                                   system, poller},
            start);
    }
    ~TwoDecks() { decks.reset(); }

    bool Saw(int deck, int code) const
    {
        return std::find(codes.begin(), codes.end(), std::make_pair(deck, code)) != codes.end();
    }
};
