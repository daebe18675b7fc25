#pragma once

#include <QString>

#include <QtGlobal>

#include <atomic>
#include <functional>

class OperatorQuestions;

// Long work over many titles runs inside a modal progress dialog that the work reports to.
// The window implements it with its dialog; tests run the work directly.

enum class ProgressJob : int {
    None = 0,
    ReadTags = 1,
    UpdateAudioInfo = 2,
    RemoveMissingFiles = 3,
    UpdateAudioInfoSelected = 4,
    TrackNumbers = 5,
    SaveTags = 6,
    ExportDetails = 7,
    ImportDetails = 8,
    RemoveMissingFilesFolder = 9,
    CheckDuplicates = 10,
    UpdateAudioInfoFolder = 11,
    ExportFiles = 12,
};

// "...%d von %d" style text of a job for the item index (from 0) and the item count.
QString ProgressText(ProgressJob job, int index, int count);
// The question asked when the operator pressed cancel; empty when the job cannot be cancelled.
QString CancelQuestion(ProgressJob job);

// Folder part (with its final separator) and file-name part of a path; "--" for an empty path.
struct ProgressLabels {
    QString folder;
    QString file;
};
ProgressLabels SplitProgressPath(const QString& path);

class ProgressReporter {
public:
    explicit ProgressReporter(ProgressJob job) : job_(job) {}
    virtual ~ProgressReporter() = default;

    ProgressJob Job() const { return job_; }

    virtual void Update(int position, const QString& caption, const QString& filePath) = 0;
    virtual void SetMaximum(int maximum) = 0;
    // Bytes of the current item, for work whose items are large (the export copy).
    virtual void UpdateItem(qint64 done, qint64 size)
    {
        Q_UNUSED(done);
        Q_UNUSED(size);
    }
    // The dialog's button may set the request while the work runs on a worker thread.
    bool CancelRequested() const { return cancel_; }
    void RequestCancel() { cancel_ = true; }
    void ClearCancel() { cancel_ = false; }

    // Called after each item. When cancel was pressed, asks whether to stop: "Ja" stops,
    // "Nein" clears the request and the work goes on with the next item.
    bool ShouldStop(OperatorQuestions& questions);

private:
    ProgressJob job_;
    std::atomic<bool> cancel_ = false;
};

class ProgressRunner {
public:
    using Work = std::function<void(ProgressReporter&)>;
    virtual ~ProgressRunner() = default;

    // Runs work in the dialog from 0 to maximum. The caption replaces "Duomix" when not empty.
    // Returns whether cancel was requested when the dialog closed.
    virtual bool Run(int maximum, const QString& caption, ProgressJob job, const Work& work) = 0;
};

// Short waits: a box with a spinner and an optional "Abbrechen", and the status-bar progress.
class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void ShowWait(const QString& caption, const QString& text, bool withCancel) = 0;
    virtual void WaitTick(int every) = 0;
    virtual void CloseWait() = 0;
    virtual bool WaitCancelled() const = 0;
    // Clears a press of "Abbrechen" that the operator took back.
    virtual void ResetWaitCancel() = 0;
    virtual void SetStatusMaximum(int maximum) = 0;
    virtual void SetStatusPosition(int position) = 0;
};

// Lets pending window messages run during long work on the window thread.
class MessagePump {
public:
    virtual ~MessagePump() = default;
    virtual void ProcessPending() = 0;
    virtual void Beep() = 0;
};
