#pragma once

#include <QString>

#include <cstdint>

class TDeckControl;

// What the decks play, as the desktop's media-player interface shows it: the state of the
// programme and the title on air (deck 1 first while both play).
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

    static TNowPlaying Of(const TDeckControl& decks);
    // "Playing", "Paused" or "Stopped".
    static QString StatusText(TStatus status);

    // The same title and state; the position is left out, it changes all the time.
    bool SameAs(const TNowPlaying& other) const;
};
