#pragma once

#include "TExportFileSystem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

class OperatorQuestions;
class ProgressReporter;

// A folder of the navigator with its files, exported below the target as its relative path.
struct TExportFolderItem {
    QString relativePath;
    QStringList files;
};

// Copies titles onto the export target: checks the free space before every file, asks before
// overwriting, stops between files when cancel was pressed, and never leaves a half file: each
// copy goes to a hidden name in the target folder, is synced and renamed when complete; the run
// ends only when the target's device holds everything, and it first removes the hidden copies a
// crashed run left there.
// Threads: runs on the export dialog's worker; the questions and the reporter given to it must
// be callable from there (the dialog hands them to the window thread). Nothing else touches a
// running job.
class TExportJob {
public:
    static constexpr qint64 kBufferSize = 1048576;

    TExportJob(OperatorQuestions& questions, TExportFileSystem& fileSystem);

    // Entries from the last to the first into targetFolder (ends with a separator). Entries
    // answered "Nein", cancelled, refused for space or failed are taken out of files, so what
    // stays was copied or was missing at the source.
    void CopyFiles(QStringList& files, const QString& targetFolder, ProgressReporter& progress);
    // Folders in order, each into targetFolder plus its relative path (made when missing).
    void CopyFolders(const std::vector<TExportFolderItem>& folders, const QString& targetFolder,
                     ProgressReporter& progress);

    // The sources (or unsafe folder names) that could not be copied in the last run.
    const QStringList& Failed() const { return failed_; }
    // Sum of the sizes of the files that exist.
    static qint64 TotalSize(const QStringList& files);
    // The folder below target for a relative path; nothing when the path would leave target.
    static std::optional<QString> FolderBelow(const QString& targetFolder,
                                              const QString& relativePath);

private:
    enum class Step { Next, Stop };

    bool Begin(const QString& targetFolder, qint64 total, ProgressReporter& progress);
    // Cancel question when cancel was pressed: true to stop.
    bool CancelAnswered(bool withCheck, ProgressReporter& progress);
    // Space check, overwrite question and copy of one existing source. copied is false when
    // the entry was not copied (answered "Nein" or failed).
    Step ExportOne(const QString& source, const QString& targetFolder, bool overwriteUnasked,
                   ProgressReporter& progress, bool& copied);
    bool CopyOne(const QString& source, const QString& target, qint64 size,
                 ProgressReporter& progress);
    // Bytes of the current file, and the percent of all bytes as the reporter's position.
    void Report(ProgressReporter& progress, qint64 position, qint64 size);
    void End();

    OperatorQuestions& questions_;
    TExportFileSystem& fileSystem_;
    QByteArray buffer_;
    QStringList failed_;
    std::optional<int> lastAnswer_;
    qint64 total_ = 0;
    qint64 doneBefore_ = 0;
    QString currentName_;
    QString currentTarget_;
    QString target_;  // the run's target folder, synced at its end
};
