// The database view over 100,000 titles against plain loops over the same records: filling
// the grid against copying the fields, a two-word search over five columns against a plain
// QString::contains loop, sorting by artist against a plain std::sort with QString::compare.
#include "SampleLibrary.h"

#include "core/base/Clock.h"
#include "core/views/TDataSearch.h"
#include "core/views/TDataViewModel.h"

#include <benchmark/benchmark.h>

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kTitles = 100000;

// records owns the 100,000 titles; list refers to the same objects in the same order, so index i
// in either means the same title.
struct Library {
    std::vector<std::unique_ptr<TPlayerTitle>> records;
    TTitleList list;
    Library()
    {
        static const QStringList words = {"Blue", "Rose", "Night", "Zebra", "Élan",
                                          "Anna", "moon", "Storm", "echo",  "Juni"};
        for (int i = 0; i < kTitles; ++i) {
            records.push_back(SampleTitle(i));
            // Artists in no particular order, so the sort has work to do.
            const uint32_t h = uint32_t(i) * 2654435761u;
            records.back()->Interpret = words[int(h % 10)] + QLatin1Char(' ') +
                                        words[int((h >> 8) % 10)] +
                                        QString::number((h >> 16) % 500);
            list.push_back(records.back().get());
        }
    }
};

const Library& Sample()
{
    static const Library library;
    return library;
}

// One shared clock for every view and search in this file.
const SteadyClock& TheClock()
{
    static const SteadyClock clock;
    return clock;
}

void FillGrid(benchmark::State& state)
{
    TDataViewModel view(TheClock());
    // Each round shows the full 100,000-title list again; rows reports what the last round left
    // visible.
    for (auto _ : state) view.ShowTitles(Sample().list);
    state.counters["rows"] = view.VisibleCount();
}
BENCHMARK(FillGrid)->Unit(benchmark::kMillisecond);

void RawCopyFields(benchmark::State& state)
{
    // Holds the nine text fields and the length copied below, the plain counterpart of filling the
    // grid.
    struct Plain {
        QString a, b, c, d, e, f, g, h, i;
        double length;
    };
    std::vector<Plain> rows;
    for (auto _ : state) {
        rows.clear();
        // Reserving every round means the copy loop never reallocates while it runs.
        rows.reserve(Sample().list.size());
        for (const TTitleRef& ref : Sample().list) {
            const TPlayerTitle* t = ref.Get();
            rows.push_back({t->FileName, t->Track, t->Interpret, t->Title, t->Genre, t->Album,
                            t->Year, t->Comment, t->DiscNumber, t->Length});
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(RawCopyFields)->Unit(benchmark::kMillisecond);

// Titles whose five searchable fields contain either word, letter case ignored, by plain
// QString::contains: what the search must find.
int PlainHits(const QString& w1, const QString& w2)
{
    int hits = 0;
    for (const TTitleRef& ref : Sample().list) {
        const TPlayerTitle* t = ref.Get();
        // lastIndexOf gives -1 when there is no '/', so +1 starts at 0 and the whole file name is
        // searched.
        const QStringView name = QStringView(t->FileName).mid(t->FileName.lastIndexOf('/') + 1);
        bool hit = false;
        // Short-circuiting stops at the first match, so a title counts once however many of its
        // fields or words match.
        for (const QString* w : {&w1, &w2}) {
            hit = hit || t->Interpret.contains(*w, Qt::CaseInsensitive) ||
                  t->Title.contains(*w, Qt::CaseInsensitive) ||
                  t->Album.contains(*w, Qt::CaseInsensitive) ||
                  name.contains(*w, Qt::CaseInsensitive) ||
                  t->Comment.contains(*w, Qt::CaseInsensitive);
        }
        // The bool adds 0 or 1 to the count.
        hits += hit;
    }
    return hits;
}

void SearchTwoWordsFiveColumns(benchmark::State& state)
{
    TDataViewModel view(TheClock());
    view.ShowTitles(Sample().list);
    TDataSearch search(view, TheClock());
    search.EnhFilter = true;
    // Five bits set, one per searched column.
    search.FilterColumns = 0b11111;
    // The expected counts are computed before the loop so the plain search is not timed;
    // expected[flip] picks the count for the text applied in that round.
    const int expected[2] = {PlainHits("zebra", "4711"), PlainHits("storm", "remastered")};
    bool flip = false;
    for (auto _ : state) {
        // Two different texts so no run sees the previous answer.
        search.Apply(flip ? QStringLiteral("storm remastered") : QStringLiteral("zebra 4711"));
        // A round whose visible count differs from the plain count marks the whole benchmark as
        // failed.
        if (view.VisibleCount() != expected[flip]) state.SkipWithError("hits differ");
        flip = !flip;
    }
    state.counters["hits"] = view.VisibleCount();
    // Letters beyond ASCII in either case find what the plain comparison finds.
    search.Apply(QStringLiteral("\u00e9LAN REMASTERED"));
    // The search text has lower-case é and upper-case LAN while the plain word is "Élan", so a
    // match requires case folding of letters beyond ASCII as well.
    if (view.VisibleCount() != PlainHits("\u00c9lan", "remastered"))
        state.SkipWithError("hits differ beyond ASCII");
}
BENCHMARK(SearchTwoWordsFiveColumns)->Unit(benchmark::kMillisecond);

void RawContainsLoop(benchmark::State& state)
{
    std::vector<int> hits;
    bool flip = false;
    for (auto _ : state) {
        // The same two alternating texts as the search benchmark, so both do the same matching
        // work each round.
        const QString w1 = flip ? QStringLiteral("storm") : QStringLiteral("zebra");
        const QString w2 = flip ? QStringLiteral("remastered") : QStringLiteral("4711");
        flip = !flip;
        hits.clear();
        int i = 0;
        for (const TTitleRef& ref : Sample().list) {
            const TPlayerTitle* t = ref.Get();
            const QStringView name = QStringView(t->FileName).mid(t->FileName.lastIndexOf('/') + 1);
            bool hit = false;
            for (const QString* w : {&w1, &w2}) {
                hit = hit || t->Interpret.contains(*w, Qt::CaseInsensitive) ||
                      t->Title.contains(*w, Qt::CaseInsensitive) ||
                      t->Album.contains(*w, Qt::CaseInsensitive) ||
                      name.contains(*w, Qt::CaseInsensitive) ||
                      t->Comment.contains(*w, Qt::CaseInsensitive);
            }
            // Hit positions are collected so the loop has an output for DoNotOptimize to hold.
            if (hit) hits.push_back(i);
            ++i;
        }
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(RawContainsLoop)->Unit(benchmark::kMillisecond);

void SortByArtist(benchmark::State& state)
{
    TDataViewModel view(TheClock());
    view.ShowTitles(Sample().list);
    bool ascending = true;
    for (auto _ : state) {
        // Alternating the direction makes each round sort the previous round's result the other
        // way round, never an order that is already sorted.
        view.SetSortColumn(TDataColumn::InterpretCol, ascending);
        ascending = !ascending;
    }
}
BENCHMARK(SortByArtist)->Unit(benchmark::kMillisecond);

void RawSortCompareNoCase(benchmark::State& state)
{
    // Indices into records, which has the same order as list.
    std::vector<int> order(Sample().list.size());
    for (auto _ : state) {
        // Reset to 0 … n-1 every round, so each sort starts from the same unsorted order.
        std::iota(order.begin(), order.end(), 0);
        // stable_sort keeps titles with equal artists in index order; QString::compare with
        // Qt::CaseInsensitive folds case but does not apply any language's ordering rules.
        std::stable_sort(order.begin(), order.end(), [](int a, int b) {
            return Sample().records[size_t(a)]->Interpret.compare(
                       Sample().records[size_t(b)]->Interpret, Qt::CaseInsensitive) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(RawSortCompareNoCase)->Unit(benchmark::kMillisecond);

void RawSortCollator(benchmark::State& state)
{
    // QCollator orders by the current locale's rules, a second baseline beside the case-folding
    // compare.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<int> order(Sample().list.size());
    for (auto _ : state) {
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return collator.compare(Sample().records[size_t(a)]->Interpret,
                                    Sample().records[size_t(b)]->Interpret) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(RawSortCollator)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
