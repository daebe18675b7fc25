#include "TSectionWriter.h"

#include "core/base/IniDocument.h"
#include "core/base/Logging.h"

TSectionWriter::~TSectionWriter()
{
    SetBackground(false);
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

bool TSectionWriter::Write(const QString& path, std::vector<Edit> edits)
{
    if (!background_) return Apply(path, edits);
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(path, std::move(edits));
    }
    wake_.notify_one();
    return true;
}

bool TSectionWriter::Flush()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    const bool ok = !failed_;
    failed_ = false;
    return ok;
}

void TSectionWriter::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) {
            if (stop_) return;
            continue;
        }
        auto work = std::move(queue_);
        queue_.clear();
        busy_ = true;
        lock.unlock();
        bool ok = true;
        // One read and one write per file for everything queued since the last write.
        for (size_t i = 0; i < work.size();) {
            std::vector<Edit> edits;
            size_t j = i;
            for (; j < work.size() && work[j].first == work[i].first; ++j) {
                for (Edit& edit : work[j].second) edits.push_back(std::move(edit));
            }
            if (!Apply(work[i].first, edits)) {
                ok = false;
                qCWarning(lcMusicDb).noquote() << "Abschnitte nicht geschrieben:" << work[i].first;
            }
            i = j;
        }
        lock.lock();
        busy_ = false;
        if (!ok) failed_ = true;
        idle_.notify_all();
    }
}
