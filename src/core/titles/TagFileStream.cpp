/*
 * Serves TagLib's reads of one file from four cached 32 KB blocks, each filled by pread at a
 * block-aligned offset and replaced least recently used first. The constructor opens and stats the
 * file once. seek only moves position_, and readBlock takes bytes from the cached blocks, but
 * reads larger than two blocks go straight to the file. When a stream is destroyed its block
 * memory goes to a per-thread spare list, so the next stream on that thread reuses it.
 */
#include "TagFileStream.h"

#include "core/base/Logging.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Block memory kept by each thread from file to file: a new 32 KB block per block and file
// sends the allocator into consolidating its free lists every time.
thread_local std::vector<std::unique_ptr<char[]>> spareBlocks;

std::unique_ptr<char[]> TakeBlockMemory()
{
    // An empty spare list means a fresh allocation; otherwise the last block returned is reused,
    // with its old bytes left in place.
    if (spareBlocks.empty())
        return std::unique_ptr<char[]>(new char[size_t(TTagFileStream::kBlockSize)]);
    std::unique_ptr<char[]> memory = std::move(spareBlocks.back());
    spareBlocks.pop_back();
    return memory;
}

}  // namespace

TTagFileStream::TTagFileStream(const QString& path) : native_(QFile::encodeName(path))
{
    fd_ = ::open(native_.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat st {};
    // When fstat fails, regular_ stays false and length_ stays 0, so IsRegularFile answers false
    // while isOpen answers true.
    if (fstat(fd_, &st) != 0) return;
    regular_ = S_ISREG(st.st_mode);
    length_ = long(st.st_size);
}

TTagFileStream::~TTagFileStream()
{
    if (fd_ >= 0) ::close(fd_);
    for (Block& block : blocks_) {
        // The spare list stops at four entries, the size of blocks_, so a thread keeps at most one
        // stream's worth of block memory.
        if (block.data && spareBlocks.size() < blocks_.size())
            spareBlocks.push_back(std::move(block.data));
    }
}

void TTagFileStream::seek(long offset, Position position)
{
    long target = offset;
    if (position == Current) target = position_ + offset;
    if (position == End) target = length_ + offset;
    // As a failed fseek: a position before the start leaves the position where it was.
    if (target >= 0) position_ = target;
}

long TTagFileStream::ReadAt(long offset, char* out, long size)
{
    long done = 0;
    while (done < size) {
        // pread leaves the descriptor's offset alone. A short read loops for the rest and EINTR
        // retries; an error or the end of the file stops with what was read so far. Each stream
        // logs only its first error.
        const ssize_t got = pread(fd_, out + done, size_t(size - done), off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && !errorLogged_) {
            errorLogged_ = true;
            qCWarning(lcTitles).noquote()
                << "Lesefehler:" << QFile::decodeName(native_) << std::strerror(errno);
        }
        if (got <= 0) break;
        done += long(got);
    }
    return done;
}

const TTagFileStream::Block& TTagFileStream::BlockAt(long index)
{
    ++uses_;
    for (Block& block : blocks_) {
        if (block.index == index) {
            block.lastUse = uses_;
            return block;
        }
    }
    // Blocks never used have lastUse 0 and are picked first; after that, the block touched longest
    // ago is refilled.
    Block& oldest =
        *std::min_element(blocks_.begin(), blocks_.end(),
                          [](const Block& a, const Block& b) { return a.lastUse < b.lastUse; });
    if (!oldest.data) oldest.data = TakeBlockMemory();
    // At the file's end the block holds fewer bytes: for a 40,000-byte file, block 1 holds 7,232.
    oldest.size = ReadAt(index * kBlockSize, oldest.data.get(), kBlockSize);
    oldest.index = index;
    oldest.lastUse = uses_;
    return oldest;
}

TagLib::ByteVector TTagFileStream::readBlock(unsigned long length)
{
    if (fd_ < 0 || position_ >= length_ || length == 0) return {};
    const long wanted =
        long(std::min<unsigned long>(length, static_cast<unsigned long>(length_ - position_)));
    // Large reads (a whole ID3v2 tag with its pictures) go straight to the file, uncached.
    if (wanted > 2 * kBlockSize) {
        TagLib::ByteVector out(static_cast<unsigned int>(wanted), '\0');
        const long got = ReadAt(position_, out.data(), wanted);
        out.resize(static_cast<unsigned int>(got));
        position_ += got;
        return out;
    }
    const long first = position_ / kBlockSize;
    // With position_ 32,760 and wanted 16, the last byte, 32,775, lies in block 1 and the first in
    // block 0, so the read takes the loop below.
    if ((position_ + wanted - 1) / kBlockSize == first) {
        const Block& block = BlockAt(first);
        const long inBlock = position_ % kBlockSize;
        // If the file has shrunk and the block holds no byte at inBlock, take clamps to 0 and an
        // empty vector comes back.
        const long take = std::clamp(block.size - inBlock, 0L, wanted);
        position_ += take;
        return TagLib::ByteVector(block.data.get() + inBlock, static_cast<unsigned int>(take));
    }
    TagLib::ByteVector out;
    long remaining = wanted;
    while (remaining > 0) {
        const Block& block = BlockAt(position_ / kBlockSize);
        const long inBlock = position_ % kBlockSize;
        const long available = block.size - inBlock;
        if (available <= 0) break;  // the file got shorter since it was opened
        const long take = std::min(remaining, available);
        out.append(TagLib::ByteVector(block.data.get() + inBlock, static_cast<unsigned int>(take)));
        position_ += take;
        remaining -= take;
    }
    return out;
}
