#pragma once

#include <QByteArray>
#include <QString>

#include <taglib/tiostream.h>

#include <array>
#include <memory>

// A read-only file for TagLib that answers its many small reads and seeks from a few large
// blocks in memory. TagLib's own file stream makes one system call per seek and per 1 KB read,
// about forty for a small file; this one reads a tagged file's head and tail once each.
class TTagFileStream final : public TagLib::IOStream {
public:
    explicit TTagFileStream(const QString& path);
    ~TTagFileStream() override;
    TTagFileStream(const TTagFileStream&) = delete;
    TTagFileStream& operator=(const TTagFileStream&) = delete;

    // Open and a regular file: what the readers need before they start.
    bool IsRegularFile() const { return fd_ >= 0 && regular_; }

    TagLib::FileName name() const override { return native_.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    bool readOnly() const override { return true; }
    bool isOpen() const override { return fd_ >= 0; }
    void seek(long offset, Position position = Beginning) override;
    void clear() override {}
    long tell() const override { return position_; }
    long length() override { return length_; }

    // Tags are only read through this stream; writing goes through the tag writer.
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    void truncate(long) override {}

    static constexpr long kBlockSize = 32 * 1024;

private:
    struct Block {
        long index = -1;
        unsigned long lastUse = 0;
        long size = 0;
        std::unique_ptr<char[]> data;  // kBlockSize bytes once used, not cleared
    };
    const Block& BlockAt(long index);
    // Reads straight into out from the position on; returns the bytes read.
    long ReadAt(long offset, char* out, long size);

    QByteArray native_;
    int fd_ = -1;
    bool regular_ = false;
    long length_ = 0;
    long position_ = 0;
    unsigned long uses_ = 0;
    bool errorLogged_ = false;
    std::array<Block, 4> blocks_;
};
