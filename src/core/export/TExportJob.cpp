/*
 * Copies files onto an export target, reporting progress and asking the operator through
 * OperatorQuestions. A run goes Begin, then ExportOne for each file (space check, overwrite
 * question, CopyOne), then End, which syncs the device and lists the failures. Each copy is
 * written under a hidden part name, synced and renamed onto its final name, so the target holds
 * either the old file or the whole new one. failed_, lastAnswer_, total_ and doneBefore_ are the
 * run's shared state, reset in Begin.
 */
#include "TExportJob.h"

#include "core/base/Logging.h"
#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

const QString kQuestionCaption = QStringLiteral(" Frage ");
const QString kErrorCaption = QStringLiteral("Fehler");
const QString kOk = QStringLiteral("Ok");

int AskWithCheck(OperatorQuestions& questions, const QString& text, bool withCheck)
{
    MessageRequest request;
    request.caption = kQuestionCaption;
    request.text = text;
    request.showCheck = withCheck;
    request.picture = int(MessagePicture::Question);
    return questions.Ask(request);
}

}  // namespace

TExportJob::TExportJob(OperatorQuestions& questions, TExportFileSystem& fileSystem)
    : questions_(questions), fileSystem_(fileSystem)
{
}

// Only entries that are files add their size, so the total matches the sizes ExportOne later
// counts as done.
qint64 TExportJob::TotalSize(const QStringList& files)
{
    qint64 total = 0;
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (info.isFile()) total += info.size();
    }
    return total;
}

std::optional<QString> TExportJob::FolderBelow(const QString& targetFolder,
                                               const QString& relativePath)
{
    // The path is cleaned first so that a climb like "a/../.." is caught as "..". "a/./b" becomes
    // "a/b" and yields targetFolder + "a/b/". The result is joined without a separator, so
    // targetFolder must end with one.
    const QString cleaned = QDir::cleanPath(relativePath);
    if (QDir::isAbsolutePath(cleaned) || cleaned == QStringLiteral("..") ||
        cleaned.startsWith(QStringLiteral("../")))
        return std::nullopt;
    if (cleaned.isEmpty() || cleaned == QStringLiteral(".")) return targetFolder;
    return targetFolder + cleaned + QLatin1Char('/');
}

// Resets the run's state, so one job object can run again; the bar runs 0..100 because Report
// computes percentages.
bool TExportJob::Begin(const QString& targetFolder, qint64 total, ProgressReporter& progress)
{
    failed_.clear();
    lastAnswer_.reset();
    total_ = total;
    doneBefore_ = 0;
    progress.SetMaximum(100);
    // Without storage figures ExportOne could not check free space, so the run stops before
    // anything in the target is touched.
    if (!fileSystem_.StorageOf(targetFolder)) {
        qCWarning(lcExport) << "storage of" << targetFolder << "unknown; nothing copied";
        questions_.Notice(kErrorCaption,
                          QStringLiteral("Der Speicherplatz des Ziellaufwerks kann nicht "
                                         "ermittelt werden!\n-> Es wird nichts kopiert."),
                          kOk, int(MessagePicture::Error));
        return false;
    }
    buffer_.resize(kBufferSize);  // once per run
    target_ = targetFolder;
    // Part files are removed only from the top folder here; CopyFolders does the same in each
    // folder it copies into.
    fileSystem_.RemovePartFiles(targetFolder);  // a crashed run's hidden copies
    return true;
}

// Called on every path after a successful Begin, including a cancel or a full disk, so the buffer
// is always freed and the device synced.
void TExportJob::End()
{
    buffer_ = QByteArray();
    // Nothing is reported done before the copies are on the device.
    if (!target_.isEmpty() && !fileSystem_.Sync(target_))
        failed_ << QStringLiteral("(Zwischenspeicher des Ziellaufwerks nicht geschrieben: %1)")
                       .arg(target_);
    target_.clear();
    // At most one notice per run, listing every failed source and the sync line, if any.
    if (failed_.isEmpty()) return;
    questions_.Notice(kErrorCaption,
                      QStringLiteral("Folgende Dateien konnten nicht kopiert werden:\n") +
                          failed_.join(QLatin1Char('\n')),
                      kOk, int(MessagePicture::Error));
}

// Asks only when a cancel was requested; a No clears the request so the copy goes on. When the
// check box is shown, the answer is stored in lastAnswer_, the same field ExportOne reads for
// files that already exist.
bool TExportJob::CancelAnswered(bool withCheck, ProgressReporter& progress)
{
    if (!progress.CancelRequested()) return false;
    const int answer = AskWithCheck(
        questions_, QStringLiteral("Soll der Kopiervorgang tatsächlich abgebrochen werden?"),
        withCheck);
    if (withCheck) lastAnswer_ = answer;
    if (answer == kAnswerYes) return true;
    progress.ClearCancel();
    return false;
}

void TExportJob::CopyFiles(QStringList& files, const QString& targetFolder,
                           ProgressReporter& progress)
{
    QuestionBatch batch(questions_);
    if (!Begin(targetFolder, TotalSize(files), progress)) {
        files.clear();
        return;
    }
    // Walks from the end so that removeAt(i) leaves the indices still to come in place. On return
    // the list keeps only sources that were reached but not copied: missing ones, declined
    // overwrites and failed copies.
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        if (CancelAnswered(true, progress)) {
            // Indices 0..i, including the current one, were not reached yet and are dropped.
            files.erase(files.begin(), files.begin() + i + 1);
            break;
        }
        if (!QFileInfo(files[i]).isFile()) continue;  // stays listed, as the source is gone
        bool copied = false;
        if (ExportOne(files[i], targetFolder, true, progress, copied) == Step::Stop) {
            files.erase(files.begin(), files.begin() + i + 1);
            break;
        }
        // Copied sources leave the list; failed ones stay and are also in failed_.
        if (!copied) files.removeAt(i);
    }
    End();
}

// Folders go in list order and the files of each from last to first; a cancel or a stop ends the
// whole run, still through End.
void TExportJob::CopyFolders(const std::vector<TExportFolderItem>& folders,
                             const QString& targetFolder, ProgressReporter& progress)
{
    QuestionBatch batch(questions_);
    qint64 total = 0;
    for (const TExportFolderItem& folder : folders) total += TotalSize(folder.files);
    if (!Begin(targetFolder, total, progress)) return;
    for (const TExportFolderItem& folder : folders) {
        const std::optional<QString> below = FolderBelow(targetFolder, folder.relativePath);
        if (!below) {
            // A name from outside must not lead the copy out of the target.
            qCWarning(lcExport) << "folder outside the target refused:" << folder.relativePath;
            failed_ << folder.relativePath;
            continue;
        }
        // mkpath also creates missing parents and succeeds when the folder exists; if it fails,
        // all of that folder's files count as failed.
        if (!QDir().mkpath(*below)) {
            qCWarning(lcExport) << "cannot create" << *below;
            failed_ << folder.files;
            continue;
        }
        fileSystem_.RemovePartFiles(*below);
        for (qsizetype i = folder.files.size() - 1; i >= 0; --i) {
            // This cancel question has no check box, so it leaves lastAnswer_ unchanged.
            if (CancelAnswered(false, progress)) return End();
            if (!QFileInfo(folder.files[i]).isFile()) continue;
            bool copied = false;
            if (ExportOne(folder.files[i], *below, false, progress, copied) == Step::Stop)
                return End();
        }
    }
    End();
}

// Returns Stop only for missing storage figures or too little space; every other outcome, a failed
// copy or a declined overwrite included, goes on with Next.
TExportJob::Step TExportJob::ExportOne(const QString& source, const QString& targetFolder,
                                       bool overwriteUnasked, ProgressReporter& progress,
                                       bool& copied)
{
    const QFileInfo info(source);
    const QString target = targetFolder + info.fileName();
    const qint64 size = info.size();
    const std::optional<TExportFileSystem::Storage> storage = fileSystem_.StorageOf(targetFolder);
    // Free space is asked anew for each file, and a file exactly as large as the free space also
    // stops the run.
    if (!storage || size >= storage->free) {
        questions_.Notice(
            kErrorCaption,
            QStringLiteral(
                "Nicht genügend Speicherplatz auf dem Ziellaufwerk!\n-> Kopiervorgang wird "
                "abgebrochen."),
            kOk, int(MessagePicture::Error));
        return Step::Stop;
    }
    currentName_ = info.fileName();
    currentTarget_ = target;
    Report(progress, 0, size);
    const bool exists = QFileInfo::exists(target);
    // Asked for each existing file while DoNotAskAgain is false; each answer replaces lastAnswer_.
    if (exists && !questions_.DoNotAskAgain())
        lastAnswer_ = AskWithCheck(
            questions_,
            QStringLiteral("Die Datei existiert bereits im Zielverzeichniss!\nSoll diese "
                           "überschrieben werden?"),
            true);
    // Without an answer (the flag was set before the run) a file list overwrites, a folder
    // list leaves the file.
    const bool copy = !exists || (lastAnswer_ ? *lastAnswer_ == kAnswerYes : overwriteUnasked);
    if (copy) {
        copied = CopyOne(source, target, size, progress);
        if (!copied) failed_ << source;
    }
    // The file's full size counts as done even when it was skipped or failed, so the overall
    // percentage still advances past it.
    doneBefore_ += size;
    return Step::Next;
}

// Streams the source through the run's buffer into the part file, then flushes, fsyncs, closes and
// commits it; any failure removes the part file, and the old target is not renamed over.
bool TExportJob::CopyOne(const QString& source, const QString& target, qint64 size,
                         ProgressReporter& progress)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qCWarning(lcExport) << "cannot open" << source << input.errorString();
        return false;
    }
    const QString temporary = TExportFileSystem::PartFileOf(target);
    std::unique_ptr<QIODevice> output = fileSystem_.CreateTarget(temporary);
    if (!output) return false;
    bool ok = true;
    qint64 position = 0;
    for (;;) {
        // buffer_ has kBufferSize bytes only between Begin and End, so CopyOne must run inside a
        // run.
        const qint64 read = input.read(buffer_.data(), kBufferSize);
        if (read < 0) {
            qCWarning(lcExport) << "reading" << source << "failed:" << input.errorString();
            ok = false;
            break;
        }
        if (read > 0 && output->write(buffer_.constData(), read) != read) {
            qCWarning(lcExport) << "writing" << temporary << "failed:" << output->errorString();
            ok = false;
            break;
        }
        position += read;
        Report(progress, position, size);
        // A short read ends the loop; an empty source ends after one read of 0 and is still
        // committed as an empty file.
        if (read < kBufferSize) break;
    }
    // The cast gives null for a target device that is not a QFileDevice; that device then skips
    // fsync and the error check after close.
    auto* file = qobject_cast<QFileDevice*>(output.get());
    // On the device before it gets its name: a stick pulled later holds the whole file or none.
    if (ok && file && (!file->flush() || ::fsync(file->handle()) != 0)) {
        qCWarning(lcExport) << "syncing" << temporary << "failed:" << std::strerror(errno);
        ok = false;
    }
    output->close();
    if (ok && file && file->error() != QFileDevice::NoError) {
        qCWarning(lcExport) << "closing" << temporary << "failed:" << file->errorString();
        ok = false;
    }
    // The device is released before Commit, so the file is closed when it is renamed.
    output.reset();
    if (ok) ok = fileSystem_.Commit(temporary, target);
    // Removes the part file after any failure once it was created, including a failed rename.
    if (!ok && QFileInfo::exists(temporary) && !QFile::remove(temporary))
        qCWarning(lcExport) << "cannot remove the partial copy" << temporary;
    return ok;
}

// Percent is (doneBefore_ + position) / total_ * 100, truncated: 30 MB done before, 5 MB of the
// current file and a 70 MB total give 50; a zero total shows 0.
void TExportJob::Report(ProgressReporter& progress, qint64 position, qint64 size)
{
    progress.UpdateItem(position, size);
    const qint64 done = doneBefore_ + position;
    const int percent = total_ == 0 ? 0 : int(double(done) / double(total_) * 100.0);
    progress.Update(percent, currentName_, currentTarget_);
}
