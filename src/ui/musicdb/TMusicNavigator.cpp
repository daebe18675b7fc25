/*
 * Builds the navigator as a two-tab widget. Tab 0 holds the folder tree under a column of buttons,
 * and tab 1 holds the playlist tree under a two-column grid of buttons. The group, subgroup, save,
 * load and subfolder buttons call the saved playlists directly. The other buttons get no
 * connection in this constructor and are left public for the window to wire. Tab switches report
 * to the playlists whether their group is the active one, and the show/shown methods depend on the
 * order the two tabs are added.
 */
#include "TMusicNavigator.h"

#include "core/playlist/TSavedPlaylists.h"
#include "ui/playlist/TPlaylistTreeView.h"
#include "ui/views/TDirTreeView.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The lambdas below capture `playlists` by reference, so the playlists object must outlive this
// widget. The connections end when the widget is destroyed, because `this` is their context.
TMusicNavigator::TMusicNavigator(TFolderTree& tree, TSavedPlaylists& playlists, QWidget* parent)
    : QWidget(parent)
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
    // This layout starts without a parent and becomes owned by `column` through `addLayout`
    // further down.
    auto* bar = new QVBoxLayout;
    // Each call makes a button parented to the folders page, stretches it to the full width and
    // stacks it below the ones before, in call order.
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

    auto* lists = new QWidget(Groups);
    lists->setObjectName(QStringLiteral("PlaylistGroup"));
    auto* listColumn = new QVBoxLayout(lists);
    listColumn->setContentsMargins(2, 2, 2, 2);
    auto* listBar = new QGridLayout;
    listBar->setSpacing(1);
    // `slot` is captured by reference and counts buttons, placing them at row slot/2 and column
    // slot%2. For example, the fourth button (slot 3) lands in row 1, column 1, so the eight
    // buttons fill four rows.
    int slot = 0;
    auto listButton = [lists, listBar, &slot](const char* name, const QString& text) {
        auto* b = new QToolButton(lists);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        listBar->addWidget(b, slot / 2, slot % 2);
        ++slot;
        return b;
    };
    LoadPlaylistBtn = listButton("LoadPlaylist_Btn", QStringLiteral("Playliste verwenden"));
    LoadPlaylistAndPlayBtn =
        listButton("LoadPlaylistAndPlay_Btn", QStringLiteral("Playliste abspielen"));
    AddPlaylistBtn = listButton("AddPlaylistToPlaylist_Btn", QStringLiteral("Playliste anhängen"));
    InsertPlaylistBtn =
        listButton("InsertPlaylistIntoPlaylist_Btn", QStringLiteral("Playliste einfügen"));
    NewGroupBtn = listButton("NewPlaylistGroup_Btn", QStringLiteral("Neue Gruppe..."));
    NewSubgroupBtn = listButton("NewPlaylistSubgroup_Btn", QStringLiteral("Neue Untergruppe..."));
    SavePlaylistBtn = listButton("SavePlaylist_Btn", QStringLiteral("Playliste speichern..."));
    UseSubfolderBtn =
        listButton("UsePlaylistSubfolder_Btn", QStringLiteral("Unterordner darstellen"));
    UseSubfolderBtn->setCheckable(true);
    // The initial state is set before the `toggled` connection exists, so it is not written back
    // into the playlists.
    UseSubfolderBtn->setChecked(playlists.UsePlaylistSubfolder());
    listColumn->addLayout(listBar);
    PlaylistTree = new TPlaylistTreeView(playlists, lists);
    listColumn->addWidget(PlaylistTree, 1);
    Groups->addTab(lists, QStringLiteral("Playlisten"));

    connect(NewGroupBtn, &QToolButton::clicked, this, [&playlists] { playlists.NewGroup(); });
    connect(NewSubgroupBtn, &QToolButton::clicked, this, [&playlists] { playlists.NewSubgroup(); });
    connect(SavePlaylistBtn, &QToolButton::clicked, this,
            [&playlists] { playlists.SaveUnderSelection(); });
    connect(LoadPlaylistBtn, &QToolButton::clicked, this,
            [&playlists] { playlists.OpenFocused(false); });
    connect(LoadPlaylistAndPlayBtn, &QToolButton::clicked, this,
            [&playlists] { playlists.OpenFocused(true); });
    connect(UseSubfolderBtn, &QToolButton::toggled, this,
            [&playlists](bool on) { playlists.SetUsePlaylistSubfolder(on); });
    // The connection is made after both tabs exist, so adding the first tab does not call
    // `SetPlaylistGroupActive`. `currentChanged` fires after the index changes, so
    // `PlaylistsShown` already sees the new tab.
    connect(Groups, &QTabWidget::currentChanged, this,
            [this, &playlists] { playlists.SetPlaylistGroupActive(PlaylistsShown()); });
}

bool TMusicNavigator::PlaylistsShown() const
{
    // Index 1 is the playlists tab because it was added second.
    return Groups->currentIndex() == 1;
}

void TMusicNavigator::ShowPlaylists()
{
    // Triggers the `currentChanged` handler only if another tab was showing.
    Groups->setCurrentIndex(1);
}

bool TMusicNavigator::FoldersShown() const
{
    return Groups->currentIndex() == 0;
}

void TMusicNavigator::ShowFolders()
{
    Groups->setCurrentIndex(0);
}
