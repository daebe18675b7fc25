#pragma once
// Threads: decode thread fills, audio thread reads, UI seeks; via atomics and an atomic wait.

#include "AudioDecoder.h"
#include "SpscRing.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

// The decode side of one stream: a thread that decodes into a PCM ring, seeks on request and
// sleeps while the ring is full or the title has ended. The audio thread wakes it when it has
// made room, without ever blocking (notify_one on an atomic).
//
// Seek handshake: the UI thread raises the seek generation; the decode thread seeks, notes the
// ring index where the new data begins and answers with the same generation; the audio thread
// drops what came before that index and adopts the generation.
class DecodeFeeder {
public:
    static constexpr size_t kRingFrames = 1 << 17;  // about three seconds
    static constexpr int kChunk = 4096;             // frames decoded at a time
    // The decode thread sleeps while less than a chunk is free and is woken once this much is.
    static constexpr size_t kRefillFrames = kRingFrames / 8;
    // Offline rendering waits until this much is decoded ahead (or the end is reached).
    static constexpr size_t kReadyFrames = 16384;

    DecodeFeeder();
    // Stops and joins the decode thread.
    ~DecodeFeeder();
    DecodeFeeder(const DecodeFeeder&) = delete;
    DecodeFeeder& operator=(const DecodeFeeder&) = delete;

    // ---- UI thread, before Start ----
    bool OpenFile(const QString& path) { return decoder_.OpenFile(path); }
    bool OpenMemory(const QByteArray* image) { return decoder_.OpenMemory(image); }
    double Length() const { return decoder_.LengthSeconds(); }
    int SourceRate() const { return decoder_.SourceRate(); }
    // Starts the decode thread; `prepare` runs on it first, then Prepared() turns true.
    void Start(std::function<void()> prepare);
    // Ends and joins the decode thread (the destructor does too).
    void Stop();

    // ---- UI thread ----
    void Seek(double seconds);
    uint32_t SeekGeneration() const { return seekGen_.load(std::memory_order_acquire); }
    double SeekTarget() const { return seekTarget_.load(std::memory_order_relaxed); }
    // The decode thread has delivered the first audio of the last seek (or found the end).
    bool HasAudio() const;

    // ---- any thread ----
    bool Prepared() const { return prepared_.load(std::memory_order_acquire); }
    // The seek generation the audio thread has adopted.
    uint32_t AdoptedGeneration() const { return adoptedGen_.load(std::memory_order_acquire); }

    // ---- audio thread (the ring's consumer) ----
    bool Answered(uint32_t gen) const { return decodeGen_.load(std::memory_order_acquire) == gen; }
    // Drops the frames from before the answered seek; answers the position the new data starts
    // at. Adopted(gen) follows once the consumer has reset itself.
    double TakeAnswer();
    void Adopted(uint32_t gen) { adoptedGen_.store(gen, std::memory_order_release); }
    // The decoder has reached the end of the adopted seek's data.
    bool EndReached() const
    {
        return eofGen_.load(std::memory_order_acquire) ==
               adoptedGen_.load(std::memory_order_relaxed);
    }
    size_t Read(float* frames, size_t count) { return ring_.Read(frames, count); }
    size_t Readable() const { return ring_.ReadableFrames(); }
    // After reading: wakes the decode thread when it sleeps for room and there is room now.
    // Wait-free: no lock, and a system call only when the decode thread sleeps.
    void WakeIfRoom();

    // How often the decode thread came back from waiting (for tests and measurements).
    uint32_t Wakeups() const { return wakeups_.load(std::memory_order_relaxed); }

private:
    void Sleep(uint32_t seen);
    void DecodeLoop(const std::function<void()>& prepare);
    void Wake();

    AudioDecoder decoder_;
    SpscRing ring_;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> prepared_{false};
    // Raised by whoever wants the decode thread to look again; it waits while it is unchanged.
    std::atomic<uint32_t> wake_{0};
    // The decode thread sleeps until room is made.
    std::atomic<bool> wantsRoom_{false};
    std::atomic<uint32_t> wakeups_{0};

    std::atomic<uint32_t> seekGen_{0};
    std::atomic<double> seekTarget_{0};
    std::atomic<uint32_t> decodeGen_{0};
    std::atomic<uint64_t> ackWriteIndex_{0};
    std::atomic<double> ackPosition_{0};
    std::atomic<uint32_t> eofGen_{~0u};
    std::atomic<uint32_t> adoptedGen_{0};
};
