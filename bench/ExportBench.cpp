// The export copy against `cp -r` of the same files, measured in the same run.
// DUOMIX_EXPORT_FILES and DUOMIX_EXPORT_KIB scale the set (default 2000 files of 500 KiB).
#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"
#include "core/export/TExportJob.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// An unset variable gives the fallback; a value that is not a number gives 0 from atoi.
int EnvOr(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

class NoQuestions final : public OperatorQuestions {
protected:
    MessageAnswer ShowBox(const MessageRequest&) override { return {kAnswerYes, false}; }
};

// Counts how often the dialog's figures would change within each 100 ms of the run.
class TimingReporter final : public ProgressReporter {
public:
    // The timer starts at construction, so the first gap runs from then until the first update.
    TimingReporter() : ProgressReporter(ProgressJob::ExportFiles) { clock.start(); }
    QElapsedTimer clock;
    qint64 updates = 0;
    qint64 longestGapMs = 0;
    qint64 last = 0;
    // Each Update measures the time since the previous one; longestGapMs ends as the longest
    // stretch in which the figures stood still.
    void Update(int, const QString&, const QString&) override
    {
        const qint64 now = clock.elapsed();
        longestGapMs = std::max(longestGapMs, now - last);
        last = now;
        ++updates;
    }
    void SetMaximum(int) override {}
};

void BM_ExportAgainstCp(benchmark::State& state)
{
    const int files = EnvOr("DUOMIX_EXPORT_FILES", 2000);
    const int kib = EnvOr("DUOMIX_EXPORT_KIB", 500);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source/"));
    QDir().mkpath(source);
    QStringList list;
    // With the defaults: 2000 files of 500 × 1024 = 512,000 bytes each, about 977 MB in all,
    // matching the MB counter's 2000 × 500 / 1024 = 976.6.
    const QByteArray bytes(kib * 1024, 'x');
    for (int i = 0; i < files; ++i) {
        // Names run from title00000.mp3 to title01999.mp3, the number padded with zeros to five
        // digits.
        const QString path = source + QStringLiteral("title%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        list << path;
    }
    NoQuestions questions;
    TExportFileSystem fileSystem;
    double exportSeconds = 0, cpSeconds = 0;
    qint64 longestGap = 0, updates = 0;
    int round = 0;
    for (auto _ : state) {
        // Each round copies to new round-numbered targets, which are removed at the end of the
        // round so the next round starts without them.
        const QString cpTarget = dir.filePath(QStringLiteral("cp%1").arg(round));
        QElapsedTimer timer;
        timer.start();
        // cp runs as a separate process, so starting that process is included in cpSeconds.
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), source, cpTarget});
        cpSeconds += timer.nsecsElapsed() / 1e9;

        const QString exportTarget = dir.filePath(QStringLiteral("export%1/").arg(round));
        QDir().mkpath(exportTarget);
        // Each round hands CopyFiles its own copy of the path list, leaving list the same for
        // later rounds whatever CopyFiles does with its argument.
        QStringList copy = list;
        TimingReporter progress;
        TExportJob job(questions, fileSystem);
        timer.restart();
        job.CopyFiles(copy, exportTarget, progress);
        exportSeconds += timer.nsecsElapsed() / 1e9;
        longestGap = std::max(longestGap, progress.longestGapMs);
        updates += progress.updates;

        QDir(cpTarget).removeRecursively();
        QDir(exportTarget).removeRecursively();
        ++round;
    }
    state.counters["files"] = files;
    state.counters["MB"] = double(files) * kib / 1024.0;
    // Averages over round, three with Iterations(3); an export_per_cp above 1 means the export
    // took longer than cp.
    state.counters["export_s"] = exportSeconds / round;
    state.counters["cp_s"] = cpSeconds / round;
    state.counters["export_per_cp"] = exportSeconds / cpSeconds;
    state.counters["longest_progress_gap_ms"] = double(longestGap);
    state.counters["updates_per_s"] = updates / exportSeconds;
}
BENCHMARK(BM_ExportAgainstCp)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
