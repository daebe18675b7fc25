// Parsing and writing a settings-style INI file of 100,000 sections, against the raw cost of
// decoding the same bytes.
#include "core/base/IniDocument.h"

#include <benchmark/benchmark.h>

namespace {

// Each section takes three CRLF-ended lines, and `i % 977` makes the folder names repeat while the
// file names stay unique. For example, i = 1000 yields "[/musik/Interpret 23/Titel 1000.mp3]", the
// same folder as i = 23.
QByteArray MakeFile(int sections)
{
    QByteArray out;
    for (int i = 0; i < sections; ++i) {
        out += "[/musik/Interpret " + QByteArray::number(i % 977) + "/Titel " +
               QByteArray::number(i) + ".mp3]\r\n";
        out += "TAG=1 | Interpret | Titel " + QByteArray::number(i) +
               " | Rock | 1999 | Album | 0 | 0\r\n";
        out += "DATA=215.500000 | 3 | 12 | 45000.250000 | 0\r\n";
    }
    return out;
}

const QByteArray& File()
{
    // A function-local static, so the 100,000 sections are generated once on the first call and
    // every later call returns the same bytes.
    static const QByteArray bytes = MakeFile(100000);
    return bytes;
}

void RawDecode(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(QString::fromUtf8(File()));
    // Setting bytes processed makes the library report throughput, so the raw decode and the full
    // parse can be compared in bytes per second over the same input.
    state.SetBytesProcessed(int64_t(state.iterations()) * File().size());
}
BENCHMARK(RawDecode)->Unit(benchmark::kMillisecond);

void ParseDocument(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(IniDocument::FromBytes(File()));
    state.SetBytesProcessed(int64_t(state.iterations()) * File().size());
}
BENCHMARK(ParseDocument)->Unit(benchmark::kMillisecond);

void LookupEverySection(benchmark::State& state)
{
    // The parse and the section list are built before the loop, so only the per-section lookups
    // are timed.
    const IniDocument doc = IniDocument::FromBytes(File());
    const QStringList sections = doc.Sections();
    for (auto _ : state) {
        for (const QString& s : sections) benchmark::DoNotOptimize(doc.Value(s, u"data"));
    }
}
BENCHMARK(LookupEverySection)->Unit(benchmark::kMillisecond);

void WriteBack(benchmark::State& state)
{
    IniDocument doc = IniDocument::FromBytes(File());
    // The document is never changed between passes, so every iteration serializes the same
    // content.
    for (auto _ : state) benchmark::DoNotOptimize(doc.ToBytes());
}
BENCHMARK(WriteBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
