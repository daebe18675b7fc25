// The current playlist with 10,000 titles against the same titles copied into a plain vector:
// appending without and with the duplicate check, shuffling, and showing a favourite tab of
// 10,000 titles.
#include "SampleLibrary.h"

#include "core/base/Clock.h"
#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"
#include "core/playlist/TCurrentPlaylist.h"
#include "core/playlist/TSavedPlaylists.h"
#include "core/settings/AppSettings.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <random>

namespace {

constexpr int kTitles = 10000;

// Nobody to ask: distinct titles never raise the duplicate question.
class NoOperator final : public OperatorQuestions, public ProgressRunner, public WaitIndicator {
public:
    // Run does nothing with the work and returns false; ShowBox below answers every question with
    // kAnswerYes.
    bool Run(int, const QString&, ProgressJob, const Work&) override { return false; }
    void ShowWait(const QString&, const QString&, bool) override {}
    void WaitTick(int) override {}
    void CloseWait() override {}
    bool WaitCancelled() const override { return false; }
    void ResetWaitCancel() override {}
    void SetStatusMaximum(int) override {}
    void SetStatusPosition(int) override {}

protected:
    MessageAnswer ShowBox(const MessageRequest&) override { return {kAnswerYes, false}; }
};

// 10,000 sample titles committed to a database in a temporary folder, plus one playlist that holds
// all of them in database order; titles keeps the same order for the append benchmarks.
struct Library {
    QTemporaryDir dir;
    DMMusicDB db;
    TTitleList titles;
    DMPlayList* playlist = nullptr;
    Library()
    {
        db.PlaylistPath = dir.filePath("DM_PL.dmp");
        for (int i = 0; i < kTitles; ++i) {
            auto record = SampleTitle(i);
            db.AddTitle(record);
        }
        db.CommitNewTitles();
        auto big = db.NewPlaylist(QStringLiteral("Abend\\Lang"));
        for (int i = 0; i < db.Count(); ++i) {
            titles.push_back(db.TitleAt(i));
            big->AddTitle(db.TitleAt(i), false);
        }
        // KeepPlaylist takes the new playlist and returns a pointer to it, which ShowFavoriteTab
        // later looks up among the tabs.
        playlist = db.KeepPlaylist(std::move(big));
    }
};

// Built on the first call and then shared by every benchmark in this file.
Library& Sample()
{
    static Library library;
    return library;
}

// The library is built before the first measurement, not inside it.
struct ListRig {
    // The constructor calls Sample(), so the 10,000-title build happens when the rig is made,
    // before any timed loop starts.
    ListRig() { Sample(); }
    NoOperator io;
    SteadyClock clock;
    // The one NoOperator serves in all three interface roles the list takes.
    TCurrentPlaylist list{{io, io, io, clock}};
};

void AppendWithoutCheck(benchmark::State& state)
{
    ListRig rig;
    for (auto _ : state) {
        // Every round calls ShowPlaylist with an empty list before appending the 10,000 titles
        // again.
        rig.list.ShowPlaylist({});
        rig.list.AppendTitles(Sample().titles, false, false);
    }
    state.counters["rows"] = rig.list.DataRowCount();
}
BENCHMARK(AppendWithoutCheck)->Unit(benchmark::kMillisecond);

void AppendWithDuplicateCheck(benchmark::State& state)
{
    ListRig rig;
    // Both CheckEntries and the second AppendTitles argument turn the check on; the titles are
    // distinct, so the check finds nothing to ask about and only its cost is measured.
    rig.list.CheckEntries = true;
    for (auto _ : state) {
        rig.list.ShowPlaylist({});
        rig.list.AppendTitles(Sample().titles, true, false);
    }
    state.counters["rows"] = rig.list.DataRowCount();
}
BENCHMARK(AppendWithDuplicateCheck)->Unit(benchmark::kMillisecond);

void Shuffle(benchmark::State& state)
{
    ListRig rig;
    // The list is filled once outside the loop; each round shuffles the order the previous round
    // left.
    rig.list.AppendTitles(Sample().titles, false, false);
    for (auto _ : state) rig.list.Shuffle();
    state.counters["rows"] = rig.list.DataRowCount();
}
BENCHMARK(Shuffle)->Unit(benchmark::kMillisecond);

void ShowFavoriteTab(benchmark::State& state)
{
    ListRig rig;
    TAppSettings settings = TAppSettings::Defaults();
    TSavedPlaylists saved({Sample().db, rig.list, rig.io, settings});
    saved.Build();
    saved.AddFavorite(*Sample().playlist, false, false);
    const int big = saved.Tabs().IndexOf(Sample().playlist);
    for (auto _ : state) {
        // Selecting tab 0 first makes each round show the big tab again rather than reselect the
        // tab already shown.
        saved.SelectTab(0);
        saved.SelectTab(big);
    }
    state.counters["rows"] = rig.list.DataRowCount();
}
BENCHMARK(ShowFavoriteTab)->Unit(benchmark::kMillisecond);

// The baselines: the same titles copied into, and shuffled in, a plain vector.
void RawCopyToVector(benchmark::State& state)
{
    // Builds the library before the loop so the build is not timed.
    Sample();
    std::vector<TTitleRef> rows;
    for (auto _ : state) {
        // clear keeps the vector's capacity, so after the first round push_back no longer
        // reallocates.
        rows.clear();
        for (const TTitleRef& title : Sample().titles) rows.push_back(title);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(RawCopyToVector)->Unit(benchmark::kMillisecond);

void RawShuffleVector(benchmark::State& state)
{
    std::vector<TTitleRef> rows(Sample().titles.begin(), Sample().titles.end());
    // Fixed seed 1 gives the same sequence of shuffles on every run.
    std::mt19937 random(1);
    for (auto _ : state) {
        std::shuffle(rows.begin(), rows.end(), random);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(RawShuffleVector)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
