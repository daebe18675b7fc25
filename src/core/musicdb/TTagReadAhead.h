#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class TPlayerTitle;

// Reads the tags of new records on worker threads, one per core, ahead of the window thread,
// which takes the records in order. The records are not in the database yet, so nothing else
// touches them. At most kAhead records are read past the one taken last, so a stop leaves
// little work behind; Stop (or the destructor) returns only after the workers have finished.
class TTagReadAhead {
public:
    static constexpr int kAhead = 64;

    explicit TTagReadAhead(std::vector<TPlayerTitle*> titles, int threads = 0);
    ~TTagReadAhead();
    TTagReadAhead(const TTagReadAhead&) = delete;
    TTagReadAhead& operator=(const TTagReadAhead&) = delete;

    // Waits until record index has been read and lets the workers read further.
    void Take(int index);
    void Stop();

private:
    void Work();

    std::vector<TPlayerTitle*> titles_;
    std::vector<char> read_;
    std::vector<std::thread> workers_;
    std::atomic<int> next_{0};
    bool stop_ = false;
    int taken_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
};
