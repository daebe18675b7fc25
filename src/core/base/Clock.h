#pragma once

#include <QDateTime>

#include <chrono>
#include <cstdint>

// Monotonic milliseconds for every time rule of the program; tests drive a manual clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowMs() const = 0;
    // Wall-clock moment for texts and dates.
    virtual QDateTime Now() const = 0;
};

class SteadyClock final : public Clock {
public:
    int64_t NowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)))
        : start_(start)
    {
    }
    int64_t NowMs() const override { return ms_; }
    QDateTime Now() const override { return start_.addMSecs(ms_); }
    void Advance(int64_t ms) { ms_ += ms; }

private:
    QDateTime start_;
    int64_t ms_ = 0;
};
