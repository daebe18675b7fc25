#include "TMixRender.h"

#include "TDeckControl.h"
#include "TDspControls.h"

#include "core/audio/AudioEngine.h"
#include "core/audio/AudioStream.h"
#include "core/audio/OfflineDevice.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/TCurrentPlaylist.h"
#include "core/playlist/THistory.h"
#include "core/playlist/TPlaylistNavigator.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// The player volume of a render: full, the room's level is no part of a file.
constexpr int kRenderVolume = 100;
constexpr int kChunkMs = 100;

}  // namespace

// The decks and their list, as the core wires them, on an offline device.
struct TMixRender::Rig {
    AudioEngine engine;
    TSinglePlayer deck1;
    TSinglePlayer deck2;
    TPlayerPoller poller;
    TCurrentPlaylist list;
    TPlaylistNavigator navigator{list};
    THistory history;
    TDeckControl decks;
    TDspControls dsp;

    Rig(TMixRender& r, ManualClock& clock, SYSTEM_IMAGE& system)
        : engine(AudioEngine::Mode::Offline, &clock),
          deck1({engine, clock, system}, -1),
          deck2({engine, clock, system}, -1),
          poller(clock),
          list({r.io_.questions, r.io_.wait, r.io_.progress, clock}),
          decks({deck1, deck2, navigator, history, r.io_.questions, engine, clock, system, poller},
                {kRenderVolume, r.settings_.Controls.FadeTime}),
          dsp({deck1, deck2, r.io_.questions, r.io_.db})
    {
    }
};

TMixRender::TMixRender(Services services, const TAppSettings& settings)
    : io_(services), settings_(settings)
{
    // Plays are not counted and the played titles leave only this run's list.
    settings_.Ini.System.SaveStatistics = false;
    settings_.Ini.System.RemovePlayedTitlesFromPlaylist = true;
    settings_.Ini.System.SoundDevice = -1;
}

TMixRender::~TMixRender() = default;

double TMixRender::ExpectedSeconds(const TTitleList& titles) const
{
    double seconds = 0;
    int count = 0;
    for (const TTitleRef& title : titles) {
        if (!title) continue;
        seconds += title->Length;
        ++count;
    }
    return std::max(0.0, seconds - std::max(0, count - 1) * settings_.Controls.FadeTime * 0.05);
}

TMixRenderResult TMixRender::Run(const TTitleList& titles, const Sink& sink)
{
    QElapsedTimer wall;
    wall.start();
    TMixRenderResult result;
    SYSTEM_IMAGE& system = settings_.Ini.System;
    Rig rig(*this, clock_, system);
    rig.engine.Init(-1);
    OfflineDevice* device = rig.engine.Offline(-1);
    rig.poller.Add(&rig.deck1);
    rig.poller.Add(&rig.deck2);
    rig.dsp.DspApplying = true;
    rig.dsp.SetAll(settings_.Controls.Dsp);
    rig.dsp.DspApplying = false;
    rig.dsp.LoadPresets(settings_.Controls.DspPresets);
    for (TSinglePlayer* deck : {&rig.deck1, &rig.deck2}) {
        QObject::connect(deck, &TSinglePlayer::BeforePlay, &rig.decks,
                         [&rig, deck] { rig.dsp.BeforePlay(*deck, rig.decks.Volume()); });
    }
    rig.navigator.SetRemovePlayedTitles(system.RemovePlayedTitlesFromPlaylist);
    // The title that leaves the list empty is the last: it plays out instead of fading at its
    // fade point, where the program would fade to the next one.
    QObject::connect(&rig.decks, &TDeckControl::TitleStarted, [&result, &rig](TPlayerTitle* title) {
        ++result.started;
        if (rig.list.DataRowCount() > 0) return;
        for (TSinglePlayer* deck : {&rig.deck1, &rig.deck2}) {
            if (deck->Title() == title && deck->IsPlaying() && !deck->FadePointReached())
                deck->SetAutoFade(false);
        }
    });
    rig.list.SetCheckEntries(false);
    rig.list.AppendTitles(titles, false, false);

    // Silence before the first sound is dropped; silence between sounds is written when the
    // next sound comes, so the file ends with the last sounding frame.
    bool heard = false;
    bool writeFailed = false;
    int64_t silence = 0;
    std::vector<float> zeros(size_t(OfflineDevice::kBlockFrames) * 2, 0.0f);
    const auto writeSilence = [&] {
        while (silence > 0 && !writeFailed) {
            const int n = int(std::min<int64_t>(silence, OfflineDevice::kBlockFrames));
            writeFailed = !sink(zeros.data(), n);
            result.frames += writeFailed ? 0 : n;
            silence -= n;
        }
    };
    bool soundInChunk = false;
    device->OnMixed = [&](const float* block, int frames, int sounding) {
        if (writeFailed) return;
        if (sounding > 0) {
            soundInChunk = true;
            if (heard) writeSilence();
            heard = true;
            silence = 0;
            if (!sink(block, sounding)) {
                writeFailed = true;
                return;
            }
            result.frames += sounding;
        }
        if (heard) silence += frames - sounding;
    };
    // The programme keeps its own time on the poller, as in the program.
    device->OnBlock = [&rig] { rig.poller.Tick(); };

    rig.list.SetCurrentRow(1);
    rig.decks.PlayButton();
    // A bound for a list whose titles never end: twice their length at normal speed, and a minute.
    double limit = 60;
    for (const TTitleRef& title : titles)
        if (title) limit += 2.0 * title->Length;
    int64_t renderedMs = 0;
    int64_t reportedSecond = -1;
    const auto onAir = [&rig] {
        return rig.deck1.IsPlaying() || rig.deck2.IsPlaying() || rig.decks.IsFading();
    };
    while (!writeFailed) {
        soundInChunk = false;
        device->Render(kChunkMs);
        renderedMs += kChunkMs;
        if (!onAir() && !soundInChunk && (result.started > 0 || renderedMs >= 1000)) break;
        if (renderedMs > limit * 1000) break;
        const int64_t second = result.frames / AudioStream::kRate;
        if (second != reportedSecond && OnProgress) {
            reportedSecond = second;
            if (OnProgress(double(result.frames) / AudioStream::kRate, result.started)) {
                result.end = TMixRenderResult::End::Cancelled;
                break;
            }
        }
    }
    device->OnMixed = nullptr;
    device->OnBlock = nullptr;
    rig.decks.SetShuttingDown();
    rig.deck1.Stop(false);
    rig.deck2.Stop(false);
    if (writeFailed)
        result.end = TMixRenderResult::End::WriteFailed;
    else if (result.started == 0)
        result.end = TMixRenderResult::End::NothingPlayable;
    result.renderSeconds = double(wall.elapsed()) / 1000.0;
    return result;
}
