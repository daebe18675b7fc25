#include "TDesktopTransport.h"

#include "TTransportKeys.h"

#include "core/base/OperatorQuestions.h"

using TMediaKey = TTransportKeys::TMediaKey;
using TStatus = TNowPlaying::TStatus;

TNowPlaying TDesktopTransport::Now() const
{
    return TNowPlaying::Of(io_.decks, io_.list);
}

bool TDesktopTransport::Command(TCommand command)
{
    const QuietQuestions quiet(io_.questions);
    const TNowPlaying now = Now();
    const bool playing = now.status == TStatus::Playing;
    // The media key "Play" would cross-fade to the selected row while a deck plays, and "Pause"
    // would resume or start: PlayPause does what the desktop means by them.
    switch (command) {
        case TCommand::Play:
            return !playing && now.canPlay && io_.keys.MediaKey(int(TMediaKey::PlayPause));
        case TCommand::Pause:
            return playing && now.canPause && io_.keys.MediaKey(int(TMediaKey::PlayPause));
        case TCommand::PlayPause:
            return (playing ? now.canPause : now.canPlay) &&
                   io_.keys.MediaKey(int(TMediaKey::PlayPause));
        case TCommand::Stop:
            return now.status != TStatus::Stopped && io_.keys.MediaKey(int(TMediaKey::Stop));
        case TCommand::Next:
            return now.canGoNext && io_.keys.MediaKey(int(TMediaKey::Next));
        case TCommand::Previous:
            return now.canGoPrevious && io_.keys.MediaKey(int(TMediaKey::Previous));
    }
    return false;
}
