#include "TMusicNavigator.h"

#include "TDirTreeView.h"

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
    ViewChildsBtn = new QToolButton(folders);
    ViewChildsBtn->setObjectName(QStringLiteral("ViewChilds_Btn"));
    ViewChildsBtn->setText(QStringLiteral("Unterordner Darstellen"));
    ViewChildsBtn->setCheckable(true);
    ViewChildsBtn->setChecked(true);
    SelectRootsBtn = new QToolButton(folders);
    SelectRootsBtn->setObjectName(QStringLiteral("SelectRoots_Btn"));
    SelectRootsBtn->setText(QStringLiteral("Alle Stammverzeichnis Einträge auswählen!"));
    bar->addWidget(ViewChildsBtn);
    bar->addWidget(SelectRootsBtn);
    for (QToolButton* button : {ViewChildsBtn, SelectRootsBtn}) button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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
