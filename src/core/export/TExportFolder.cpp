/*
 * Holds the root with a trailing separator, which NodePath relies on, and runs the folder commands
 * through Qt's file classes, logging refusals and failures to the export category.
 */
#include "TExportFolder.h"

#include "core/base/PlainName.h"

#include "core/base/Logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

void TExportFolder::SetRoot(const QString& folder)
{
    root_ = folder;
    // An empty root stays empty; RootExists tests for that first.
    if (!root_.isEmpty() && !root_.endsWith(QLatin1Char('/'))) root_ += QLatin1Char('/');
}

bool TExportFolder::RootExists() const
{
    return !root_.isEmpty() && QDir(root_).exists();
}

QString TExportFolder::RootCaption() const
{
    return QStringLiteral("Export [%1]").arg(root_);
}

QString TExportFolder::NodePath(const QStringList& nodeTexts) const
{
    if (nodeTexts.isEmpty()) return root_;
    // The trailing separator is dropped before one is added: root "/mnt/x/" with texts A and B
    // gives "/mnt/x/A/B".
    return root_.chopped(1) + QLatin1Char('/') + nodeTexts.join(QLatin1Char('/'));
}

QStringList TExportFolder::SubFolders() const
{
    QStringList folders;
    if (!RootExists()) return folders;
    QDirIterator it(root_, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    const QDir root(root_);
    while (it.hasNext()) folders << root.relativeFilePath(it.next());
    folders.sort(Qt::CaseInsensitive);  // a parent sorts before its children
    return folders;
}

bool TExportFolder::IsPlainName(const QString& name)
{
    return ::IsPlainName(name);
}

bool TExportFolder::CreateFolder(const QString& parentFolder, const QString& name)
{
    if (!IsPlainName(name)) {
        qCWarning(lcExport) << "folder name refused:" << name;
        return false;
    }
    // Creates one level only; it fails when the parent is missing or the folder already exists.
    return QDir(parentFolder).mkdir(name);
}

bool TExportFolder::DeleteFolder(const QString& folder) const
{
    // cleanPath removes trailing and doubled separators, so the root is refused however it is
    // written.
    if (QDir::cleanPath(folder) == QDir::cleanPath(root_)) return false;
    if (!QDir(folder).removeRecursively()) {
        qCWarning(lcExport) << "folder not deleted completely:" << folder;
        return false;
    }
    return true;
}

QStringList TExportFolder::DeleteFiles(const QString& folder, const QStringList& names)
{
    QStringList deleted;
    for (const QString& name : names) {
        // A name that is not plain is skipped without a log line and is absent from the result.
        if (!IsPlainName(name)) continue;
        const QString path = QDir(folder).filePath(name);
        if (QFile::remove(path))
            deleted << name;
        else
            qCWarning(lcExport) << "cannot delete" << path;
    }
    return deleted;
}
