#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The section writes of the database file (a counted play, a rating, a DSP save): each changes
// a few keys of one section, but the file can only be replaced whole, which takes a large part
// of a second at 100,000 titles. In the background the caller only queues the new values; a
// writer thread reads the file, applies every queued edit and renames the new file over the old
// one (IniDocument::Save), so the file on disk is always one the program loads completely.
// Edits queued while a write runs go into the next one together. In the foreground (the
// default, and for tools) each write happens at once on the caller's thread.
//
// The edits of a write that failed are not lost: they are kept and go into the next write of the
// same file (in either mode) before its own, until one succeeds or a full save supersedes them.
// The failure itself reaches the operator through FileGuard.
class TSectionWriter {
public:
    struct Edit {
        QString section;
        QString key;
        std::optional<QString> value;  // none: the key is deleted
    };

    TSectionWriter() = default;
    ~TSectionWriter();  // writes what is queued
    TSectionWriter(const TSectionWriter&) = delete;
    TSectionWriter& operator=(const TSectionWriter&) = delete;

    void SetBackground(bool background);
    bool Background() const { return background_; }

    // Foreground: the result of the write. Background: true (a failure shows at Flush).
    bool Write(const QString& path, std::vector<Edit> edits);
    // The write and, in the background, the wait for it: true only when these edits (and every
    // edit kept from a failed write) are in the file. For callers that mark titles as written.
    bool WriteAndWait(const QString& path, std::vector<Edit> edits);
    // Waits until everything queued is written or failed; false while the edits of a failed
    // write wait for the next one. Every reader and full writer of the file calls it first.
    bool Flush();
    // The file was written in full from memory: edits kept from failed writes are obsolete.
    void Superseded(const QString& path);

    // Reads the file, applies the edits, saves it atomically. A file that exists but cannot be
    // read is not written (FileGuard); a missing one is created.
    static bool Apply(const QString& path, const std::vector<Edit>& edits);

private:
    void Run();
    // Apply with the edits kept from failed writes first; keeps all of them when it fails.
    bool ApplyKeeping(const QString& path, std::vector<Edit> edits);
    bool AnyKept();

    bool background_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<std::pair<QString, std::vector<Edit>>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::mutex keptMutex_;
    std::vector<std::pair<QString, std::vector<Edit>>> kept_;  // per file, in order
};
