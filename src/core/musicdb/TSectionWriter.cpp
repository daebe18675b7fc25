/*
 * Section edits reach Apply either directly on the caller's thread or through queue_, which Run
 * drains on the writer thread. ApplyKeeping puts the edits kept from a failed write for the same
 * file before the new ones. queue_, busy_ and stop_ are guarded by mutex_, while kept_ has its own
 * keptMutex_ because both threads reach it. Flush waits until the queue is empty and no write is
 * running, then reports whether any edits are still kept.
 */
#include "TSectionWriter.h"

#include "core/base/IniDocument.h"
#include "core/base/Logging.h"

TSectionWriter::~TSectionWriter()
{
    // Stopping the thread first lets Run drain the queue, so the retries below are the last
    // writes.
    SetBackground(false);
    // A last try for edits of failed writes; what still fails is logged (and FileGuard knows).
    std::vector<QString> paths;
    {
        std::lock_guard lock(keptMutex_);
        // Only the paths are copied here, since ApplyKeeping takes keptMutex_ itself.
        for (const auto& [path, edits] : kept_) paths.push_back(path);
    }
    for (const QString& path : paths) {
        if (!ApplyKeeping(path, {}))
            qCCritical(lcMusicDb).noquote() << "Abschnitte endgültig nicht geschrieben:" << path;
    }
}

// Kept edits go first, so a key set by a failed write and set again later ends with the later
// value. On failure the old and new edits are all put back.
bool TSectionWriter::ApplyKeeping(const QString& path, std::vector<Edit> edits)
{
    std::vector<Edit> all;
    {
        std::lock_guard lock(keptMutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->first != path) continue;
            all = std::move(it->second);
            kept_.erase(it);
            break;
        }
    }
    for (Edit& edit : edits) all.push_back(std::move(edit));
    // With nothing to write, the file is not touched.
    if (all.empty()) return true;
    if (Apply(path, all)) return true;
    qCWarning(lcMusicDb).noquote()
        << "Abschnitte nicht geschrieben, beim nächsten Mal erneut:" << path;
    std::lock_guard lock(keptMutex_);
    kept_.emplace_back(path, std::move(all));
    return false;
}

bool TSectionWriter::AnyKept()
{
    std::lock_guard lock(keptMutex_);
    return !kept_.empty();
}

void TSectionWriter::Superseded(const QString& path)
{
    std::lock_guard lock(keptMutex_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->first == path) {
            kept_.erase(it);
            return;
        }
    }
}

void TSectionWriter::SetBackground(bool background)
{
    if (background == background_) return;
    if (background) {
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    } else {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    background_ = background;
}

// Edits are applied in order, so a later edit of the same key wins.
bool TSectionWriter::Apply(const QString& path, const std::vector<Edit>& edits)
{
    IniDocument doc;
    if (doc.Read(path) == FileReadStatus::Failed) return false;
    for (const Edit& edit : edits) {
        if (edit.value) {
            doc.WriteString(edit.section, edit.key, *edit.value);
        } else {
            doc.DeleteKey(edit.section, edit.key);
        }
    }
    return doc.Save(path);
}

bool TSectionWriter::WriteAndWait(const QString& path, std::vector<Edit> edits)
{
    if (!background_) return ApplyKeeping(path, std::move(edits));
    Write(path, std::move(edits));
    // Flush waits for everything queued, by any caller, not only these edits.
    return Flush();
}

bool TSectionWriter::Write(const QString& path, std::vector<Edit> edits)
{
    if (!background_) return ApplyKeeping(path, std::move(edits));
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(path, std::move(edits));
    }
    wake_.notify_one();
    return true;
}

bool TSectionWriter::Flush()
{
    {
        std::unique_lock lock(mutex_);
        // busy_ is needed because Run takes the queue out before writing, so an empty queue alone
        // would report idle too early.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    // This is false also when another file's edits are the ones kept.
    return !AnyKept();
}

void TSectionWriter::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // After stop_, the loop still runs until the queue is empty, so queued edits are written
        // before Run returns.
        if (queue_.empty()) {
            if (stop_) return;
            continue;
        }
        // The whole queue is taken so the slow saves run without mutex_, and Write never blocks on
        // them.
        auto work = std::move(queue_);
        queue_.clear();
        busy_ = true;
        lock.unlock();
        // One read and one write per file for everything queued since the last write.
        for (size_t i = 0; i < work.size();) {
            std::vector<Edit> edits;
            size_t j = i;
            // Only neighbouring entries of one file are merged. A queue A, A, B, A gives three
            // writes: A with two entries, then B, then A.
            for (; j < work.size() && work[j].first == work[i].first; ++j) {
                for (Edit& edit : work[j].second) edits.push_back(std::move(edit));
            }
            ApplyKeeping(work[i].first, std::move(edits));
            i = j;
        }
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}
