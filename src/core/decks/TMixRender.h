#pragma once

#include "core/base/Clock.h"
#include "core/settings/AppSettings.h"
#include "core/titles/TPlayerTitle.h"

#include <cstdint>
#include <functional>
#include <memory>

class DMMusicDB;
class OperatorQuestions;
class ProgressRunner;
class WaitIndicator;

// What a render did.
struct TMixRenderResult {
    enum class End { Done, NothingPlayable, WriteFailed, Cancelled };
    End end = End::Done;
    int started = 0;           // titles that went on air
    int64_t frames = 0;        // frames handed to the sink
    double renderSeconds = 0;  // wall-clock time of the run
};

// Plays titles in order through the twin-deck control on an offline device, as fast as the
// machine renders, and hands the mix to a sink: the cross-fades of a night heard before it.
// The decks run with the stored fade time, the deck DSP values and each title's own settings, as
// in the program; every title plays once (a title that starts leaves the list), and the last one
// plays out. Nothing is counted or stored. Leading and trailing silence is left out.
class TMixRender {
public:
    struct Services {
        OperatorQuestions& questions;
        WaitIndicator& wait;
        ProgressRunner& progress;
        DMMusicDB& db;
    };
    // Interleaved stereo frames at 44100 Hz; false stops the render.
    using Sink = std::function<bool(const float* frames, int count)>;

    // `settings` gives the fade time (in tenths), the deck DSP values and the presets.
    TMixRender(Services services, const TAppSettings& settings);
    ~TMixRender();
    TMixRender(const TMixRender&) = delete;
    TMixRender& operator=(const TMixRender&) = delete;

    // The time the titles take on air: their lengths less half a fade per transition.
    double ExpectedSeconds(const TTitleList& titles) const;
    TMixRenderResult Run(const TTitleList& titles, const Sink& sink);

    // Every rendered second of the mix, with the titles started so far; true cancels.
    std::function<bool(double seconds, int started)> OnProgress;

private:
    struct Rig;
    Services io_;
    TAppSettings settings_;
    ManualClock clock_;
};
