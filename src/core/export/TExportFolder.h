#pragma once

#include <QString>
#include <QStringList>

// The export target of the panel: its root folder, the paths of tree nodes, and the folder
// commands. Names typed by the operator are single folder names: a separator or ".." is refused
// so that no name can reach outside the node's folder.
class TExportFolder {
public:
    // The chosen folder; a separator is appended when missing.
    void SetRoot(const QString& folder);
    const QString& Root() const { return root_; }
    bool RootExists() const;
    // "Export [<root>]"
    QString RootCaption() const;

    // The root for no texts; otherwise the root followed by the node texts below it.
    QString NodePath(const QStringList& nodeTexts) const;
    // All folders below the root, relative, parents before their children.
    QStringList SubFolders() const;

    static bool IsPlainName(const QString& name);
    // One new folder inside parentFolder; false when the name is not plain or it fails.
    static bool CreateFolder(const QString& parentFolder, const QString& name);
    // The folder with all its contents; never the root itself.
    bool DeleteFolder(const QString& folder) const;
    // Files of one folder by name; returns the names that were deleted.
    static QStringList DeleteFiles(const QString& folder, const QStringList& names);

private:
    QString root_;
};
