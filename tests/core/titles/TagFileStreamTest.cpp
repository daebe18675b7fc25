#include "core/titles/TagFileStream.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <taglib/tfilestream.h>

#include <random>

namespace {

// Every answer of the cached stream equals TagLib's own file stream's on the same file, over
// a long random walk of seeks from all three places (before the start and past the end too)
// and reads of every size: inside a block, across blocks, past the cache's four blocks, larger
// than two blocks (read uncached) and past the end.
TEST(TagFileStream, AnswersAsTagLibsFileStreamDoes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("daten.bin");
    std::mt19937 random(20261213);
    QByteArray bytes(int(TTagFileStream::kBlockSize * 7 + 123), '\0');
    for (char& byte : bytes) byte = char(random());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    TTagFileStream cached(path);
    TagLib::FileStream plain(QFile::encodeName(path).constData(), true);
    ASSERT_TRUE(cached.IsRegularFile());
    ASSERT_TRUE(plain.isOpen());
    EXPECT_EQ(cached.length(), plain.length());

    const long length = long(bytes.size());
    const long sizes[] = {0,
                          1,
                          4,
                          10,
                          1024,
                          TTagFileStream::kBlockSize - 1,
                          TTagFileStream::kBlockSize + 1,
                          3 * TTagFileStream::kBlockSize};
    for (int step = 0; step < 5000; ++step) {
        if (random() % 2) {
            const auto where = TagLib::IOStream::Position(random() % 3);
            const long offset = long(random() % (2 * length + 40)) - length - 20;
            cached.seek(offset, where);
            plain.seek(offset, where);
        } else {
            const unsigned long size = (unsigned long)(sizes[random() % std::size(sizes)]);
            const TagLib::ByteVector a = cached.readBlock(size);
            const TagLib::ByteVector b = plain.readBlock(size);
            ASSERT_EQ(a.size(), b.size()) << "step " << step;
            ASSERT_TRUE(a == b) << "step " << step;
        }
        ASSERT_EQ(cached.tell(), plain.tell()) << "step " << step;
    }
}

TEST(TagFileStream, MissingFilesAndFoldersAreNoFiles)
{
    QTemporaryDir dir;
    TTagFileStream missing(dir.filePath("weg.mp3"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.IsRegularFile());
    EXPECT_TRUE(missing.readBlock(10).isEmpty());
    TTagFileStream folder(dir.path());
    EXPECT_FALSE(folder.IsRegularFile());
}

}  // namespace
