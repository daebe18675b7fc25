// The folder import of 10,000 tagged files in mixed formats into an empty database (scan, tags on
// every core, commit, full save), beside bare TagLib reading the same files' tags and lengths on
// one thread in the same run. Reports files per second and the import's ratio to bare TagLib;
// bare TagLib and the program's tag read alone, on one thread and on every core, show where
// the ratio comes from.
#include "core/base/Clock.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/musicdb/TFolderImport.h"
#include "core/settings/TIniImage.h"
#include "core/titles/TPlayerTitle.h"
#include "core/titles/TitleTagReader.h"
#include "support/AudioFixtures.h"
#include "support/FakeOperator.h"

#include <benchmark/benchmark.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kFiles = 10000;

struct Library {
    QTemporaryDir dir;
    QString music = dir.filePath("musik");
    QStringList paths = MakeTaggedLibrary(music, kFiles);
};

const Library& Files()
{
    static const Library library;
    if (library.paths.size() != kFiles) throw std::runtime_error("ffmpeg could not make the files");
    return library;
}

double bareFilesPerSecond = 0;

class Silent final : public ProgressRunner {
public:
    bool Run(int, const QString&, ProgressJob job, const Work& work) override
    {
        struct Reporter final : ProgressReporter {
            using ProgressReporter::ProgressReporter;
            void Update(int, const QString&, const QString&) override {}
            void SetMaximum(int) override {}
        } reporter(job);
        work(reporter);
        return false;
    }
};

class NoPump final : public MessagePump {
public:
    void ProcessPending() override {}
    void Beep() override {}
};

using Wall = std::chrono::steady_clock;

double Seconds(Wall::time_point since)
{
    return std::chrono::duration<double>(Wall::now() - since).count();
}

int Cores()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void ReportRate(benchmark::State& state, double rate)
{
    state.counters["files/s"] = rate;
    state.counters["ratio_vs_taglib"] = bareFilesPerSecond > 0 ? rate / bareFilesPerSecond : 0;
}

// Runs read(path) for every file, each of the threads a share of the files; files per second.
template <typename Read>
double ReadAll(benchmark::State& state, int threads, const Read& read)
{
    const Library& library = Files();
    double total = 0;
    for (auto _ : state) {
        const auto start = Wall::now();
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                for (int i = t; i < kFiles; i += threads) read(library.paths[i]);
            });
        }
        for (std::thread& worker : workers) worker.join();
        const double seconds = Seconds(start);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    const double rate = double(state.iterations() * kFiles) / total;
    ReportRate(state, rate);
    return rate;
}

// What a player without a database reads: the tag's fields and the length.
void BareTagLibRead(const QString& path)
{
    const TagLib::FileRef file(QFile::encodeName(path).constData(), true,
                               TagLib::AudioProperties::Average);
    if (file.isNull() || !file.tag()) return;
    const TagLib::Tag* tag = file.tag();
    int64_t characters = tag->title().size() + tag->artist().size() + tag->album().size() +
                         tag->genre().size() + tag->comment().size() + tag->year() + tag->track();
    if (file.audioProperties()) characters += file.audioProperties()->lengthInMilliseconds();
    benchmark::DoNotOptimize(characters);
}

// The program's tag read of one title: the property map, comments, disc number.
void ProgramRead(const QString& path)
{
    TPlayerTitle title;
    benchmark::DoNotOptimize(ReadTitleTags(title, path));
}

void BM_BareTagLibOneThread(benchmark::State& state)
{
    bareFilesPerSecond = 0;
    bareFilesPerSecond = ReadAll(state, 1, BareTagLibRead);
    ReportRate(state, bareFilesPerSecond);
}

// Bare TagLib on every core: what threads alone give on this machine.
void BM_BareTagLibAllCores(benchmark::State& state)
{
    ReadAll(state, Cores(), BareTagLibRead);
}

// Where the import's time per file goes before threads share it.
void BM_ReadTitleTagsOneThread(benchmark::State& state)
{
    ReadAll(state, 1, ProgramRead);
}

void BM_ReadTitleTagsAllCores(benchmark::State& state)
{
    ReadAll(state, Cores(), ProgramRead);
}

void BM_ImportIntoEmptyDatabase(benchmark::State& state)
{
    const Library& library = Files();
    ScriptedQuestions questions;
    Silent progress;
    RecordingWait wait;
    NoPump pump;
    SteadyClock clock;
    int imported = 0;
    double total = 0;
    for (auto _ : state) {
        QTemporaryDir data;
        auto db =
            std::make_unique<DMMusicDB>(TMusicDBServices{&questions, &progress, &pump, &clock});
        db->DatabasePath = data.filePath("DM_DB.dmd");
        db->PlaylistPath = data.filePath("DM_PL.dmp");
        INI_IMAGE ini;
        TFolderImport import({*db, questions, progress, wait, pump, clock}, ini);
        TImportChoice choice;
        choice.folder = library.music;
        choice.addToOld = false;
        const auto start = Wall::now();
        import.Run(choice);
        const double seconds = Seconds(start);
        total += seconds;
        state.SetIterationTime(seconds);
        imported = import.Imported();
        db.reset();
    }
    if (imported != kFiles) state.SkipWithError("not every file was imported");
    ReportRate(state, double(state.iterations() * kFiles) / total);
    state.counters["import_s"] = total / double(state.iterations());
    state.counters["cores"] = double(Cores());
}

}  // namespace

BENCHMARK(BM_BareTagLibOneThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_BareTagLibAllCores)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReadTitleTagsOneThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReadTitleTagsAllCores)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ImportIntoEmptyDatabase)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Files();  // generated before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
