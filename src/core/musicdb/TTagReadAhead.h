#pragma once

#include "core/titles/TitleTagReader.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class TPlayerTitle;

// Reads the tags of new records on worker threads, one per core, while the folder scan still
// finds files, and hands each result to the window thread, which applies it to its record in
// the order it takes them. Workers never touch a record: they read a copy of its path into a
// result of their own.
//
// Added files are read in the order found until the window thread names its order; from then
// on the rest is read in that order, at most kAhead past the record taken last, so a stop
// leaves little work behind. Stop (or the destructor) returns after the workers' current files.
// The window thread sleeps and wakes in batches, not once per record: a wake costs more than
// a small file's tags.
class TTagReadAhead {
public:
    static constexpr int kAhead = 64;
    static constexpr int kBatch = 8;

    explicit TTagReadAhead(int threads = 0);
    ~TTagReadAhead();
    TTagReadAhead(const TTagReadAhead&) = delete;
    TTagReadAhead& operator=(const TTagReadAhead&) = delete;

    // Window thread: queue a record's file. The record must stay alive until it is taken or
    // the reader stops.
    void Add(TPlayerTitle* record);
    // Window thread: the records to take, in the order Take walks them. Records not added are
    // read too, in this order.
    void SetOrder(std::vector<TPlayerTitle*> order);
    // Window thread: waits up to waitMs for record index of the order to be read and applies
    // it. False when the time ran out first; ask again.
    bool Take(int index, int waitMs);
    void Stop();

private:
    struct Slot {
        TPlayerTitle* record = nullptr;
        QString path;
        TTitleTags tags;
        bool claimed = false;  // under mutex_
        std::atomic<bool> read = false;
    };

    void Work();
    Slot* NextToRead();                  // under mutex_; nullptr when there is nothing to read now
    Slot* SlotOf(TPlayerTitle* record);  // made when the record has none yet
    // The first slot of order [index, index + kBatch) not read yet, or nullptr.
    Slot* FirstUnread(int index) const;
    void WakeWorkers();

    std::deque<Slot> slots_;                             // stable: only appended to
    std::unordered_map<TPlayerTitle*, Slot*> byRecord_;  // window thread only
    std::vector<Slot*> order_;
    size_t foundCursor_ = 0;  // next slot to read in the order found, under mutex_
    size_t orderCursor_ = 0;  // next place of order_ to read, under mutex_
    bool ordered_ = false;    // under mutex_
    std::atomic<int> taken_{-1};
    std::atomic<Slot*> waitingFor_{nullptr};
    std::atomic<int> sleepers_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable readMore_;
    std::condition_variable slotRead_;
};
