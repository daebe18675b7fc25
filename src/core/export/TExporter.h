#pragma once

#include "TExportJob.h"

class ProgressRunner;
class TExportFileList;

// One export from the panel: runs the job in the progress dialog when the target exists and
// there is something to copy, then lists the copied files when they went to the shown folder.
class TExporter {
public:
    TExporter(OperatorQuestions& questions, ProgressRunner& runner, TExportFileSystem& fileSystem);

    // False when nothing ran (the target is missing or the list is empty).
    bool ExportFiles(QStringList files, const QString& targetFolder, TExportFileList& shown,
                     bool targetShown);
    bool ExportFolders(const std::vector<TExportFolderItem>& folders, const QString& targetFolder);

private:
    OperatorQuestions& questions_;
    ProgressRunner& runner_;
    TExportFileSystem& fileSystem_;
};
