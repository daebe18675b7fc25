#pragma once

#include "TThreadQuestions.h"
#include "core/export/TExportFileList.h"
#include "core/export/TExportFileSystem.h"
#include "core/export/TExportFolder.h"
#include "core/export/TExportJob.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QProgressBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TValueView;
class QDropEvent;

// The "Export" panel: the target folder as a tree, the audio files of the selected folder,
// the drive values, and drops of titles and folders that copy them onto the target.
class TExportPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitlesMime = "application/x-duomix-titles";
    // Names of playlists dragged from the playlist tree, one a line.
    static constexpr const char* kPlaylistsMime = "application/x-duomix-playlists";

    TExportPanel(OperatorQuestions& questions, QString& lastExportPath, QWidget* parent = nullptr);

    // The folders of the navigator's folder tree selection; set by the window.
    std::function<std::vector<TExportFolderItem>()> SelectedFolders;
    // The files of a saved playlist by its name, in order; set by the window. Each playlist
    // dropped from the tree gets its m3u8 from it.
    std::function<QStringList(const QString& playlistName)> PlaylistFiles;
    // A double-clicked file row with only that row selected: the file's full path to play.
    std::function<void(const QString& path)> OnPlayFile;
    // Drags from this widget are folder drags (the navigator's folder tree).
    QWidget* FolderTreeSource = nullptr;

    // Takes the folder as the target and rebuilds the tree.
    void SetExportFolder(const QString& folder);
    void RebuildExportTree();
    void RefreshDriveValues();
    // Exports into the selected node's folder; false when nothing ran.
    bool ExportFiles(const QStringList& files);
    bool ExportFolders(const std::vector<TExportFolderItem>& folders, QTreeWidgetItem* node);

    QLineEdit* FolderEdit = nullptr;
    QTreeWidget* ExportTree = nullptr;
    QTreeWidget* FileList = nullptr;
    QProgressBar* DriveSpace = nullptr;
    TValueView* DriveNameValue = nullptr;
    TValueView* DriveMemValue = nullptr;
    TValueView* DriveFreeMemValue = nullptr;
    TValueView* DriveUsedMemValue = nullptr;

    const TExportFolder& Folder() const { return folder_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Browse();
    QString NodePath(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* SelectedNode() const;
    QTreeWidgetItem* AddPath(QTreeWidgetItem* below, const QString& relativePath);
    void ListSelectedFolder();
    void ShowFileRows();
    void NewFolder();
    void DeleteFolder();
    void DeleteFiles();
    void ExpandAll(bool expand);
    bool HandleDrop(QObject* target, QDropEvent* event);

    OperatorQuestions& questions_;
    QString& lastExportPath_;
    TThreadQuestions threadQuestions_;
    TExportFileSystem fileSystem_;
    TExportFolder folder_;
    TExportFileList files_;
};
