#pragma once

#include "core/views/TFolderTree.h"

#include <QTreeWidget>

#include <functional>

// The folder tree `DirTree` of the navigator: shows the core's tree of imported folders and
// forwards selections, Ctrl+Up and drags.
class TDirTreeView : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitlesMime = "application/x-duomix-titles";

    explicit TDirTreeView(TFolderTree& tree, QWidget* parent = nullptr);

    // The selection changed (not while Rebuild runs).
    std::function<void()> OnSelectionTitles;
    // Ctrl+Up: the titles of the selection go to the current playlist.
    std::function<void()> OnAppendToPlaylist;
    bool ShowSubfolders = true;

    // Builds the items anew from the core's tree.
    void Rebuild();
    // The titles of the selection as the "Unterordner Darstellen" switch says.
    TTitleList SelectionTitles() const;
    void SelectAllRoots();
    // Selects the folder of a title; false when the path does not match completely.
    bool LocateFolder(const QString& filePath);
    static const TFolderTree::Node* NodeOf(const QTreeWidgetItem* item);
    // The focused folder as stored (TFolderTree::SelectionText), and back.
    QString FocusedPathText() const;
    bool FocusPathText(const QString& text);

    // A drag carries the titles of the selection.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override { return {QString::fromLatin1(kTitlesMime)}; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddItems(QTreeWidgetItem* parent, const TFolderTree::Node& node);
    QTreeWidgetItem* ItemOf(const TFolderTree::Node* node) const;
    void UpdateIcon(QTreeWidgetItem* item);

    TFolderTree& tree_;
    bool rebuilding_ = false;
};
