#pragma once

#include <QString>

#include <cstdint>

class TCurrentPlaylist;
class TDeckControl;

// What the decks play, as the desktop's media-player interface shows it: the state of the
// programme, the title on air (deck 1 first while both play), and which of its commands would
// act now.
struct TNowPlaying {
    enum class TStatus { Stopped, Playing, Paused };

    TStatus status = TStatus::Stopped;
    bool hasTitle = false;
    QString title;
    QString artist;
    QString album;
    QString fileName;
    int64_t lengthUs = 0;
    int64_t positionUs = 0;
    // None acts while a cross-fade runs. Play resumes, or starts the selected row of the current
    // playlist when its file is there; Pause needs a deck on air; Next and Previous need the
    // title on air (or, while one plays, the waiting one) in the current playlist.
    bool canPlay = false;
    bool canPause = false;
    bool canGoNext = false;
    bool canGoPrevious = false;

    static TNowPlaying Of(const TDeckControl& decks, const TCurrentPlaylist& list);
    // "Playing", "Paused" or "Stopped".
    static QString StatusText(TStatus status);

    // The same title, state and abilities; the position is left out, it changes all the time.
    bool SameAs(const TNowPlaying& other) const;
};
