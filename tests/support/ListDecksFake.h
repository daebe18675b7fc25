#pragma once

#include "core/playlist/TDeckPair.h"
#include "core/playlist/TPlaylistNavigator.h"
#include "core/titles/TPlayerTitle.h"

#include <QSet>
#include <QStringList>

// The decks as the wishlist and the history see them: what they check, load, refuse and start,
// and, as the deck programme does, the playlist title the load displaced comes next again.
struct ListDecksFake final : TDeckPair {
    explicit ListDecksFake(TPlaylistNavigator* navigator = nullptr) : nav(navigator) {}

    TPlaylistNavigator* nav;
    TPlayerTitle* playing = nullptr;
    TPlayerTitle* idle = nullptr;
    bool fading = false;
    bool allow = true;  // the same-title check's answer
    QSet<const TPlayerTitle*> missing;
    QStringList log;

    bool PlayFromList(TPlayerTitle* title, bool start) override
    {
        if (!title || fading) return false;
        log << "check " + title->Title;
        if (!allow) return false;
        if (missing.contains(title)) {
            title->FileMissing = true;
            log << "refused";
            return false;
        }
        idle = title;
        log << "load " + title->Title;
        if (start) {
            log << "fade";
            playing = idle;
            idle = nullptr;
        }
        if (nav) nav->TitleDisplaced();
        return true;
    }
};
