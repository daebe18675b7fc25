/*
 * Derives a snapshot for the media-player interface from the two decks and the current playlist.
 * Of picks the deck on air, a playing deck before a paused one and deck 1 before deck 2. It then
 * fills in the status, the abilities and the title's details, while SameAs compares two snapshots
 * without the position.
 */
#include "TNowPlaying.h"

#include "core/decks/TDeckControl.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/TCurrentPlaylist.h"

#include <QFileInfo>

namespace {

// The row rule of "Nächster" and "Zurück": the row of the title on air, or, while a deck plays,
// the row of the title waiting in the idle deck.
bool CanStep(const TDeckControl& decks, const TCurrentPlaylist& list)
{
    // Unlike Of, this rule takes as on air the first deck that IsActive reports, deck 1 first.
    const TSinglePlayer& deck1 = decks.Deck(0);
    const TSinglePlayer& deck2 = decks.Deck(1);
    const TSinglePlayer* onAir = deck1.IsActive() ? &deck1 : deck2.IsActive() ? &deck2 : nullptr;
    if (!onAir) return false;
    if (list.TitleRow(onAir->Title()) > 0) return true;
    const TSinglePlayer& idle = deck1.IsActive() ? deck2 : deck1;
    // idle is the deck not taken as on air; its waiting title counts only while one of the decks
    // actually plays.
    return (deck1.IsPlaying() || deck2.IsPlaying()) && list.TitleRow(idle.Title()) > 0;
}

// "Play" with nothing on air starts the selected row (with or without the fader).
bool CanStart(const TCurrentPlaylist& list)
{
    const TPlayerTitle* selected = list.SelectedTitle();
    return selected && QFileInfo::exists(selected->FileName);
}

}  // namespace

TNowPlaying TNowPlaying::Of(const TDeckControl& decks, const TCurrentPlaylist& list)
{
    TNowPlaying now;
    const TSinglePlayer* onAir = nullptr;
    for (int i = 0; i < 2 && !onAir; ++i) {
        const TSinglePlayer& deck = decks.Deck(i);
        if (deck.IsPlaying()) onAir = &deck;
    }
    for (int i = 0; i < 2 && !onAir; ++i) {
        if (decks.Deck(i).IsPaused()) onAir = &decks.Deck(i);
    }
    // A running fade disables every command, whatever the decks hold.
    const bool free = !decks.IsFading();
    if (onAir) now.status = onAir->IsPlaying() ? TStatus::Playing : TStatus::Paused;
    now.canPlay = free && (onAir || CanStart(list));
    now.canPause = free && onAir;
    now.canGoNext = free && CanStep(decks, list);
    // Previous follows exactly the same rule as Next.
    now.canGoPrevious = now.canGoNext;
    const TPlayerTitle* title = onAir ? onAir->Title() : nullptr;
    // With no deck on air, or a deck without a title, hasTitle stays false and the text fields
    // stay empty; status may still be Playing or Paused.
    if (!title) return now;
    now.hasTitle = true;
    now.title = title->GetTitle();
    now.artist = title->GetInterpret();
    now.album = title->GetAlbum();
    now.fileName = title->FileName;
    // Length and Position are scaled by 1e6 into the microsecond fields, e.g. 215.5 becomes
    // 215500000.
    now.lengthUs = int64_t(double(title->Length) * 1e6);
    now.positionUs = int64_t(onAir->Position() * 1e6);
    return now;
}

QString TNowPlaying::StatusText(TStatus status)
{
    switch (status) {
        case TStatus::Playing:
            return QStringLiteral("Playing");
        case TStatus::Paused:
            return QStringLiteral("Paused");
        case TStatus::Stopped:
            break;
    }
    // Stopped, and any value outside the enum, reach this return.
    return QStringLiteral("Stopped");
}

bool TNowPlaying::SameAs(const TNowPlaying& other) const
{
    return status == other.status && hasTitle == other.hasTitle && title == other.title &&
           artist == other.artist && album == other.album && fileName == other.fileName &&
           lengthUs == other.lengthUs && canPlay == other.canPlay && canPause == other.canPause &&
           canGoNext == other.canGoNext && canGoPrevious == other.canGoPrevious;
}
