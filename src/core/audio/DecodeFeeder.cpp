#include "DecodeFeeder.h"

#include "ThreadPriority.h"

#include <algorithm>
#include <vector>

DecodeFeeder::DecodeFeeder() : ring_(kRingFrames) {}

DecodeFeeder::~DecodeFeeder()
{
    Stop();
}

void DecodeFeeder::Stop()
{
    quit_.store(true, std::memory_order_release);
    Wake();
    if (thread_.joinable()) thread_.join();
}

void DecodeFeeder::Start(std::function<void()> prepare)
{
    thread_ = std::thread([this, prepare = std::move(prepare)] { DecodeLoop(prepare); });
}

void DecodeFeeder::Wake()
{
    wake_.fetch_add(1, std::memory_order_release);
    wake_.notify_one();
}

// ---- decode thread ----

void DecodeFeeder::DecodeLoop(const std::function<void()>& prepare)
{
    // Above ordinary work, so the ring stays seconds ahead while a compiler keeps every core busy.
    // It cannot take the processor from the output's real-time thread that wakes it.
    if (!ThreadPriority::RaiseShare())
        ThreadPriority::Refusals().Report(ThreadPriority::Kind::Decoder);
    if (prepare) prepare();
    prepared_.store(true, std::memory_order_release);
    std::vector<float> buffer(size_t(kChunk) * 2);
    uint32_t gen = 0;
    bool atEnd = false;
    for (;;) {
        // Whatever changes after this reading raises wake_, so the wait below returns at once.
        const uint32_t seen = wake_.load(std::memory_order_acquire);
        if (quit_.load(std::memory_order_acquire)) break;
        const uint32_t wanted = seekGen_.load(std::memory_order_acquire);
        if (wanted != gen) {
            const double target = seekTarget_.load(std::memory_order_relaxed);
            decoder_.Seek(target);
            atEnd = false;
            gen = wanted;
            ackPosition_.store(target, std::memory_order_relaxed);
            ackWriteIndex_.store(ring_.WriteIndex(), std::memory_order_relaxed);
            decodeGen_.store(gen, std::memory_order_release);
        }
        if (atEnd) {
            // Only a seek or the end of the stream wakes us now.
            Sleep(seen);
            continue;
        }
        if (ring_.WritableFrames() < size_t(kChunk)) {
            // Announce the sleep before looking at the room once more; the audio thread makes
            // room before it looks at the announcement (a fence on both sides), so one of the two
            // sees the other.
            wantsRoom_.store(true, std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if (ring_.WritableFrames() < kRefillFrames) Sleep(seen);
            wantsRoom_.store(false, std::memory_order_relaxed);
            continue;
        }
        const int n = decoder_.Read(buffer.data(), kChunk);
        ring_.Write(buffer.data(), size_t(n));
        if (n < kChunk) {
            atEnd = true;
            eofGen_.store(gen, std::memory_order_release);
        }
    }
}

void DecodeFeeder::Sleep(uint32_t seen)
{
    wake_.wait(seen, std::memory_order_acquire);
    wakeups_.fetch_add(1, std::memory_order_relaxed);
}

// ---- UI thread ----

void DecodeFeeder::Seek(double seconds)
{
    seekTarget_.store(seconds, std::memory_order_relaxed);
    seekGen_.fetch_add(1, std::memory_order_release);
    Wake();
}

bool DecodeFeeder::HasAudio() const
{
    const uint32_t gen = seekGen_.load(std::memory_order_acquire);
    if (decodeGen_.load(std::memory_order_acquire) != gen || !Prepared()) return false;
    // Frames written before the decode thread answered the seek will be dropped.
    const uint64_t from =
        adoptedGen_.load(std::memory_order_acquire) == gen
            ? ring_.ReadIndex()
            : std::max(ring_.ReadIndex(), ackWriteIndex_.load(std::memory_order_relaxed));
    return ring_.WriteIndex() > from || eofGen_.load(std::memory_order_acquire) == gen;
}

// ---- audio thread ----

double DecodeFeeder::TakeAnswer()
{
    ring_.DiscardUpTo(ackWriteIndex_.load(std::memory_order_relaxed));
    WakeIfRoom();
    return ackPosition_.load(std::memory_order_relaxed);
}

void DecodeFeeder::WakeIfRoom()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!wantsRoom_.load(std::memory_order_relaxed) || ring_.WritableFrames() < kRefillFrames)
        return;
    if (wantsRoom_.exchange(false, std::memory_order_relaxed)) Wake();
}
