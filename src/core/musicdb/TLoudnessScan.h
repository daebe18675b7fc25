#pragma once
// Threads: the window thread commands and takes results; one worker thread at idle priority
// measures; they meet in the mutex-guarded queues.

#include "core/audio/LoudnessAnalysis.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class DMMusicDB;
class TPlayerTitle;

// Measures the loudness and the sound range of every database title that has none, one file at
// a time on a worker thread at idle priority, and stores the result in the title's section. It
// holds still while an import runs and at close.
class TLoudnessScan final : public QObject {
public:
    explicit TLoudnessScan(DMMusicDB& db);
    ~TLoudnessScan() override;

    // Queues the titles without values (and not failed before) and starts the worker.
    void Start();
    // While held, the worker finishes the file at hand and waits.
    void Hold(bool on);
    // Cancels the file at hand and ends the worker; queued titles are forgotten.
    void Stop();
    bool Idle() const;
    // Results waiting for the window thread are applied now (also done by a queued call).
    void ApplyResults();

    // A title took its values.
    std::function<void(TPlayerTitle&)> OnMeasured;

private:
    struct Result {
        QString path;
        std::optional<TLoudness> loudness;
    };
    void Run();

    DMMusicDB& db_;
    QSet<QString> failed_;  // window thread: unreadable in this run, not asked again

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<QString> queue_;
    std::vector<Result> results_;
    bool held_ = false;
    bool stopping_ = false;
    bool working_ = false;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};
