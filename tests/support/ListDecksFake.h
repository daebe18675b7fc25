#pragma once

#include "core/playlist/TDeckPair.h"
#include "core/titles/TPlayerTitle.h"

#include <QSet>
#include <QStringList>

// The decks as the wishlist and the history see them: what they load, refuse and start.
struct ListDecksFake final : TDeckPair {
    TPlayerTitle* playing = nullptr;
    TPlayerTitle* idle = nullptr;
    bool fading = false;
    bool allow = true;  // MayLoadTitle's answer
    QSet<const TPlayerTitle*> missing;
    QStringList log;

    TPlayerTitle* ReferenceTitle() override { return playing; }
    TPlayerTitle* IdleDeckTitle() override { return idle; }
    bool AnyDeckPlaying() override { return playing != nullptr; }
    bool AnyDeckPaused() override { return false; }
    bool IsFading() override { return fading; }
    bool LoadTitle(int deck, TPlayerTitle* title) override
    {
        if (deck != kIdleDeck) log << "wrong deck";
        if (!title || missing.contains(title)) {
            if (title) title->FileMissing = true;
            log << "refused";
            return false;
        }
        idle = title;
        log << "load " + title->Title;
        return true;
    }
    bool MayLoadTitle(TPlayerTitle* title) override
    {
        log << "check " + title->Title;
        return allow;
    }
    void FadeOrStart() override
    {
        log << "fade";
        playing = idle;
        idle = nullptr;
    }
    void ResumePausedDeck() override { log << "resume"; }
    void StopBothDecks() override { log << "stop"; }
    void UnloadIdleDeck() override { idle = nullptr; }
};
