#include "TDMMain.h"

#include "TDmOperatorUi.h"
#include "core/titles/PlayerTitleInfo.h"
#include "ui/musicdb/TCreateCover.h"
#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/musicdb/TMusicNavigator.h"
#include "ui/musicdb/TTagEditPanel.h"
#include "ui/playlist/THistoryPanel.h"
#include "ui/views/TDirTreeView.h"

#include <QAction>
#include <QDockWidget>
#include <QShortcut>
#include <QToolBar>

void TDMMain::BindTags()
{
    QDockWidget* dock = Panel(QStringLiteral("TagPanel"));
    TagEdit = new TTagEditPanel(dock);
    dock->setWidget(TagEdit);
    TagEdit->OnApply = [this] {
        TTagPanel::Apply(core_->MusicDB(), MusicDb->SelectedTitles(), TagEdit->Texts());
        RefreshTagPanel();
    };
    const auto editPictures = [this] {
        const TTitleList titles = MusicDb->SelectedTitles();
        if (titles.empty()) return;
        TCreateCover dialog(*operatorUi_, titles, this);
        dialog.exec();
        RefreshTagPanel();
    };
    TagEdit->OnEditPictures = editPictures;
    auto* picturesKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(picturesKey, &QShortcut::activated, this, editPictures);
    MusicDb->OnSelectionChanged = [this] { RefreshTagPanel(); };
    connect(dock, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown) RefreshTagPanel();
    });

    MusicDb->OnRemoveSelected = [this](const TTitleList& titles) { core_->RemoveSelected(titles); };
    History->OnRemoveFromDatabase = [this] { MusicDb->RemoveSelected(); };

    auto* bar = addToolBar(QStringLiteral("Musikdatenbank"));
    bar->setObjectName(QStringLiteral("MusicDbBar"));
    bar->setMovable(false);
    const auto add = [this, bar](const char* name, const QString& text, auto action) {
        QAction* a = bar->addAction(text, this, action);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    add("DeleteSelectedTitles_Btn", QStringLiteral("Markierte Titel löschen (Strg + Entfernen)"),
        [this] { MusicDb->RemoveSelected(); });
    add("RemoveFolder_Btn", QStringLiteral("Verzeichnis entfernen ..."),
        [this] { core_->RemoveFolder(FolderSelectionWithSubfolders()); });
    add("SyncFolder_Btn", QStringLiteral("Verzeichnis synchronisieren"), [this] {
        const TFolderTree::Node* node = TDirTreeView::NodeOf(Navigator->DirTree->currentItem());
        if (node) core_->SyncFolder(node->Path(), Navigator->DirTree->SelectionTitles());
    });
    add("RemoveMissing_Btn", QStringLiteral("Nicht vorhandene Titel entfernen"), [this] {
        TTitleList all;
        for (int i = 0; i < core_->MusicDB().Count(); ++i)
            all.push_back(core_->MusicDB().TitleAt(i));
        core_->RemoveMissing(all, false);
    });
    add("RemoveMissingFolder_Btn",
        QStringLiteral("Nicht mehr vorhandene im ausgewähltem Ordner Dateien entfernen..."),
        [this] { core_->RemoveMissing(Navigator->DirTree->SelectionTitles(), true); });
    add("CorrectTrackNumbers_Btn", QStringLiteral("Titelnummerierung Auto. korrigieren..."),
        [this] { core_->MusicDB().CorrectTrackNumbers(); });
}

void TDMMain::RefreshTagPanel()
{
    if (!TagEdit || !Panel(QStringLiteral("TagPanel"))->isVisible()) return;
    TTagPanel& panel = core_->TagPanel();
    panel.Fill(MusicDb->SelectedTitles());
    TagEdit->Show(panel);
    TPlayerTitle* title = panel.CoverTitle();
    TagEdit->ShowPicture(title ? ReadCoverFromFile(title->FileName) : QByteArray());
}

TTitleList TDMMain::FolderSelectionWithSubfolders() const
{
    std::vector<const TFolderTree::Node*> nodes;
    for (const QTreeWidgetItem* item : Navigator->DirTree->selectedItems()) {
        if (const TFolderTree::Node* node = TDirTreeView::NodeOf(item)) nodes.push_back(node);
    }
    return TFolderTree::SelectionTitles(
        nodes, TDirTreeView::NodeOf(Navigator->DirTree->currentItem()), true);
}
