/*
 * A pool of workers reads title tags ahead of the window thread. Add and SetOrder register a slot
 * per record, and workers claim slots under mutex_ through NextToRead. Until SetOrder they take
 * slots in registration order, and after it, in list order but at most kAhead places past the last
 * taken index. Take waits for the wanted slot, and if it can for the rest of its batch, then moves
 * the tags into the record. byRecord_ is used without the mutex, so Add, SetOrder and Take run on
 * one thread.
 */
#include "TTagReadAhead.h"

#include "core/base/Logging.h"
#include "core/titles/TPlayerTitle.h"

#include <algorithm>
#include <chrono>

// The window thread and the workers meet in handshakes: one side stores its flag, then loads
// the other's (both sequentially consistent), so at least one of them sees the other and a
// sleeper is always woken.

TTagReadAhead::TTagReadAhead(int threads)
{
    // A hardware count of 0 still gives one worker.
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

TTagReadAhead::~TTagReadAhead()
{
    Stop();
}

void TTagReadAhead::Add(TPlayerTitle* record)
{
    // Null records and records already registered are ignored.
    if (!record || byRecord_.count(record)) return;
    SlotOf(record);
    if (sleepers_ > 0) readMore_.notify_one();
}

// The record's path is copied when its slot is created, so the read uses the FileName the record
// had then. Creation takes mutex_ because workers walk slots_.
TTagReadAhead::Slot* TTagReadAhead::SlotOf(TPlayerTitle* record)
{
    const auto it = byRecord_.find(record);
    if (it != byRecord_.end()) return it->second;
    const std::lock_guard lock(mutex_);
    Slot& slot = slots_.emplace_back();
    slot.record = record;
    slot.path = record->FileName;
    byRecord_.emplace(record, &slot);
    return &slot;
}

void TTagReadAhead::SetOrder(std::vector<TPlayerTitle*> order)
{
    std::vector<Slot*> ordered;
    ordered.reserve(order.size());
    for (TPlayerTitle* record : order) ordered.push_back(record ? SlotOf(record) : nullptr);
    {
        const std::lock_guard lock(mutex_);
        order_ = std::move(ordered);
        orderCursor_ = 0;
        ordered_ = true;
    }
    // With taken_ at -1 the window spans list places 0 to kAhead-1.
    taken_ = -1;
    readMore_.notify_all();
}

// Runs under mutex_, inside a worker's wait predicate.
TTagReadAhead::Slot* TTagReadAhead::NextToRead()
{
    if (!ordered_) {
        while (foundCursor_ < slots_.size()) {
            Slot& slot = slots_[foundCursor_++];
            if (!slot.claimed) return &slot;
        }
        return nullptr;
    }
    while (orderCursor_ < order_.size()) {
        Slot* slot = order_[orderCursor_];
        if (!slot || slot->claimed) {
            ++orderCursor_;
            continue;
        }
        // The cursor stays on this slot, so it is returned once Take moves taken_. After Take(10),
        // places up to 10+kAhead may be read.
        if (int(orderCursor_) > taken_ + kAhead) return nullptr;  // the window is full
        ++orderCursor_;
        return slot;
    }
    return nullptr;
}

void TTagReadAhead::Work()
{
    for (;;) {
        Slot* slot = nullptr;
        {
            std::unique_lock lock(mutex_);
            ++sleepers_;
            // The predicate claims the slot as a side effect. sleepers_ lets Add and WakeWorkers
            // skip the notify when no worker waits.
            readMore_.wait(lock, [&] { return stop_ || (slot = NextToRead()) != nullptr; });
            --sleepers_;
            if (stop_) return;
            // Set under the mutex so no two workers read the same slot.
            slot->claimed = true;
        }
        try {
            ReadTitleTags(slot->tags, slot->path);
        } catch (...) {
            Logging::LogCaught(lcMusicDb(), "Tags lesen");
            // A failed read still marks the slot read, so Take does not wait for it until its
            // deadline.
            slot->tags.state = TTitleTags::State::Failed;
        }
        slot->read = true;
        // The notify is under mutex_, so it cannot fall between Take's predicate check and its
        // sleep.
        if (waitingFor_ == slot) {
            const std::lock_guard lock(mutex_);
            slotRead_.notify_one();
        }
    }
}

TTagReadAhead::Slot* TTagReadAhead::FirstUnread(int index) const
{
    // Takes the first unread record among index..index+kBatch-1, clamped to the list's end and
    // skipping empty places.
    const int end = std::min(index + kBatch, int(order_.size()));
    for (int i = index; i < end; ++i) {
        if (order_[size_t(i)] && !order_[size_t(i)]->read) return order_[size_t(i)];
    }
    return nullptr;
}

void TTagReadAhead::WakeWorkers()
{
    if (sleepers_ == 0) return;
    const std::lock_guard lock(mutex_);
    readMore_.notify_all();
}

bool TTagReadAhead::Take(int index, int waitMs)
{
    // An index outside the list counts as done and leaves the window where it was.
    if (index < 0 || index >= int(order_.size())) return true;
    Slot* const slot = order_[size_t(index)];
    if (slot && !slot->read) {
        // Workers asleep at the window's edge would never read it.
        WakeWorkers();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        std::unique_lock lock(mutex_);
        // Sleeps until a batch is ready, so the next records are taken without a wake.
        for (Slot* unread = FirstUnread(index); unread; unread = FirstUnread(index)) {
            waitingFor_ = unread;
            const bool read =
                slotRead_.wait_until(lock, deadline, [&] { return bool(unread->read); });
            waitingFor_ = nullptr;
            if (!read) {
                // A timeout fails only if the wanted record itself is still unread.
                if (!slot->read) return false;
                break;  // the record itself is there; the rest of the batch can wait
            }
        }
    }
    if (slot) {
        // The tags are moved into the record and the slot is reset, so a second Take of the index
        // applies empty tags.
        ApplyTitleTags(*slot->record, std::move(slot->tags));
        slot->tags = TTitleTags();
    }
    taken_ = index;
    // Workers are woken every quarter window, as taken_ moves on.
    if (index % (kAhead / 4) == 0) WakeWorkers();
    return true;
}

void TTagReadAhead::Stop()
{
    {
        const std::lock_guard lock(mutex_);
        // stop_ is set under mutex_, so a worker between its predicate and its sleep still sees
        // it. The joinable check and clear make a second Stop, as from the destructor, do nothing.
        stop_ = true;
    }
    readMore_.notify_all();
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
    workers_.clear();
}
