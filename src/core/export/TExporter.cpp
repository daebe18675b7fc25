/*
 * Runs one export after a guard: an empty list, an empty target or a missing folder answers false
 * before anything starts; otherwise a TExportJob works inside the progress runner over a range of
 * 100, and for files, what the job left in the list goes to the shown list.
 */
#include "TExporter.h"

#include "TExportFileList.h"
#include "core/base/ProgressRunner.h"

#include <QDir>

namespace {

// The job wants a closing separator; only "/" is looked for, so "C:/Out" becomes "C:/Out/".
QString WithSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

TExporter::TExporter(OperatorQuestions& questions, ProgressRunner& runner,
                     TExportFileSystem& fileSystem)
    : questions_(questions), runner_(runner), fileSystem_(fileSystem)
{
}

bool TExporter::ExportFiles(QStringList files, const QString& targetFolder, TExportFileList& shown,
                            bool targetShown)
{
    if (files.isEmpty() || targetFolder.isEmpty() || !QDir(targetFolder).exists()) return false;
    TExportJob job(questions_, fileSystem_);
    runner_.Run(100, {}, ProgressJob::ExportFiles, [&](ProgressReporter& progress) {
        job.CopyFiles(files, WithSeparator(targetFolder), progress);
    });
    if (targetShown) shown.AddExported(files);
    return true;
}

bool TExporter::ExportFolders(const std::vector<TExportFolderItem>& folders,
                              const QString& targetFolder)
{
    if (folders.empty() || targetFolder.isEmpty() || !QDir(targetFolder).exists()) return false;
    TExportJob job(questions_, fileSystem_);
    runner_.Run(100, {}, ProgressJob::ExportFiles, [&](ProgressReporter& progress) {
        job.CopyFolders(folders, WithSeparator(targetFolder), progress);
    });
    return true;
}
