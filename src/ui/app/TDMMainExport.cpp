/*
 * Puts the export panel into the "ExportPanel" dock, starting from the last export path in the
 * settings, and wires it to the core through callbacks. A dropped or chosen file plays crossfaded,
 * and a playlist name turns into its titles' file names. The selected folders of the navigator's
 * tree are passed on only when that tree exists.
 */
#include "TDMMain.h"

#include "TDmOperatorUi.h"

#include "core/app/TDMCore.h"
#include "core/export/ExportFolderItems.h"
#include "core/musicdb/DMPlayList.h"
#include "ui/export/TExportPanel.h"
#include "ui/musicdb/TMusicNavigator.h"
#include "ui/views/TDirTreeView.h"

#include <QDockWidget>

void TDMMain::BindExport()
{
    QDockWidget* dock = Panel(QStringLiteral("ExportPanel"));
    Export = new TExportPanel(*operatorUi_, core_->IniImage().Export.LastExportPath, dock);
    dock->setWidget(Export);
    Export->OnPlayFile = [this](const QString& path) { core_->PlayFileCrossfaded(path); };
    // An unknown playlist name yields an empty list, and null titles inside a playlist are
    // skipped.
    Export->PlaylistFiles = [this](const QString& name) {
        QStringList files;
        if (const DMPlayList* playlist = core_->MusicDB().FindPlaylist(name)) {
            for (int i = 0; i < playlist->TitleCount(); ++i) {
                if (const TPlayerTitle* title = playlist->TitleAt(i)) files << title->FileName;
            }
        }
        return files;
    };
    // Without a navigator or its folder tree the panel keeps no folder source and no
    // folder-selection callback.
    if (!Navigator || !Navigator->DirTree) return;
    TDirTreeView* folders = Navigator->DirTree;
    Export->FolderTreeSource = folders;
    Export->SelectedFolders = [folders] {
        std::vector<const TFolderTree::Node*> nodes;
        for (const QTreeWidgetItem* item : folders->selectedItems()) {
            if (const TFolderTree::Node* node = TDirTreeView::NodeOf(item)) nodes.push_back(node);
        }
        return ExportFolderItems(nodes);
    };
}
