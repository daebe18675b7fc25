#include "TNowPlaying.h"

#include "core/decks/TDeckControl.h"
#include "core/player/TSinglePlayer.h"

TNowPlaying TNowPlaying::Of(const TDeckControl& decks)
{
    TNowPlaying now;
    const TSinglePlayer* onAir = nullptr;
    for (int i = 0; i < 2 && !onAir; ++i) {
        const TSinglePlayer& deck = decks.Deck(i);
        if (deck.IsActive()) onAir = &deck;
    }
    if (!onAir) return now;
    now.status = onAir->IsPlaying() ? TStatus::Playing : TStatus::Paused;
    const TPlayerTitle* title = onAir->Title();
    if (!title) return now;
    now.hasTitle = true;
    now.title = title->GetTitle();
    now.artist = title->GetInterpret();
    now.album = title->GetAlbum();
    now.fileName = title->FileName;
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
    return QStringLiteral("Stopped");
}

bool TNowPlaying::SameAs(const TNowPlaying& other) const
{
    return status == other.status && hasTitle == other.hasTitle && title == other.title &&
           artist == other.artist && album == other.album && fileName == other.fileName &&
           lengthUs == other.lengthUs;
}
