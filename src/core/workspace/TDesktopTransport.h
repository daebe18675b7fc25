#pragma once

#include "TNowPlaying.h"

class OperatorQuestions;
class TCurrentPlaylist;
class TDeckControl;
class TTransportKeys;

// The decks as the desktop's media-player interface drives them. The commands go through the
// media-key rules (ignored during a cross-fade and within half a second of the last one), but a
// command never repeats the state it finds: Play while a deck plays and Pause while nothing plays
// do nothing, and PlayPause toggles. No command opens a box: nobody may be at the screen during
// the show. Window thread only.
class TDesktopTransport {
public:
    enum class TCommand { Play, Pause, PlayPause, Stop, Next, Previous };

    struct Services {
        TTransportKeys& keys;
        const TDeckControl& decks;
        const TCurrentPlaylist& list;
        OperatorQuestions& questions;
    };

    explicit TDesktopTransport(Services services) : io_(services) {}

    // False when the command had nothing to do or was ignored.
    bool Command(TCommand command);
    TNowPlaying Now() const;

private:
    Services io_;
};
