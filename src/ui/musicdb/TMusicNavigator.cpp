#include "TMusicNavigator.h"

#include "ui/views/TDirTreeView.h"

#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TMusicNavigator::TMusicNavigator(TFolderTree& tree, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MusicNavigator"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Groups = new QTabWidget(this);
    Groups->setObjectName(QStringLiteral("NavigatorGroups"));
    layout->addWidget(Groups);

    auto* folders = new QWidget(Groups);
    folders->setObjectName(QStringLiteral("DirGroup"));
    auto* column = new QVBoxLayout(folders);
    column->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QVBoxLayout;
    auto button = [folders, bar](const char* name, const QString& text) {
        auto* b = new QToolButton(folders);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        bar->addWidget(b);
        return b;
    };
    ViewChildsBtn = button("ViewChilds_Btn", QStringLiteral("Unterordner Darstellen"));
    ViewChildsBtn->setCheckable(true);
    ViewChildsBtn->setChecked(true);
    SelectRootsBtn =
        button("SelectRoots_Btn", QStringLiteral("Alle Stammverzeichnis Einträge auswählen!"));
    LoadFolderBtn = button("LoadFolderInPlaylistBtn", QStringLiteral("In Playliste öffnen"));
    AddDirBtn = button("AddDirToPlaylist_Btn", QStringLiteral("An Playliste anhängen"));
    InsertDirBtn = button("InsertDirToPlaylist_Btn", QStringLiteral("In Playliste einfügen"));
    column->addLayout(bar);
    DirTree = new TDirTreeView(tree, folders);
    column->addWidget(DirTree, 1);
    Groups->addTab(folders, QStringLiteral("Importierte Verzeichnisse"));
}

bool TMusicNavigator::FoldersShown() const
{
    return Groups->currentIndex() == 0;
}

void TMusicNavigator::ShowFolders()
{
    Groups->setCurrentIndex(0);
}
