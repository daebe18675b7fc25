#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class Clock;
class TDeckControl;

// The keys that drive the decks from anywhere in the window: the Pause key, Ctrl+F11 and the
// media keys of a multimedia keyboard (also what the desktop's media-player interface sends).
class TTransportKeys {
public:
    // The media-key commands by their numbers; other numbers are ignored.
    enum class TMediaKey : int {
        Mute = 8,
        Next = 11,
        Previous = 12,
        Stop = 13,
        PlayPause = 14,
        Play = 46,
        Pause = 47,
    };
    // The least time between two accepted media keys.
    static constexpr int64_t kMediaKeyGapMs = 500;

    TTransportKeys(TDeckControl& decks, const Clock& clock) : decks_(decks), clock_(clock) {}

    // Toggles the pause of the active deck (deck 1 when it plays or is paused, else deck 2);
    // the meters and the spectrum are cleared in every case.
    void PauseKey();
    // Ctrl+F11: pause what plays; otherwise resume the paused deck or start from the playlist.
    void PlayPauseKey();
    // A media key; false when it was ignored (a cross-fade runs, too soon after the last one,
    // or an unknown command).
    bool MediaKey(int command);

    // Resets the decks' meters and clears the spectrum.
    std::function<void()> OnClearDisplays;

private:
    void ResumeOrStart();
    void PausePlayingDeck();

    TDeckControl& decks_;
    const Clock& clock_;
    std::optional<int64_t> lastMediaKey_;
};
