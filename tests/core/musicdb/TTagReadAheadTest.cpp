#include "core/musicdb/TTagReadAhead.h"
#include "core/titles/TPlayerTitle.h"
#include "support/AudioFixtures.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Untagged files, so each record's title is its own file's name: a result applied to the wrong
// record shows.
struct Library {
    QTemporaryDir dir;
    std::vector<std::unique_ptr<TPlayerTitle>> records;

    explicit Library(int count)
    {
        const QStringList seeds = {MakeToneFile(dir.path(), "seed.mp3", 0.3),
                                   MakeToneFile(dir.path(), "seed.ogg", 0.3),
                                   MakeToneFile(dir.path(), "seed.flac", 0.3)};
        for (int i = 0; i < count; ++i) {
            const QString seed = seeds[i % seeds.size()];
            const QString path = dir.filePath(QString("%1 titel.%2")
                                                  .arg(i, 4, 10, QLatin1Char('0'))
                                                  .arg(QFileInfo(seed).suffix()));
            if (seed.isEmpty() || !QFile::copy(seed, path)) return;
            auto record = std::make_unique<TPlayerTitle>();
            record->FileName = path;
            records.push_back(std::move(record));
        }
    }

    std::vector<TPlayerTitle*> Order(bool reversed) const
    {
        std::vector<TPlayerTitle*> order;
        for (const auto& record : records) order.push_back(record.get());
        if (reversed) std::reverse(order.begin(), order.end());
        return order;
    }
};

void TakeAll(TTagReadAhead& reader, int count)
{
    for (int i = 0; i < count; ++i) {
        while (!reader.Take(i, 50)) {
        }
    }
}

// Files are read while they are still being added (the scan), then in the order the window
// thread names, with any number of workers; each record gets its own file's tags, also
// records named in the order but never added, and a file gone before it was read leaves its
// record as it was.
TEST(TTagReadAhead, EveryRecordGetsItsOwnFilesTags)
{
    constexpr int kCount = 120;
    Library library(kCount);
    ASSERT_EQ(int(library.records.size()), kCount);
    for (const int threads : {1, 3}) {
        for (const auto& record : library.records) {
            record->Title.clear();
            record->TagsRead = false;
        }
        TTagReadAhead reader(threads);
        for (int i = 0; i < kCount; ++i) {
            if (i % 10 != 0)
                reader.Add(library.records[size_t(i)].get());  // every tenth: order only
        }
        const std::vector<TPlayerTitle*> order = library.Order(threads == 3);
        reader.SetOrder(order);
        TakeAll(reader, kCount);
        for (const auto& record : library.records) {
            EXPECT_TRUE(record->TagsRead) << threads << " " << record->FileName.toStdString();
            EXPECT_EQ(record->Title, QFileInfo(record->FileName).fileName()) << threads;
        }
    }

    TPlayerTitle gone;
    gone.FileName = library.dir.filePath("weg.mp3");
    gone.Title = "vorher";
    TTagReadAhead reader(2);
    reader.Add(&gone);
    reader.SetOrder({&gone});
    TakeAll(reader, 1);
    EXPECT_EQ(gone.Title, QString("vorher"));
    EXPECT_FALSE(gone.TagsRead);
}

// A stop part way leaves every record not taken as it was, though the workers read ahead, and
// returns with the workers done: the records may go right after.
TEST(TTagReadAhead, AStopLeavesTheRecordsNotTakenUntouched)
{
    constexpr int kCount = 150;
    Library library(kCount);
    ASSERT_EQ(int(library.records.size()), kCount);
    TTagReadAhead reader(2);
    for (const auto& record : library.records) reader.Add(record.get());
    reader.SetOrder(library.Order(false));
    TakeAll(reader, 20);
    reader.Stop();
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(library.records[size_t(i)]->TagsRead, i < 20) << i;
        EXPECT_EQ(library.records[size_t(i)]->Title.isEmpty(), i >= 20) << i;
    }
    library.records.clear();
}

}  // namespace
