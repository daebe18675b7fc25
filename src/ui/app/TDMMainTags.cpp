/*
 * Wires the tag editing panel, the database removal callbacks and the music database ribbon tab
 * into the main window. The panel is filled from the database selection through the core's shared
 * TTagPanel. It is refreshed after an apply, a picture edit, a selection change, or when its dock
 * becomes visible. RefreshTagPanel does nothing while the dock is hidden. The ribbon commands pass
 * folder and title selections from the navigator's folder tree to the core's removal, sync and
 * repair routines. BindTags uses MusicDb, History and Navigator without checks, so they must be
 * built first.
 */
#include "TDMMain.h"

#include "TDmOperatorUi.h"
#include "core/titles/PlayerTitleInfo.h"
#include "ui/musicdb/TCreateCover.h"
#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/musicdb/TMusicNavigator.h"
#include "ui/musicdb/TTagEditPanel.h"
#include "ui/playlist/THistoryPanel.h"
#include "ui/views/TDirTreeView.h"
#include "ui/widgets/TRibbon.h"
#include "ui/widgets/TRibbonGroup.h"
#include "ui/widgets/TRibbonTab.h"

#include <QAction>
#include <QDockWidget>
#include <QStyle>
#include <QToolButton>

void TDMMain::BindTags()
{
    QDockWidget* dock = Panel(QStringLiteral("TagPanel"));
    TagEdit = new TTagEditPanel(dock);
    dock->setWidget(TagEdit);
    // Writes the panel's texts into the selected titles, then reloads the panel so it shows what
    // was stored.
    TagEdit->OnApply = [this] {
        TTagPanel::Apply(core_->MusicDB(), MusicDb->SelectedTitles(), TagEdit->Texts());
        RefreshTagPanel();
    };
    // One lambda serves both the panel's picture button and the ribbon command below. An empty
    // selection opens no dialog.
    const auto editPictures = [this] {
        const TTitleList titles = MusicDb->SelectedTitles();
        if (titles.empty()) return;
        TCreateCover dialog(*operatorUi_, titles, this);
        dialog.exec();
        RefreshTagPanel();
    };
    TagEdit->OnEditPictures = editPictures;
    MusicDb->OnSelectionChanged = [this] { RefreshTagPanel(); };
    connect(dock, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown) RefreshTagPanel();
    });

    MusicDb->OnRemoveSelected = [this](const TTitleList& titles) { core_->RemoveSelected(titles); };
    History->OnRemoveFromDatabase = [this] { MusicDb->RemoveSelected(); };

    TRibbonTab* tab = Ribbon->Tab(QStringLiteral("MusicDbTab"));
    // Makes one ribbon command, large or small. The action parameter is generic, so each lambda
    // keeps its own signature; for example, the write-mode one takes the checked state.
    const auto add = [this](TRibbonGroup* group, bool large, const char* name, const QString& text,
                            QStyle::StandardPixmap icon, auto action) {
        QAction* a =
            TRibbon::NewCommand(this, QString::fromLatin1(name), text, style()->standardIcon(icon));
        connect(a, &QAction::triggered, this, action);
        if (large)
            group->AddLargeAction(a);
        else
            group->AddSmallAction(a);
        return a;
    };
    TRibbonGroup* edit = tab->AddGroup(QStringLiteral("Bearbeiten"), QStringLiteral("EditGroup"));
    // The panel's write-mode button and this one are one switch.
    QAction* writeMode =
        add(edit, true, "WriteMode_Btn", QStringLiteral("Musik DB im Schreibmodus"),
            QStyle::SP_FileDialogContentsView,
            [this](bool on) { MusicDb->WriteModeBtn->setChecked(on); });
    // Toggling the action checks the panel's button, and the button's toggled signal checks the
    // action. Setting an unchanged checked state emits nothing, so the two do not call each other
    // endlessly.
    writeMode->setCheckable(true);
    connect(MusicDb->WriteModeBtn, &QToolButton::toggled, writeMode, &QAction::setChecked);
    add(edit, true, "dxEditPictures", QStringLiteral("Bilder der selektierten Titel bearbeiten"),
        QStyle::SP_FileDialogInfoView, editPictures);
    add(edit, false, "DeleteSelectedTitles_Btn",
        QStringLiteral("Markierte Titel löschen (Strg + Entfernen)"), QStyle::SP_TrashIcon,
        [this] { MusicDb->RemoveSelected(); });

    TRibbonGroup* care =
        tab->AddGroup(QStringLiteral("Wartung"), QStringLiteral("MaintenanceGroup"));
    add(care, false, "RemoveFolder_Btn", QStringLiteral("Verzeichnis entfernen ..."),
        QStyle::SP_DirClosedIcon, [this] { core_->RemoveFolder(FolderSelectionWithSubfolders()); });
    add(care, false, "SyncFolder_Btn", QStringLiteral("Verzeichnis synchronisieren"),
        QStyle::SP_BrowserReload, [this] {
            // A current folder item is needed. Without one, nothing is synced.
            const TFolderTree::Node* node = TDirTreeView::NodeOf(Navigator->DirTree->currentItem());
            if (node) core_->SyncFolder(node->Path(), Navigator->DirTree->SelectionTitles());
        });
    add(care, false, "RemoveMissing_Btn", QStringLiteral("Nicht vorhandene Titel entfernen"),
        QStyle::SP_MessageBoxWarning, [this] {
            // Gathers every title in the database by index and hands all of them to RemoveMissing
            // with false. The folder command below passes its selection with true.
            TTitleList all;
            for (int i = 0; i < core_->MusicDB().Count(); ++i)
                all.push_back(core_->MusicDB().TitleAt(i));
            core_->RemoveMissing(all, false);
        });
    add(care, false, "RemoveMissingFolder_Btn",
        QStringLiteral("Nicht mehr vorhandene im ausgewähltem Ordner Dateien entfernen..."),
        QStyle::SP_DirIcon,
        [this] { core_->RemoveMissing(Navigator->DirTree->SelectionTitles(), true); });
    add(care, false, "CorrectTrackNumbers_Btn",
        QStringLiteral("Titelnummerierung Auto. korrigieren..."), QStyle::SP_ArrowDown,
        [this] { core_->MusicDB().CorrectTrackNumbers(); });
}

void TDMMain::RefreshTagPanel()
{
    // A missing panel or a hidden dock skips the refresh. Showing the dock calls this again
    // through the visibility connection.
    if (!TagEdit || !Panel(QStringLiteral("TagPanel"))->isVisible()) return;
    TTagPanel& panel = core_->TagPanel();
    panel.Fill(MusicDb->SelectedTitles());
    TagEdit->Show(panel);
    TPlayerTitle* title = panel.CoverTitle();
    // Without a cover title, the panel gets an empty byte array instead of a picture.
    TagEdit->ShowPicture(title ? ReadCoverFromFile(title->FileName) : QByteArray());
}

// Turns the selected folder-tree items into nodes, dropping items that have none. TFolderTree then
// collects their titles, given the current item's node and true.
TTitleList TDMMain::FolderSelectionWithSubfolders() const
{
    std::vector<const TFolderTree::Node*> nodes;
    for (const QTreeWidgetItem* item : Navigator->DirTree->selectedItems()) {
        if (const TFolderTree::Node* node = TDirTreeView::NodeOf(item)) nodes.push_back(node);
    }
    return TFolderTree::SelectionTitles(
        nodes, TDirTreeView::NodeOf(Navigator->DirTree->currentItem()), true);
}
