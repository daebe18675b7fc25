/*
 * Shows an export folder as a tree of its subfolders, the files of the selected folder and the
 * drive's figures, and copies into it what is dropped. folder_ keeps the root and turns tree items
 * into paths, files_ keeps the file rows and redraws the list through its OnChanged, and changes
 * to the folder end with RefreshDriveValues. Titles dropped on the file list are copied with
 * TExporter into the selected folder behind a TExportFiles dialog, with an m3u8 for each dragged
 * playlist; folders dragged from FolderTreeSource onto the tree are copied below the item they
 * land on. Both copies start from a zero timer after the drop.
 */
#include "TExportPanel.h"

#include "TExportFiles.h"
#include "core/export/TDriveValues.h"
#include "core/export/TExporter.h"
#include "core/export/TPlaylistExport.h"
#include "ui/playlist/TCreateName.h"
#include "ui/widgets/TTreeIcons.h"
#include "ui/widgets/TValueView.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// With text the button shows only that text and the icon is ignored; an empty text gives the
// standard icon instead.
QToolButton* Button(QWidget* parent, const QString& text, const QString& hint,
                    QStyle::StandardPixmap icon, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    if (text.isEmpty())
        button->setIcon(parent->style()->standardIcon(icon));
    else
        button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

TValueView* Value(QWidget* parent, const char* name, const QString& label)
{
    auto* view = new TValueView(parent);
    view->setObjectName(QString::fromLatin1(name));
    // The longest name, "Belegter Speicher:", in full in whatever font the desktop uses.
    view->Options.NameWidth =
        view->fontMetrics().horizontalAdvance(QStringLiteral("Belegter Speicher:")) + 8;
    view->SetNameText(label);
    view->SetValueText(QStringLiteral("--"));
    view->setMinimumHeight(22);
    return view;
}

}  // namespace

TExportPanel::TExportPanel(OperatorQuestions& questions, QString& lastExportPath, QWidget* parent)
    : QWidget(parent),
      questions_(questions),
      lastExportPath_(lastExportPath),
      threadQuestions_(questions, this)
{
    setObjectName(QStringLiteral("ExportPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* folderRow = new QHBoxLayout;
    FolderEdit = new QLineEdit(this);
    FolderEdit->setObjectName(QStringLiteral("FolderEdit"));
    // Read-only with no context menu: the folder changes only through Browse and SetExportFolder.
    FolderEdit->setReadOnly(true);
    FolderEdit->setContextMenuPolicy(Qt::NoContextMenu);
    auto* browse = Button(this, QStringLiteral("..."), QStringLiteral("Verzeichnis auswählen..."),
                          QStyle::SP_DirOpenIcon, "FolderEditButton");
    connect(browse, &QToolButton::clicked, this, &TExportPanel::Browse);
    folderRow->addWidget(FolderEdit);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);

    auto* buttons = new QHBoxLayout;
    auto* newFolder = Button(this, QStringLiteral("Neues Verzeichniss..."),
                             QStringLiteral("Neues Verzeichniss erstellen"),
                             QStyle::SP_FileDialogNewFolder, "NewFolderButton");
    auto* deleteFolder =
        Button(this, QStringLiteral("Lösche Verzeichniss..."),
               QStringLiteral("Selektiertes Verzeichniss mit allen\r\nUnterverzeichnissen löschen"),
               QStyle::SP_TrashIcon, "DeleteFolderButton");
    auto* expand = Button(this, {}, QStringLiteral("Alle Verzeichnis-Ebenen darstellen"),
                          QStyle::SP_ArrowDown, "ExpandAllButton");
    auto* collapse = Button(this, {}, QStringLiteral("Alle Verzeichnis-Ebenen ausblenden"),
                            QStyle::SP_ArrowUp, "CollapseAllButton");
    auto* deleteFiles = Button(this, {}, QStringLiteral("Lösche selektierte Dateien"),
                               QStyle::SP_DialogDiscardButton, "DeleteFilesButton");
    auto* reread = Button(this, QStringLiteral("Neu Einlesen"), QString(), QStyle::SP_BrowserReload,
                          "RereadButton");
    connect(newFolder, &QToolButton::clicked, this, &TExportPanel::NewFolder);
    connect(deleteFolder, &QToolButton::clicked, this, &TExportPanel::DeleteFolder);
    connect(expand, &QToolButton::clicked, this, [this] { ExpandAll(true); });
    connect(collapse, &QToolButton::clicked, this, [this] { ExpandAll(false); });
    connect(deleteFiles, &QToolButton::clicked, this, &TExportPanel::DeleteFiles);
    connect(reread, &QToolButton::clicked, this, &TExportPanel::RebuildExportTree);
    for (QToolButton* button : {newFolder, deleteFolder, expand, collapse, deleteFiles, reread})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    ExportTree = new QTreeWidget(this);
    ExportTree->setObjectName(QStringLiteral("ExportTree"));
    ExportTree->setHeaderHidden(true);
    ExportTree->setAcceptDrops(true);
    // Drag events reach the viewport, not the tree widget, so the filter sits there; eventFilter
    // tells the two viewports apart.
    ExportTree->viewport()->installEventFilter(this);
    // Selecting a folder lists its files, including the selection RebuildExportTree makes on the
    // root.
    connect(ExportTree, &QTreeWidget::currentItemChanged, this, &TExportPanel::ListSelectedFolder);
    // Copied into both lambdas below, so open and closed folder icons follow each expansion and
    // collapse.
    auto setIcon = [this](QTreeWidgetItem* item, bool open) {
        item->setIcon(0, TTreeIcons::Of(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    };
    connect(ExportTree, &QTreeWidget::itemExpanded, this,
            [setIcon](QTreeWidgetItem* item) { setIcon(item, true); });
    connect(ExportTree, &QTreeWidget::itemCollapsed, this,
            [setIcon](QTreeWidgetItem* item) { setIcon(item, false); });
    layout->addWidget(ExportTree, 3);

    FileList = new QTreeWidget(this);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setHeaderLabels({QStringLiteral("Datei"), QStringLiteral("Größe")});
    FileList->setRootIsDecorated(false);
    FileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FileList->header()->setStretchLastSection(false);
    FileList->setAcceptDrops(true);
    FileList->viewport()->installEventFilter(this);
    connect(FileList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QTreeWidgetItem* node = SelectedNode();
        // Plays only when exactly one file row is selected and OnPlayFile is set; the path is the
        // selected folder's path joined with the row's file name.
        if (!item || !node || FileList->selectedItems().size() != 1 || !OnPlayFile) return;
        OnPlayFile(QDir(NodePath(node)).filePath(item->text(0)));
    });
    layout->addWidget(FileList, 3);

    auto* drive = new QGridLayout;
    DriveNameValue = Value(this, "DriveNameValue", QStringLiteral("Laufwerk:"));
    DriveMemValue = Value(this, "DriveMemValue", QStringLiteral("Größe:"));
    DriveFreeMemValue = Value(this, "DriveFreeMemValue", QStringLiteral("Freier Speicher:"));
    DriveUsedMemValue = Value(this, "DriveUsedMemValue", QStringLiteral("Belegter Speicher:"));
    drive->addWidget(DriveNameValue, 0, 0);
    drive->addWidget(DriveMemValue, 0, 1);
    drive->addWidget(DriveFreeMemValue, 1, 0);
    drive->addWidget(DriveUsedMemValue, 1, 1);
    DriveSpace = new QProgressBar(this);
    DriveSpace->setObjectName(QStringLiteral("DriveSpace"));
    DriveSpace->setRange(0, 100);
    DriveSpace->setValue(0);
    drive->addWidget(DriveSpace, 2, 0, 1, 2);
    layout->addLayout(drive);

    // Every change in files_ redraws the whole file list.
    files_.OnChanged = [this] { ShowFileRows(); };
}

void TExportPanel::Browse()
{
    // The dialog opens at the current root when it exists, otherwise at the last export path; the
    // isEmpty checks matter because QDir of an empty string is the working directory, which
    // exists.
    QString start;
    if (QDir(folder_.Root()).exists() && !folder_.Root().isEmpty())
        start = folder_.Root();
    else if (!lastExportPath_.isEmpty() && QDir(lastExportPath_).exists())
        start = lastExportPath_;
    // The native dialog shows no text of its own; the caption carries the request.
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Verzeichnis auswählen..."), start);
    // Cancelling the dialog returns an empty string and changes nothing.
    if (chosen.isEmpty()) return;
    // lastExportPath_ is the caller's string, so the choice outlives this panel.
    lastExportPath_ = chosen;
    SetExportFolder(chosen);
}

void TExportPanel::SetExportFolder(const QString& folder)
{
    folder_.SetRoot(folder);
    // The edit shows the root as folder_ keeps it, not the argument as passed.
    FolderEdit->setText(folder_.Root());
    RebuildExportTree();
}

void TExportPanel::RebuildExportTree()
{
    // Clearing first means an empty root leaves an empty tree and file list; the drive figures are
    // refreshed in either case.
    ExportTree->clear();
    files_.Clear();
    if (!folder_.Root().isEmpty()) {
        // The item starts with a placeholder caption and gets RootCaption once the subfolders are
        // in; making it current lists the root's files through currentItemChanged.
        auto* root = new QTreeWidgetItem(ExportTree, {QStringLiteral("Export")});
        root->setIcon(0, TTreeIcons::Of(QStyle::SP_DirClosedIcon));
        for (const QString& relative : folder_.SubFolders()) AddPath(root, relative);
        root->setText(0, folder_.RootCaption());
        root->setExpanded(true);
        ExportTree->setCurrentItem(root);
    }
    RefreshDriveValues();
}

QTreeWidgetItem* TExportPanel::AddPath(QTreeWidgetItem* below, const QString& relativePath)
{
    QTreeWidgetItem* node = below;
    // Walks the path one segment at a time, reusing a child with the same text and creating the
    // missing ones: A/B under the root finds or makes A, then B inside it, and returns B. A folder
    // already in the tree is never added twice, and a path with no segments returns below itself.
    for (const QString& part : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i) {
            if (node->child(i)->text(0) == part) next = node->child(i);
        }
        if (!next) {
            next = new QTreeWidgetItem(node, {part});
            next->setIcon(0, TTreeIcons::Of(QStyle::SP_DirClosedIcon));
        }
        node = next;
    }
    return node;
}

void TExportPanel::RefreshDriveValues()
{
    const std::optional<TDriveValues> values = TDriveValues::Read(fileSystem_, folder_.Root());
    // When the figures cannot be read, the previous ones stay on screen.
    if (!values) return;
    DriveNameValue->SetValueText(values->name);
    DriveMemValue->SetValueText(values->size);
    DriveFreeMemValue->SetValueText(values->free);
    DriveUsedMemValue->SetValueText(values->used);
    DriveSpace->setValue(values->usedPercent);
}

QString TExportPanel::NodePath(const QTreeWidgetItem* item) const
{
    QStringList texts;
    // Collects captions from the item up to, but not including, the top-level item, which stands
    // for the root: root, A, B gives A and B, and the root item itself gives an empty list.
    for (const QTreeWidgetItem* up = item; up && up->parent(); up = up->parent())
        texts.prepend(up->text(0));
    return folder_.NodePath(texts);
}

QTreeWidgetItem* TExportPanel::SelectedNode() const
{
    QTreeWidgetItem* item = ExportTree->currentItem();
    // Falls back to the top-level item when nothing is current; null only for an empty tree.
    return item ? item : ExportTree->topLevelItem(0);
}

void TExportPanel::ListSelectedFolder()
{
    QTreeWidgetItem* node = SelectedNode();
    if (!node) return;
    const QString folder = NodePath(node);
    // A folder that no longer exists gets an empty list instead of a listing.
    if (QDir(folder).exists())
        files_.List(folder);
    else
        files_.Clear();
}

void TExportPanel::ShowFileRows()
{
    // Painting stays off while the rows are rebuilt, so the list is drawn once.
    FileList->setUpdatesEnabled(false);
    FileList->clear();
    for (const TExportFileList::Row& row : files_.Rows()) {
        auto* item = new QTreeWidgetItem(FileList, {row.name, row.size});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    FileList->setUpdatesEnabled(true);
}

bool TExportPanel::ExportFiles(const QStringList& files)
{
    QTreeWidgetItem* node = SelectedNode();
    if (!node) return false;
    // Dialog and exporter live only for this copy; the exporter gets threadQuestions_ rather than
    // questions_.
    TExportFiles dialog(this);
    TExporter exporter(threadQuestions_, dialog, fileSystem_);
    const bool ran = exporter.ExportFiles(files, NodePath(node), files_, true);
    // The drive figures are refreshed whether or not the copy ran.
    RefreshDriveValues();
    return ran;
}

bool TExportPanel::ExportFolders(const std::vector<TExportFolderItem>& folders,
                                 QTreeWidgetItem* node)
{
    if (!node) return false;
    TExportFiles dialog(this);
    TExporter exporter(threadQuestions_, dialog, fileSystem_);
    if (!exporter.ExportFolders(folders, NodePath(node))) return false;
    // The new folders join the tree below the node without a rebuild.
    for (const TExportFolderItem& folder : folders) {
        // Only folders for which TExportJob::FolderBelow holds against "/" are added, each through
        // AddPath so shared parents appear once.
        if (TExportJob::FolderBelow(QStringLiteral("/"), folder.relativePath))
            AddPath(node, folder.relativePath);
    }
    node->setExpanded(true);
    RefreshDriveValues();
    return true;
}

void TExportPanel::NewFolder()
{
    QTreeWidgetItem* node = SelectedNode();
    if (!node) return;
    QStringList names;
    // The names already below the node go to TCreateName together with the questions.
    for (int i = 0; i < node->childCount(); ++i) names << node->child(i)->text(0);
    const std::optional<QString> name =
        TCreateName::Execute(this, true, names, QString(), questions_);
    if (!name) return;
    // On failure the operator gets a notice and the tree stays as it was; on success the new
    // folder is added, scrolled to and made current, which lists it.
    if (!TExportFolder::CreateFolder(NodePath(node), *name)) {
        questions_.Notice(
            QStringLiteral("Fehler"),
            QStringLiteral("Das Verzeichniss \"%1\" konnte nicht erstellt werden!").arg(*name),
            QStringLiteral("Ok"), int(MessagePicture::Error));
        return;
    }
    QTreeWidgetItem* child = AddPath(node, *name);
    ExportTree->scrollToItem(child);
    ExportTree->setCurrentItem(child);
}

void TExportPanel::DeleteFolder()
{
    QTreeWidgetItem* node = ExportTree->currentItem();
    // Uses the current item rather than SelectedNode and needs a parent, so the root item is never
    // deleted, nor a folder that is already gone.
    if (!node || !node->parent() || !QDir(NodePath(node)).exists()) return;
    if (questions_.Question(QStringLiteral(" Frage "),
                            QStringLiteral("Soll das ausgewählte Verzeichniss wirklich gelöscht "
                                           "werden?"),
                            int(MessagePicture::Question)) != kAnswerYes)
        return;
    // Deleting the item also removes its children from the tree; after a failed delete the tree is
    // rebuilt from disk so it shows what is left.
    if (folder_.DeleteFolder(NodePath(node)))
        delete node;
    else
        RebuildExportTree();
    RefreshDriveValues();
}

void TExportPanel::DeleteFiles()
{
    const QList<QTreeWidgetItem*> selected = FileList->selectedItems();
    QTreeWidgetItem* node = SelectedNode();
    if (selected.isEmpty() || !node) return;
    if (questions_.Question(QStringLiteral(" Frage "),
                            QStringLiteral("Sollen die ausgewählten Dateien wirklich gelöscht "
                                           "werden?"),
                            int(MessagePicture::Question)) != kAnswerYes)
        return;
    QStringList names;
    for (const QTreeWidgetItem* item : selected) names << item->text(0);
    // The list drops the names that TExportFolder::DeleteFiles returns.
    files_.Remove(TExportFolder::DeleteFiles(NodePath(node), names));
    RefreshDriveValues();
}

void TExportPanel::ExpandAll(bool expand)
{
    // The current item is scrolled back into view after expanding or collapsing.
    QTreeWidgetItem* focused = ExportTree->currentItem();
    ExportTree->setUpdatesEnabled(false);
    if (expand)
        ExportTree->expandAll();
    else
        ExportTree->collapseAll();
    ExportTree->setUpdatesEnabled(true);
    if (focused) ExportTree->scrollToItem(focused);
}

bool TExportPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool onTree = watched == ExportTree->viewport();
    if (!onTree && watched != FileList->viewport()) return QWidget::eventFilter(watched, event);
    // Drag enter and move are always consumed, so the widgets' own drag handling never runs. The
    // drag is accepted only while the root exists: on the tree only from FolderTreeSource with
    // SelectedFolders set, on the file list only with data of kTitlesMime.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        const bool fromFolders = FolderTreeSource && drag->source() == FolderTreeSource;
        const bool accept =
            folder_.RootExists() &&
            (onTree ? fromFolders && SelectedFolders
                    : drag->mimeData()->hasFormat(QString::fromLatin1(kTitlesMime)));
        if (accept)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    if (event->type() == QEvent::Drop) return HandleDrop(watched, static_cast<QDropEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool TExportPanel::HandleDrop(QObject* target, QDropEvent* event)
{
    // The drop is accepted at once, whatever follows, so the drag ends normally.
    event->acceptProposedAction();
    if (target == ExportTree->viewport()) {
        // Folders land on the item under the cursor, or on the top-level item when dropped on
        // empty space, and that item becomes current.
        QTreeWidgetItem* node = ExportTree->itemAt(event->position().toPoint());
        if (!node) node = ExportTree->topLevelItem(0);
        if (!node) return true;
        ExportTree->setCurrentItem(node);
        if (!SelectedFolders || !QDir(NodePath(node)).exists()) return true;
        // The copy dialog runs after the drag has ended, not inside its event.
        QTimer::singleShot(0, this, [this, folders = SelectedFolders()] {
            if (QTreeWidgetItem* current = ExportTree->currentItem())
                ExportFolders(folders, current);
        });
        return true;
    }
    // Paths arrive as UTF-8 lines; empty lines are skipped.
    const QStringList paths =
        QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kTitlesMime)))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each playlist dragged from the playlist tree gets its m3u8 beside the copies.
    const QStringList playlists =
        QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kPlaylistsMime)))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QTimer::singleShot(0, this, [this, paths, playlists] {
        // The target is the selected node when the timer fires; ExportFiles looks it up again
        // itself and returns false without one.
        QTreeWidgetItem* node = SelectedNode();
        if (!ExportFiles(paths) || !node) return;
        const QDir target(NodePath(node));
        for (const QString& name : playlists) {
            // A single list needs no lookup: the dragged files are its files.
            const QStringList files = playlists.size() == 1 ? paths
                                      : PlaylistFiles       ? PlaylistFiles(name)
                                                            : QStringList();
            // With two or more playlists each is resolved through PlaylistFiles; an unset callback
            // or an empty result skips that playlist.
            if (files.isEmpty()) continue;
            QStringList copied;
            for (const QString& source : files) {
                // Only sources whose file name exists in the target folder are written into the
                // playlist.
                if (target.exists(QFileInfo(source).fileName())) copied << source;
            }
            TPlaylistExport::Write(target.path(), name, copied);
        }
    });
    return true;
}
