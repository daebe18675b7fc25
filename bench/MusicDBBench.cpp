// Load and full save of a 100,000-title database file, beside SQLite reading and writing the
// same records into the same objects in the same run, and the memory a loaded title takes.
#include "SampleLibrary.h"

#include "core/base/TextEncoding.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

namespace {

constexpr int kTitles = 100000;

// Holds the database file and a SQLite copy of the same titles, both in one temporary folder that
// is removed with the object.
struct Files {
    QTemporaryDir dir;
    // These initializers call dir.filePath, so dir must stay declared above them; members are
    // initialized in declaration order.
    QString database = dir.filePath("DM_DB.dmd");
    QString sqlite = dir.filePath("titles.sqlite");
    Files()
    {
        DMMusicDB db;
        db.DatabasePath = database;
        FillSample(db, kTitles);
        db.Save();
        // The SQLite file is filled from the same in-memory catalogue just saved, so both files
        // hold identical records.
        WriteSqlite(db);
    }

    void WriteSqlite(const DMMusicDB& db) const
    {
        // Removing the file first lets CREATE TABLE run on an empty database. Otherwise, on a
        // repeat call, the table would already exist and every insert would collide with the
        // existing path primary keys.
        QFile::remove(sqlite);
        sqlite3* handle = nullptr;
        sqlite3_open(sqlite.toUtf8().constData(), &handle);
        sqlite3_exec(
            handle,
            "CREATE TABLE titles(path TEXT PRIMARY KEY COLLATE NOCASE, track TEXT, interpret TEXT, "
            "title TEXT, genre TEXT, year TEXT, album TEXT, comment TEXT, disc TEXT, length REAL, "
            "note INTEGER, playcount INTEGER, lastplay REAL, favorit INTEGER, dsp BLOB)",
            nullptr, nullptr, nullptr);
        // One transaction around all inserts, so the rows are committed once at COMMIT rather than
        // once per row.
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(handle, "INSERT INTO titles VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1,
                           &insert, nullptr);
        for (int i = 0; i < db.Count(); ++i) {
            const TPlayerTitle* t = db.TitleAt(i);
            // The order matches the first nine table columns. Bind indexes are 1-based, hence c +
            // 1 below.
            const QString* texts[] = {&t->FileName, &t->Track,   &t->Interpret,
                                      &t->Title,    &t->Genre,   &t->Year,
                                      &t->Album,    &t->Comment, &t->DiscNumber};
            for (int c = 0; c < 9; ++c) {
                const QByteArray utf8 = texts[c]->toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because utf8 is
                // destroyed at the end of each pass.
                sqlite3_bind_text(insert, c + 1, utf8.constData(), int(utf8.size()),
                                  SQLITE_TRANSIENT);
            }
            sqlite3_bind_double(insert, 10, t->Length);
            sqlite3_bind_int(insert, 11, t->Note);
            sqlite3_bind_int(insert, 12, t->PlayCount);
            sqlite3_bind_double(insert, 13, t->LastPlay);
            sqlite3_bind_int(insert, 14, t->Favorit);
            // Enabled DSP settings go into one blob of 13 floats (10 EQ bands, pitch, tempo,
            // sample rate = 52 bytes). Disabled settings are stored as NULL, which is how
            // LoadFromSqlite tells the two apart.
            if (t->Dsp->Enabled) {
                float values[13];
                for (int b = 0; b < 10; ++b) values[b] = t->Dsp->Eq[size_t(b)];
                values[10] = t->Dsp->Pitch;
                values[11] = t->Dsp->Tempo;
                values[12] = t->Dsp->SampleRate;
                sqlite3_bind_blob(insert, 15, values, sizeof values, SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(insert, 15);
            }
            sqlite3_step(insert);
            // Resetting lets the one prepared statement be stepped again for the next row; all 15
            // parameters are rebound on each pass.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(handle);
    }
};

// The files are built on the first call and shared by every benchmark afterwards.
Files& Sample()
{
    static Files files;
    return files;
}

QString Text(sqlite3_stmt* row, int column)
{
    // The text is fetched before its byte count, the order SQLite needs for the count to describe
    // the text as converted.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(row, column));
}

void LoadFromSqlite(DMMusicDB& db, const QString& path)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(handle, "SELECT * FROM titles", -1, &select, nullptr);
    // SELECT * returns the columns in CREATE TABLE order, so positions 0 to 14 match the binds in
    // WriteSqlite shifted down by one.
    while (sqlite3_step(select) == SQLITE_ROW) {
        auto t = std::make_unique<TPlayerTitle>();
        t->FileName = Text(select, 0);
        t->Track = Text(select, 1);
        t->Interpret = Text(select, 2);
        t->Title = Text(select, 3);
        t->Genre = Text(select, 4);
        t->Year = Text(select, 5);
        t->Album = Text(select, 6);
        t->Comment = Text(select, 7);
        t->DiscNumber = Text(select, 8);
        t->Length = float(sqlite3_column_double(select, 9));
        t->Note = int8_t(sqlite3_column_int(select, 10));
        t->PlayCount = sqlite3_column_int(select, 11);
        t->LastPlay = sqlite3_column_double(select, 12);
        t->Favorit = sqlite3_column_int(select, 13) != 0;
        // A NULL column leaves Dsp at its defaults. A blob is read back as the 13 floats in the
        // order they were written.
        if (sqlite3_column_type(select, 14) == SQLITE_BLOB) {
            const auto* values = static_cast<const float*>(sqlite3_column_blob(select, 14));
            t->Dsp->Enabled = true;
            for (int b = 0; b < 10; ++b) t->Dsp->Eq[size_t(b)] = values[b];
            t->Dsp->Pitch = values[10];
            t->Dsp->Tempo = values[11];
            t->Dsp->SampleRate = values[12];
        }
        db.AddTitle(t);
    }
    sqlite3_finalize(select);
    sqlite3_close(handle);
    // New titles are committed once after all AddTitle calls, as FillSample does.
    db.CommitNewTitles();
}

void RawReadAndDecode(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(Sample().database);
        file.open(QIODevice::ReadOnly);
        // Baseline with no parsing: only reading the whole file and decoding its text.
        benchmark::DoNotOptimize(DecodeText(file.readAll()));
    }
}
BENCHMARK(RawReadAndDecode)->Unit(benchmark::kMillisecond);

void LoadDatabaseFile(benchmark::State& state)
{
    for (auto _ : state) {
        DMMusicDB db;
        db.DatabasePath = Sample().database;
        db.Load(nullptr, false);
        // A wrong count marks the run as failed instead of letting a partial load pass as a fast
        // one.
        if (db.Count() != kTitles) state.SkipWithError("wrong count");
        state.PauseTiming();  // freeing is not part of the load
        db.Clear(false);
        state.ResumeTiming();
    }
    state.counters["titles"] = kTitles;
}
BENCHMARK(LoadDatabaseFile)->Unit(benchmark::kMillisecond);

void SqliteLoadSameRecords(benchmark::State& state)
{
    for (auto _ : state) {
        DMMusicDB db;
        LoadFromSqlite(db, Sample().sqlite);
        if (db.Count() != kTitles) state.SkipWithError("wrong count");
        state.PauseTiming();
        db.Clear(false);
        state.ResumeTiming();
    }
}
BENCHMARK(SqliteLoadSameRecords)->Unit(benchmark::kMillisecond);

void FullSave(benchmark::State& state)
{
    DMMusicDB db;
    db.DatabasePath = Sample().database;
    db.Load(nullptr, false);
    // The path is moved after loading, so the saves never overwrite the shared sample that the
    // other benchmarks read.
    db.DatabasePath = Sample().dir.filePath("saved.dmd");
    for (auto _ : state) {
        if (!db.Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(FullSave)->Unit(benchmark::kMillisecond);

void SqliteWriteSameRecords(benchmark::State& state)
{
    DMMusicDB db;
    db.DatabasePath = Sample().database;
    db.Load(nullptr, false);
    // Each pass rewrites the shared SQLite file from scratch, since WriteSqlite deletes it first.
    for (auto _ : state) Sample().WriteSqlite(db);
}
BENCHMARK(SqliteWriteSameRecords)->Unit(benchmark::kMillisecond);

// What one counted play costs on a large file: its section rewritten in place.
void SaveTitleSection(benchmark::State& state)
{
    DMMusicDB db;
    db.DatabasePath = Sample().database;
    db.Load(nullptr, false);
    db.DatabasePath = Sample().dir.filePath("sections.dmd");
    // A full save to this benchmark's own file first, so the section rewrites work on a file
    // already holding all 100,000 titles.
    db.Save();
    // The middle title, index 50,000.
    TPlayerTitle* title = db.TitleAt(kTitles / 2);
    for (auto _ : state) {
        // The count changes on every pass, so each save carries a new value to write.
        ++title->PlayCount;
        if (!db.SaveTitle(*title)) state.SkipWithError("save failed");
    }
}
BENCHMARK(SaveTitleSection)->Unit(benchmark::kMillisecond);

// The same counted play as the program makes it: write-behind on, the window thread only queues
// the section's new values (goal < 5 ms); the writer thread's rewrite is timed apart below.
void CountedPlayWindowThread(benchmark::State& state)
{
    DMMusicDB db;
    db.DatabasePath = Sample().database;
    db.Load(nullptr, false);
    db.DatabasePath = Sample().dir.filePath("behind.dmd");
    db.Save();
    // Write-behind is switched on only after the full save, so the timed SaveTitle calls merely
    // queue the section.
    db.SetWriteBehind(true);
    TPlayerTitle* title = db.TitleAt(kTitles / 2);
    for (auto _ : state) {
        ++title->PlayCount;
        if (!db.SaveTitle(*title)) state.SkipWithError("save failed");
        state.PauseTiming();
        db.FlushWrites();  // one play per rewrite, as on air (plays are minutes apart)
        state.ResumeTiming();
    }
}
BENCHMARK(CountedPlayWindowThread)->Iterations(20)->Unit(benchmark::kMillisecond);

// What the writer thread spends on one counted play: read, apply, atomic rename.
void CountedPlayWriterThread(benchmark::State& state)
{
    DMMusicDB db;
    db.DatabasePath = Sample().database;
    db.Load(nullptr, false);
    db.DatabasePath = Sample().dir.filePath("behind2.dmd");
    db.Save();
    db.SetWriteBehind(true);
    TPlayerTitle* title = db.TitleAt(kTitles / 2);
    for (auto _ : state) {
        ++title->PlayCount;
        db.SaveTitle(*title);
        // The flush is inside the timing here, so this run measures the writer's read, apply and
        // rename. A false result marks the run as failed.
        if (!db.FlushWrites()) state.SkipWithError("write failed");
    }
}
BENCHMARK(CountedPlayWriterThread)->Iterations(5)->Unit(benchmark::kMillisecond);

// Heap growth of a loaded catalogue, per title and in all.
void MemoryPerTitle(benchmark::State& state)
{
    for (auto _ : state) {
        malloc_trim(0);
        // uordblks is the number of bytes in allocated heap chunks. The difference across the load
        // is taken as the catalogue's size; for example, a growth of 60 MB gives 62,914,560 /
        // 100,000 ≈ 629 bytes per title.
        const size_t before = mallinfo2().uordblks;
        DMMusicDB db;
        db.DatabasePath = Sample().database;
        db.Load(nullptr, false);
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_title"] = double(after - before) / kTitles;
        state.counters["catalogue_MB"] = double(after - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(MemoryPerTitle)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    Sample();  // the files are made before any timing starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
