// Loudness analysis of a folder of titles by the background scan, beside ffmpeg's own R128 meter
// (`ffmpeg -af ebur128`) over the same files one after another, in the same run; and the window
// thread's share of a core while the scan runs. DUOMIX_LOUDNESS_FILES scales the set (default
// 1000 MP3 files of 4 s).
#include "core/base/Clock.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/musicdb/TLoudnessScan.h"
#include "support/AudioFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>

namespace {

int EnvOr(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

double ThreadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void BM_LoudnessScanAgainstFfmpeg(benchmark::State& state)
{
    const int count = EnvOr("DUOMIX_LOUDNESS_FILES", 1000);
    QTemporaryDir dir;
    const QString sample = MakeMusicFile(dir.path(), "sample.mp3", 4);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("title%1.mp3").arg(i, 5, 10, QChar('0')));
        QFile::copy(sample, path);
        files << path;
    }
    for (auto _ : state) {
        DMMusicDB db;
        for (const QString& path : files) {
            auto record = std::make_unique<TPlayerTitle>();
            record->FileName = path;
            db.AddTitle(record);
        }
        db.CommitNewTitles();
        TLoudnessScan scan(db);
        QElapsedTimer wall;
        wall.start();
        const double cpuBefore = ThreadCpuSeconds();
        scan.Start();
        // The window thread's part: an event loop that sleeps until a result arrives, as the
        // program's does (the timer only guards against a missed wake-up).
        QTimer guard;
        guard.start(100);
        while (!scan.Idle()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double scanSeconds = wall.elapsed() / 1000.0;
        const double windowShare = (ThreadCpuSeconds() - cpuBefore) / scanSeconds;

        wall.restart();
        for (const QString& path : files) {
            QProcess ffmpeg;
            ffmpeg.start("ffmpeg", {"-v", "error", "-nostats", "-i", path, "-af", "ebur128", "-f",
                                    "null", "-"});
            ffmpeg.waitForFinished(60000);
        }
        const double ffmpegSeconds = wall.elapsed() / 1000.0;
        state.counters["files"] = count;
        state.counters["scan_s"] = scanSeconds;
        state.counters["ffmpeg_s"] = ffmpegSeconds;
        state.counters["scan_vs_ffmpeg"] = scanSeconds / ffmpegSeconds;
        state.counters["window_thread_share"] = windowShare;
    }
}
BENCHMARK(BM_LoudnessScanAgainstFfmpeg)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
