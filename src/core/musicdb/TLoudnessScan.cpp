/*
 * Feeds titles without loudness values to one worker thread and writes the measurements back on
 * the window thread. Start fills the queue and starts the worker if none is running. Run takes
 * paths under the mutex, measures outside it, pushes each result and posts ApplyResults through
 * the Qt event queue. ApplyResults swaps out the results and stores them in the titles. Hold
 * pauses the taking of new paths, and Stop cancels, joins and drops any pending results.
 */
#include "TLoudnessScan.h"

#include "DMMusicDB.h"
#include "core/base/Logging.h"

#include <QMetaObject>

#include <pthread.h>
#include <sched.h>

TLoudnessScan::TLoudnessScan(DMMusicDB& db) : db_(db) {}

TLoudnessScan::~TLoudnessScan()
{
    Stop();
}

void TLoudnessScan::Start()
{
    std::vector<QString> paths;
    for (int i = 0; i < db_.Count(); ++i) {
        const TPlayerTitle* title = db_.TitleAt(i);
        // Titles already measured, temporary titles and paths that failed in this run are left
        // out.
        if (title && !title->Measured && !title->Temporary && !failed_.contains(title->FileName))
            paths.push_back(title->FileName);
    }
    std::lock_guard lock(mutex_);
    stopping_ = false;
    cancel_ = false;
    // This replaces any queue left from an earlier Start, and resetting stopping_ lets a scan that
    // was stopped start again.
    queue_.assign(paths.begin(), paths.end());
    if (queue_.empty()) return;
    // After Stop has joined the thread it is no longer joinable, so a new worker is created here.
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    wake_.notify_all();
}

void TLoudnessScan::Hold(bool on)
{
    std::lock_guard lock(mutex_);
    held_ = on;
    wake_.notify_all();
}

void TLoudnessScan::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        cancel_ = true;
        queue_.clear();
        wake_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    results_.clear();
}

bool TLoudnessScan::Idle() const
{
    std::lock_guard lock(mutex_);
    return queue_.empty() && !working_ && results_.empty();
}

void TLoudnessScan::Run()
{
    // Playback, the window and the import come first: this thread only takes idle time.
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    for (;;) {
        QString path;
        {
            std::unique_lock lock(mutex_);
            // Stop wakes the worker even while it is held; a hold or an empty queue keeps it
            // waiting.
            wake_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
            if (stopping_) return;
            path = queue_.front();
            queue_.pop_front();
            working_ = true;
        }
        std::optional<TLoudness> loudness;
        try {
            // cancel_ lets Stop break off the file being measured instead of waiting for it to
            // finish.
            loudness = AnalyseLoudness(path, &cancel_);
        } catch (...) {
            Logging::LogCaught(lcMusicDb(), "Lautheit messen");
        }
        {
            std::lock_guard lock(mutex_);
            working_ = false;
            // A measurement that finishes after Stop is thrown away, matching the results_.clear()
            // in Stop.
            if (stopping_) return;
            results_.push_back({path, loudness});
        }
        QMetaObject::invokeMethod(this, &TLoudnessScan::ApplyResults, Qt::QueuedConnection);
    }
}

void TLoudnessScan::ApplyResults()
{
    std::vector<Result> results;
    {
        std::lock_guard lock(mutex_);
        results.swap(results_);
    }
    for (const Result& result : results) {
        TPlayerTitle* title = db_.FindTitle(result.path);
        if (!title) continue;  // left the database meanwhile
        if (!result.loudness) {
            qCInfo(lcMusicDb) << "Lautheit nicht messbar:" << result.path;
            // A failed path is remembered so that the next Start does not queue it again.
            failed_.insert(result.path);
            continue;
        }
        title->LoudnessLufs = float(result.loudness->lufs);
        title->TruePeakDbtp = float(result.loudness->peakDbtp);
        title->SoundStart = float(result.loudness->soundStart);
        title->SoundEnd = float(result.loudness->soundEnd);
        title->Measured = true;
        db_.SaveTitle(*title, true);
        if (OnMeasured) OnMeasured(*title);
    }
}
