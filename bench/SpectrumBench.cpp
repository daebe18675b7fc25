// The spectrum against the raw libraries in the same run: one frame of 1000 x 300 pixels drawn
// by the spectrum view against plain QPainter fills of the same rectangles into an image, and the
// stream's FFT against a bare FFTW transform of 1024 points. Then the share of one core the
// window thread takes while both decks play (a cross-fade) with the spectrum shown: the deck
// polls, the FFT, drawing and painting on the offscreen platform, in real time on the null
// device.
#include "core/audio/AudioEngine.h"
#include "core/audio/LevelCapture.h"
#include "core/base/Clock.h"
#include "core/decks/TDeckControl.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/THistory.h"
#include "core/playlist/TPlaylistNavigator.h"
#include "core/settings/TIniImage.h"
#include "core/views/TSpectrumFeed.h"
#include "support/AudioFixtures.h"
#include "support/FakeOperator.h"
#include "ui/widgets/TSpectrumVis.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1000, kHeight = 300;

// Magnitudes like music: loud low bins falling towards the top, with some noise.
std::vector<std::vector<float>> Frames(int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(0.5f, 1.5f);
    std::vector<std::vector<float>> frames(size_t(count), std::vector<float>(512));
    for (auto& frame : frames)
        for (size_t k = 0; k < frame.size(); ++k)
            frame[k] = 0.6f / float(1 + k / 8) * noise(random);
    return frames;
}

void SpectrumFrame(benchmark::State& state)
{
    TSpectrumVis vis;
    vis.resize(kWidth, kHeight);
    const auto frames = Frames(64);
    size_t i = 0;
    for (auto _ : state) {
        vis.DrawFrame(frames[i++ % frames.size()]);
        benchmark::DoNotOptimize(vis.BackBuffer().constBits());
    }
}
BENCHMARK(SpectrumFrame)->Unit(benchmark::kMicrosecond);

// The same picture with QPainter alone: background, 256 cap lines and 256 bars of the same sizes.
void RawQPainterFrame(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const auto frames = Frames(64);
    TSpectrumBars bars;  // only to get the same heights as the view draws
    size_t i = 0;
    for (auto _ : state) {
        bars.Advance(frames[i++ % frames.size()], kHeight);
        image.fill(QColor(0x22, 0x22, 0x22));
        QPainter p(&image);
        for (int b = 0; b < TSpectrumBars::VisibleBars(kWidth); ++b) {
            const TSpectrumBars::TBarPlace at = bars.Place(b, kWidth, kHeight);
            p.fillRect(at.left, at.capY, at.width, 1, QColor(0, 255, 0));
            p.fillRect(at.left, at.top, at.width, at.baseline - at.top, QColor(0xFE, 0xE1, 0x7A));
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(RawQPainterFrame)->Unit(benchmark::kMicrosecond);

void StreamFft(benchmark::State& state)
{
    LevelCapture capture;
    std::vector<float> block(2 * 1024);
    for (size_t i = 0; i < block.size(); ++i) block[i] = float(std::sin(double(i) * 0.07));
    capture.Capture(block.data(), 1024);
    for (auto _ : state) benchmark::DoNotOptimize(capture.Fft());
}
BENCHMARK(StreamFft)->Unit(benchmark::kMicrosecond);

void RawFftw(benchmark::State& state)
{
    float* in = fftwf_alloc_real(1024);
    fftwf_complex* out = fftwf_alloc_complex(513);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(1024, in, out, FFTW_ESTIMATE);
    for (int i = 0; i < 1024; ++i) in[i] = float(std::sin(i * 0.07));
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out[5][0]);
    }
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}
BENCHMARK(RawFftw)->Unit(benchmark::kMicrosecond);

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Both decks play for `seconds` of a cross-fade, the spectrum shown and fed by every poll; the
// window thread's CPU time over the wall time is its share of one core.
void WindowThreadShare(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = MakeMusicFile(dir.path(), QStringLiteral("music.mp3"), 30);
    SteadyClock clock;
    SYSTEM_IMAGE system;
    AudioEngine engine(AudioEngine::Mode::Null);
    engine.Init(-1);
    ScriptedQuestions questions;
    DirectProgressRunner progress;
    RecordingWait wait;
    TCurrentPlaylist list{{questions, wait, progress, clock}};
    TPlaylistNavigator navigator{list};
    THistory history;
    TPlayerTitle first, second;
    first.FileName = second.FileName = file;
    list.AppendTitles({TTitleRef(&first), TTitleRef(&second)}, false, false);
    TSinglePlayer deck1({engine, clock, system}, -1), deck2({engine, clock, system}, -1);
    TPlayerPoller poller{clock};
    poller.Add(&deck1);
    poller.Add(&deck2);
    TDeckControl decks({deck1, deck2, navigator, history, questions, engine, clock, system},
                       {80, 200});  // a 20 s fade: both decks play throughout
    TSpectrumFeed feed(decks);
    TSpectrumVis vis;
    vis.resize(kWidth, kHeight);
    vis.show();
    int frames = 0;
    feed.OnDrawFrame = [&](std::span<const float> magnitudes) {
        vis.DrawFrame(magnitudes);
        ++frames;
    };
    feed.Visible = true;
    const double seconds = 8;
    for (auto _ : state) {
        list.CurrentRow = 1;
        decks.PlayButton();
        decks.FadeToNext();
        poller.Start();
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = ThreadCpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = ThreadCpuSeconds() - cpu0;
        state.counters["window_thread_share_pct"] = 100.0 * cpu / (double(wall.elapsed()) * 1e-3);
        state.counters["both_decks_played"] = deck1.IsPlaying() && deck2.IsPlaying();
        state.counters["frames_per_s"] = frames / seconds;
        poller.Stop();
        deck1.Stop(false);
        deck2.Stop(false);
    }
}
BENCHMARK(WindowThreadShare)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Prints our runs against the raw ones after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto ratio = [this](const char* ours, const char* raw) {
            if (times_.count(ours) && times_.count(raw) && times_[raw] > 0)
                std::printf("%-16s / %-16s = %.2f\n", ours, raw, times_[ours] / times_[raw]);
        };
        ratio("SpectrumFrame", "RawQPainterFrame");
        ratio("StreamFft", "RawFftw");
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
