#include "TTagReadAhead.h"

#include "core/base/Logging.h"
#include "core/titles/TPlayerTitle.h"
#include "core/titles/TitleTagReader.h"

#include <algorithm>

TTagReadAhead::TTagReadAhead(std::vector<TPlayerTitle*> titles, int threads)
    : titles_(std::move(titles)), read_(titles_.size(), 0)
{
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min<int>(threads, int(titles_.size()));
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

TTagReadAhead::~TTagReadAhead()
{
    Stop();
}

void TTagReadAhead::Work()
{
    for (;;) {
        const int index = next_.fetch_add(1);
        if (index >= int(titles_.size())) return;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || index <= taken_ + kAhead; });
            if (stop_) return;
        }
        if (TPlayerTitle* title = titles_[size_t(index)]) {
            try {
                ReadTitleTags(*title, title->FileName);
            } catch (...) {
                Logging::LogCaught(lcMusicDb(), "Tags lesen");
            }
        }
        {
            const std::lock_guard lock(mutex_);
            read_[size_t(index)] = 1;
        }
        changed_.notify_all();
    }
}

void TTagReadAhead::Take(int index)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return read_[size_t(index)] != 0; });
    taken_ = index;
    lock.unlock();
    changed_.notify_all();
}

void TTagReadAhead::Stop()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
    workers_.clear();
}
