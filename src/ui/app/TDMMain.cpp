/*
 * Builds the main window around one TDMCore, using the operator UI for four of the core's
 * services. The constructor creates the sixteen dock panels, puts the content widgets into some of
 * them, wires them to the core and wraps every panel in a scroll area. The constructor also reads
 * the stored window position, which Start applies. The first showEvent applies sizes and settings
 * and then posts DeferredStartup, which comes back through event() and HandleDmMessage; only then
 * do the stored layout, the monitor and the fade-in start. A 500 ms clock timer drives the clock
 * display, the core's tick and the label for failed writes. Move, resize and state changes keep
 * pos_ current, and SaveWindowState, called by the core, copies it into the settings.
 */
#include "TDMMain.h"

#include "core/base/FileGuard.h"

#include "TMprisService.h"

#include "core/base/Logging.h"

#include "DuomixVersion.h"
#include "TDmOperatorUi.h"
#include "core/decks/TDeckControl.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/TPlaylistFill.h"
#include "core/views/ClockMatrixText.h"
#include "ui/decks/TDeckPanel.h"
#include "ui/decks/TEqualizerPanel.h"
#include "ui/decks/TFaderPanel.h"
#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/musicdb/TMusicNavigator.h"
#include "ui/musicdb/TSelectFolder.h"
#include "ui/playlist/TActPlayListView.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/playlist/TPlaylistTreeView.h"
#include "ui/views/TDataView.h"
#include "ui/views/TDirTreeView.h"
#include "ui/widgets/TLcdMatrix.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDockWidget>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// name is the dock's object name that Panel searches for. viewButton becomes the object name of
// the dock's toggle action. buttonCaption may contain "\r\n", which CreatePanels turns into a line
// break.
struct PanelInfo {
    const char* name;
    const char* caption;
    const char* viewButton;
    const char* buttonCaption;
};

// The sixteen dock panels with their view buttons.
constexpr PanelInfo kPanels[] = {
    {"NavigatorPanel", "Musik Navigator", "View_MusicNavigator", "Musik Navigator"},
    {"Player_1_Panel", "Player -1-", "View_Player1", "Player -1-"},
    {"Player_2_Panel", "Player -2-", "View_Player2", "Player -2-"},
    {"FaderPanel", "Fader", "View_Fader", "Fader"},
    {"ActPlaylistPanel", "Aktuelle Playliste", "View_ActualPlaylist", "Aktuelle Playliste"},
    {"MusicDBPanel", "Musikauswahl", "View_MusicDB", "Musik-\r\nauswahl"},
    {"PicturePanel", "CD-Cover", "View_Picture", "CD-Cover"},
    {"SpectrumPanel", "Spectrum", "View_Spectrum", "Spektrum"},
    {"ClockPanel", "Uhr", "View_Clock", "Uhr darstellen"},
    {"DspPanel", "Equalizer", "View_Equalizer", "Equalizer"},
    {"HistoryPanel", "Verlauf", "View_History", "Verlauf"},
    {"ExportPanel", "Export", "View_Export", "Export"},
    {"TagPanel", "Musik Tag's bearbeiten", "View_TagEdit", "Musik Tag's bearbeiten"},
    {"WishlistPanel", "Wunschliste", "View_Wishlist", "Wunschliste"},
    {"JingleplayerPanel", "Jingleplayer", "View_Jingleplayer", "Jingle\r\nPlayer"},
    {"MonitorPanel", "Monitor", "View_Monitor", "Monitor"},
};

}  // namespace

// Builds the title from the version macro. It is set in the constructor, in DeferredStartup and
// for CaptionAndStartup.
QString TDMMain::CaptionText()
{
    return QStringLiteral("Duomix 3 (%1)").arg(QStringLiteral(DUOMIX_VERSION));
}

// operatorUi_ is created first because the core receives four references to it. Members that go
// through core_ are built only after the core exists.
TDMMain::TDMMain(QStringList arguments, TEnvironment environment, QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("DMMain"));
    setWindowOpacity(0.0);  // starts fully transparent, fades in after start-up

    operatorUi_ = std::make_unique<TDmOperatorUi>(this);
    // Static, so the clock reference held by the core outlives every window.
    static const SteadyClock clock;
    core_ = std::make_unique<TDMCore>(
        TDMCore::Services{*operatorUi_, *operatorUi_, *operatorUi_, *operatorUi_, clock},
        std::move(environment));
    core_->SetCommandLine(arguments);
    // Core messages go through the event queue as DmMessageEvent and are dispatched by event() and
    // HandleDmMessage, never called directly.
    core_->OnPostMessage = [this](DmMessage message, qintptr first) {
        PostDmMessage(this, message, first);
    };
    core_->OnSaveWindowState = [this] { SaveWindowState(); };

    AlphaBlendTimer = new QTimer(this);
    // With 10 ms ticks and a step of 5, AlphaBlendTimerTimer takes 51 ticks, about half a second,
    // to go from fully transparent to opaque.
    AlphaBlendTimer->setInterval(10);
    connect(AlphaBlendTimer, &QTimer::timeout, this, &TDMMain::AlphaBlendTimerTimer);
    ClockTimer = new QTimer(this);
    ClockTimer->setInterval(500);
    connect(ClockTimer, &QTimer::timeout, this, &TDMMain::ClockTimerTimer);

    // Must run before any Panel(name) call. The calls below use the result without a null check,
    // so every name used here has to appear in kPanels.
    CreatePanels();
    ClockMatrix = new TLcdMatrix(12, 2, Panel(QStringLiteral("ClockPanel")));
    ClockMatrix->setObjectName(QStringLiteral("ClockMatrix"));
    Panel(QStringLiteral("ClockPanel"))->setWidget(ClockMatrix);
    ActPlaylist = new TActPlaylistPanel(core_->ActPlayList(), core_->PlaylistFill(),
                                        Panel(QStringLiteral("ActPlaylistPanel")));
    Panel(QStringLiteral("ActPlaylistPanel"))->setWidget(ActPlaylist);
    // Deck 0 goes into Player_1_Panel and deck 1 into Player_2_Panel; ConnectMusicDb later relies
    // on the same index for the decks' folder buttons.
    for (int d = 0; d < 2; ++d) {
        DeckPanels[size_t(d)] = new TDeckPanel(d, this);
        Panel(d == 0 ? QStringLiteral("Player_1_Panel") : QStringLiteral("Player_2_Panel"))
            ->setWidget(DeckPanels[size_t(d)]);
    }
    Fader = new TFaderPanel(this);
    Panel(QStringLiteral("FaderPanel"))->setWidget(Fader);
    Equalizer = new TEqualizerPanel(core_->Dsp(), this);
    Panel(QStringLiteral("DspPanel"))->setWidget(Equalizer);
    MusicDb = new TMusicDbPanel({core_->DataView(), core_->DataSearch(), core_->MusicDB(),
                                 core_->PlaylistFill(), core_->Settings().Controls},
                                Panel(QStringLiteral("MusicDBPanel")));
    Panel(QStringLiteral("MusicDBPanel"))->setWidget(MusicDb);
    Navigator = new TMusicNavigator(core_->DirTree(), core_->SavedPlaylists(),
                                    Panel(QStringLiteral("NavigatorPanel")));
    Panel(QStringLiteral("NavigatorPanel"))->setWidget(Navigator);
    // Needs Navigator, MusicDb and both DeckPanels to exist already, since it connects to all of
    // them.
    ConnectMusicDb();
    ArrangeDefaultLayout();
    CreateCommands();
    CreateStatusBar();
    BindDecks();
    BindLists();
    BindExport();
    BindMonitor();
    BindWindowKeys();
    BindTags();
    BindPlaylists();
    FinishRibbon();
    // A panel shows scroll bars when its dock gets smaller than its content, instead of its
    // content's minimum making the window larger than a 1280 x 800 screen.
    for (QDockWidget* dock : panels_) {
        QWidget* content = dock->widget();
        auto* scroll = new QScrollArea(dock);
        scroll->setObjectName(dock->objectName() + QStringLiteral("_Scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(content);
        dock->setWidget(scroll);
    }
    // The deck row stays whole: its displays and buttons are what the operator uses on air.
    for (const char* name : {"Player_1_Panel", "Player_2_Panel", "FaderPanel"}) {
        // The static_cast holds because the loop above made a QScrollArea the widget of every
        // dock. Setting the scroll area's minimum to the content's minimum hint keeps these three
        // panels from ever scrolling.
        auto* scroll = static_cast<QScrollArea*>(Panel(QString::fromLatin1(name))->widget());
        scroll->setMinimumSize(scroll->widget()->minimumSizeHint());
    }

    // The window is placed before the settings are read: its position is read ahead.
    TControlSettings& controls = core_->Settings().Controls;
    // Reads only the stored position and size; Start applies them from pos_ once the window is
    // shown.
    ReadSetting(core_->IniCtrl(), core_->Settings(), &controls.Pos);
    pos_ = controls.Pos;
    setWindowTitle(CaptionText());
    ClockTimer->start();
}

TDMMain::~TDMMain()
{
    // Stops the tick first, so ClockTimerTimer cannot reach a core that is being torn down.
    ClockTimer->stop();
    // The desktop's interface reads the decks: it goes before them.
    delete Mpris;
    Mpris = nullptr;
    // The panel lets go of the core's view model before the core goes.
    delete MusicDb;
    MusicDb = nullptr;
    // The remaining panels and views are released here, before core_.reset() removes what they
    // refer to.
    UnbindMonitor();
    DeleteListPanels();
    DeletePlaylistViews();
    core_.reset();
}

// Each dock starts with a placeholder frame, at least 60 by 40, which the constructor replaces for
// the panels that get content. The dock's toggle action gets the view button's name and caption,
// so "Musik-\r\nauswahl" becomes a two-line button text. panels_ keeps the order of kPanels.
void TDMMain::CreatePanels()
{
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                   QMainWindow::AllowTabbedDocks);
    for (const PanelInfo& info : kPanels) {
        auto* dock = new QDockWidget(QString::fromUtf8(info.caption), this);
        dock->setObjectName(QString::fromLatin1(info.name));
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        auto* content = new QFrame(dock);
        content->setFrameShape(QFrame::StyledPanel);
        content->setObjectName(QString::fromLatin1(info.name) + QStringLiteral("_Content"));
        content->setMinimumSize(60, 40);
        dock->setWidget(content);
        QAction* view = dock->toggleViewAction();
        view->setObjectName(QString::fromLatin1(info.viewButton));
        view->setText(QString::fromUtf8(info.buttonCaption)
                          .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        panels_.push_back(dock);
    }
}

// Linear search by exact, case-sensitive object name; returns nullptr when no dock matches.
QDockWidget* TDMMain::Panel(const QString& name) const
{
    for (QDockWidget* dock : panels_) {
        if (dock->objectName() == name) return dock;
    }
    return nullptr;
}

void TDMMain::ArrangeDefaultLayout()
{
    auto p = [this](const char* name) { return Panel(QString::fromLatin1(name)); };
    // Giving both right corners to the right area lets the navigator column run the full window
    // height.
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    // Right, full height: navigator and tag editor as tabs.
    addDockWidget(Qt::RightDockWidgetArea, p("NavigatorPanel"));
    // Left, top to bottom: the deck row, the playlist row beside spectrum/cover/clock, the
    // database.
    addDockWidget(Qt::TopDockWidgetArea, p("Player_1_Panel"));
    // The order of the two splits gives Player 1, Fader, Player 2 from left to right.
    splitDockWidget(p("Player_1_Panel"), p("FaderPanel"), Qt::Horizontal);
    splitDockWidget(p("FaderPanel"), p("Player_2_Panel"), Qt::Horizontal);
    addDockWidget(Qt::LeftDockWidgetArea, p("ActPlaylistPanel"));
    // The spectrum goes to the right of the playlist, then the cover below the spectrum and the
    // clock below the cover.
    splitDockWidget(p("ActPlaylistPanel"), p("SpectrumPanel"), Qt::Horizontal);
    splitDockWidget(p("SpectrumPanel"), p("PicturePanel"), Qt::Vertical);
    splitDockWidget(p("PicturePanel"), p("ClockPanel"), Qt::Vertical);
    addDockWidget(Qt::BottomDockWidgetArea, p("MusicDBPanel"));

    // The tag editor becomes a tab behind the navigator. The loop chains each panel onto the
    // previous one, so all six become tabs in the playlist's group.
    tabifyDockWidget(p("NavigatorPanel"), p("TagPanel"));
    QDockWidget* previous = p("ActPlaylistPanel");
    for (const char* name : {"JingleplayerPanel", "WishlistPanel", "HistoryPanel", "DspPanel",
                             "ExportPanel", "MonitorPanel"}) {
        tabifyDockWidget(previous, p(name));
        previous = p(name);
    }
    // Tabifying leaves the last added tab in front; raising makes the playlist and the navigator
    // the visible tabs.
    p("ActPlaylistPanel")->raise();
    p("NavigatorPanel")->raise();
}

// Called from the first showEvent because the split depends on the real window width. At a width
// of 1280, the playlist gets 1280 − 253 − 260 = 767 and the spectrum 260.
void TDMMain::ApplyDefaultSizes()
{
    auto p = [this](const char* name) { return Panel(QString::fromLatin1(name)); };
    resizeDocks({p("NavigatorPanel")}, {253}, Qt::Horizontal);
    resizeDocks({p("Player_1_Panel"), p("ActPlaylistPanel")}, {110, 325}, Qt::Vertical);
    resizeDocks({p("ActPlaylistPanel"), p("SpectrumPanel")}, {width() - 253 - 260, 260},
                Qt::Horizontal);
}

void TDMMain::CreateStatusBar()
{
    // Panels 0 to 3 are at least 120 wide and go on the left; panels 4 and 5 are at least 80 wide
    // and hold the date and time that the clock tick writes.
    for (size_t i = 0; i < statusPanels_.size(); ++i) {
        statusPanels_[i] = new QLabel(this);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_[i]->setMinimumWidth(i >= 4 ? 80 : 120);
    }
    statusProgress_ = new QProgressBar(this);
    statusProgress_->setObjectName(QStringLiteral("StatusProgress"));
    statusProgress_->setMaximumWidth(200);
    statusProgress_->setTextVisible(false);
    statusProgress_->setVisible(false);  // shown while a list operation reports to it
    for (size_t i = 0; i < 4; ++i) statusBar()->addWidget(statusPanels_[i]);
    statusBar()->addWidget(statusProgress_);
    // A file that could not be written: shown until it is written (TDMCore::FileStatusText).
    fileStatus_ = new QLabel(this);
    fileStatus_->setObjectName(QStringLiteral("StatusFileFailure"));
    fileStatus_->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #b00020; "
                       "font-weight: bold; padding: 0 6px; }"));
    fileStatus_->setVisible(false);
    statusBar()->addPermanentWidget(fileStatus_);
    statusBar()->addPermanentWidget(statusPanels_[4]);
    statusBar()->addPermanentWidget(statusPanels_[5]);
    // The operator UI reports list progress into this bar.
    operatorUi_->SetStatusBar(statusProgress_);
}

// With a stored size of 1920 x 1200 and 1280 x 800 available, the window opens at the stored
// position with a size of 1280 x 800. Without a primary screen, the stored size is used unchanged.
void TDMMain::Start()
{
    // A stored size larger than this screen would hide the status bar.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect();
    const QSize size = screen.isValid() ? QSize(pos_.width, pos_.height).boundedTo(screen.size())
                                        : QSize(pos_.width, pos_.height);
    // Maximised too: the bounds are the ones the window returns to.
    setGeometry(QRect(QPoint(pos_.left, pos_.top), size));
    // pos_.state 2 is the value changeEvent stores for a maximised window.
    if (pos_.state == 2)
        showMaximized();
    else
        show();
}

void TDMMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Everything below runs for the first show only.
    if (shown_) return;
    shown_ = true;
    ApplyDefaultSizes();
    core_->FormShow();
    LoadMenu();
    ShowPanelCaptions(core_->Settings().Controls.View_WindowTitles);
    ApplyPlaylistSettings();
    ApplyListsSettings();
    MusicDb->LoadSettings();
    Navigator->ViewChildsBtn->setChecked(core_->Settings().Controls.ViewChilds);
    ApplyViewFonts();
    // The stored skin before the window fades in, so it never shows in another look.
    ApplySkin(core_->Settings().Controls.Skin);
    // Posted rather than called, so DeferredStartup runs from the event loop after this show has
    // finished.
    PostDmMessage(this, DmMessage::DeferredStartup);
}

bool TDMMain::event(QEvent* event)
{
    // Only DmMessageEvent is consumed here; every other event goes to QMainWindow.
    if (event->type() == DmMessageEvent::EventType()) {
        const auto* message = static_cast<DmMessageEvent*>(event);
        HandleDmMessage(message->Message(), message->First());
        return true;
    }
    return QMainWindow::event(event);
}

void TDMMain::HandleDmMessage(DmMessage message, qintptr first)
{
    // Messages without a case are ignored.
    switch (message) {
        case DmMessage::DeferredStartup:
            DeferredStartup();
            break;
        case DmMessage::CaptionAndStartup:
            setWindowTitle(CaptionText());
            DeferredStartup();
            break;
        case DmMessage::PlayCommandLine:
            core_->PlayCommandLineFile();
            break;
        case DmMessage::EmptyDatabase:
            StartImport();
            break;
        case DmMessage::ShowCover:
            ShowStartedCover();
            break;
        default:
            // TODO(deck-messages): LoadTitle.
            break;
    }
}

// processEvents lets the window finish pending work before the stored layout is loaded. The window
// stays transparent until AlphaBlendTimer, started here, fades it in.
void TDMMain::DeferredStartup()
{
    setWindowTitle(CaptionText());
    QCoreApplication::processEvents();
    LoadLastLayout();
    AlphaBlendTimer->start();
    core_->Layouts().FillLists();
    core_->DeferredStartup();
    StartMonitor();
    ActPlaylist->Grid->SyncFromList();
    RebuildDirTree();
    Navigator->DirTree->FocusPathText(core_->IniImage().System.last_db_selection);
}

void TDMMain::ConnectMusicDb()
{
    TDirTreeView* tree = Navigator->DirTree;
    tree->OnSelectionTitles = [this] { ShowFolderSelection(); };
    // Reads the tree's selection at the moment of the click, not when the connection is made.
    const auto fill = [this](TPlaylistFill::Mode mode) {
        core_->PlaylistFill().Fill(Navigator->DirTree->SelectionTitles(), mode,
                                   TPlaylistFill::Source::FolderTree);
    };
    tree->OnAppendToPlaylist = [fill] { fill(TPlaylistFill::Mode::Append); };
    connect(Navigator->LoadFolderBtn, &QToolButton::clicked, this,
            [fill] { fill(TPlaylistFill::Mode::Load); });
    connect(Navigator->AddDirBtn, &QToolButton::clicked, this,
            [fill] { fill(TPlaylistFill::Mode::Append); });
    connect(Navigator->InsertDirBtn, &QToolButton::clicked, this,
            [fill] { fill(TPlaylistFill::Mode::Insert); });
    // Switches the tree, stores the choice in the settings and refills the grid from the current
    // selection.
    connect(Navigator->ViewChildsBtn, &QToolButton::toggled, this, [this](bool on) {
        Navigator->DirTree->ShowSubfolders = on;
        core_->Settings().Controls.ViewChilds = on;
        ShowFolderSelection();
    });
    connect(Navigator->SelectRootsBtn, &QToolButton::clicked, this,
            [this] { Navigator->DirTree->SelectAllRoots(); });
    connect(Navigator->Groups, &QTabWidget::currentChanged, this,
            [this] { ShowFolderSelection(); });
    core_->OnTitlesChanged = [this] { RebuildDirTree(); };
    MusicDb->OnLoadTitle = [this](TPlayerTitle* title, bool start) {
        core_->Decks().LoadFromOtherList(title, start);
    };
    auto* playFolder = new QToolButton(Navigator);
    playFolder->setObjectName(QStringLiteral("LoadFolderInPlaylistAndPlay_Btn"));
    playFolder->setText(QStringLiteral("Als Playliste abspielen"));
    Navigator->layout()->addWidget(playFolder);
    connect(playFolder, &QToolButton::clicked, this, [this] {
        core_->PlaylistFill().LoadAndPlay(Navigator->DirTree->SelectionTitles(),
                                          TPlaylistFill::Source::FolderTree);
    });

    // F5, F6 and F7 are consumed even while their panel is hidden.
    auto* folderKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // A hidden navigator ends the handler without action, but the shortcut has still consumed the
    // key. processEvents lets the switch to the folder view take effect before focus is set.
    connect(folderKey, &QShortcut::activated, this, [this] {
        if (!Panel(QStringLiteral("NavigatorPanel"))->isVisible()) return;
        Navigator->ShowFolders();
        QCoreApplication::processEvents();
        Navigator->DirTree->setFocus();
    });
    auto* playlistsKey = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(playlistsKey, &QShortcut::activated, this, [this] {
        if (!Panel(QStringLiteral("NavigatorPanel"))->isVisible()) return;
        Navigator->ShowPlaylists();
        QCoreApplication::processEvents();
        Navigator->PlaylistTree->setFocus();
    });
    auto* gridKey = new QShortcut(QKeySequence(Qt::Key_F7), this);
    connect(gridKey, &QShortcut::activated, this, [this] {
        if (Panel(QStringLiteral("MusicDBPanel"))->isVisible()) MusicDb->Grid->setFocus();
    });

    MusicDb->CanLocate = [this] { return Navigator->FoldersShown(); };
    MusicDb->OnLocate = [this](TPlayerTitle* title) {
        // LocateFolder may change what the grid shows. keep is tested afterwards, and the title is
        // focused only if keep still tests true.
        const TTitleRef keep(title);
        if (!Navigator->DirTree->LocateFolder(title->FileName)) return;
        if (keep) MusicDb->FocusTitle(keep.Get());
    };
    // The decks' folder buttons show where their title lies.
    for (int deck = 0; deck < 2; ++deck) {
        // A deck without a title does nothing. Otherwise the navigator panel and the folder view
        // are shown, and then the same locate path as the database panel is taken.
        connect(DeckPanels[size_t(deck)], &TDeckPanel::FolderClicked, this, [this, deck] {
            TPlayerTitle* title = core_->Decks().Deck(deck).Title();
            if (!title) return;
            Panel(QStringLiteral("NavigatorPanel"))->show();
            Navigator->ShowFolders();
            MusicDb->OnLocate(title);
        });
    }
    MusicDb->OnStatusChanged = [this] {
        statusPanels_[0]->setText(core_->DataView().StatusText(core_->MusicDB().Count()));
    };
    MusicDb->OnTitlesEdited = [this] { ActPlaylist->Grid->SyncFromList(); };
}

void TDMMain::ShowFolderSelection()
{
    // Loads (start, import) do not refill the grid; it shows the folders while they are shown.
    if (core_->Loading() || !Navigator->FoldersShown()) return;
    MusicDb->ShowTitles(Navigator->DirTree->SelectionTitles());
}

// Rebuilds the tree model from the database's folder map, then the view, and empties the grid
// until a folder is selected again.
void TDMMain::RebuildDirTree()
{
    core_->DirTree().Build(core_->MusicDB().FolderMap());
    Navigator->DirTree->Rebuild();
    MusicDb->ShowTitles({});
}

void TDMMain::AlphaBlendTimerTimer()
{
    // Shows the window if it is still hidden, so the fade is visible.
    if (!isVisible()) show();
    if (alphaBlend_ <= 250) alphaBlend_ += 5;
    // From 0 the steps go 5, 10, … 250. At 250 the check passes once more, the value reaches 255
    // and the timer stops.
    if (alphaBlend_ > 250) {
        alphaBlend_ = 255;
        AlphaBlendTimer->stop();
    }
    setWindowOpacity(alphaBlend_ / 255.0);
}

void TDMMain::ClockTimerTimer()
{
    // Both texts are computed before the try, so the date and time panels are updated even when
    // the rest of the tick throws.
    const QDateTime now = core_->Io().clock.Now();
    const QString timeText = now.time().toString(QStringLiteral("HH:mm:ss"));
    const QString dateText = now.date().toString(QStringLiteral("dd.MM.yyyy"));
    try {
        // The matrix is redrawn only while the clock panel is visible; the core's tick below runs
        // regardless.
        if (Panel(QStringLiteral("ClockPanel"))->isVisible()) {
            ClockMatrix->BeginUpdate();
            // The guard's destructor pairs BeginUpdate with EndUpdate even when Clear or Draw
            // throws.
            struct EndUpdate {
                TLcdMatrix* m;
                ~EndUpdate() { m->EndUpdate(); }
            } end{ClockMatrix};
            ClockMatrix->Clear();
            for (const ClockMatrixLine& line : ClockMatrixLayout(
                     ClockMatrix->Columns(), ClockMatrix->Rows(), timeText, dateText)) {
                ClockMatrix->Draw(line.row, line.column, line.text);
            }
        }
        core_->ClockTick();
        const QString fileStatus = core_->FileStatusText();
        // Only when the text changes are the tooltip rebuilt from FileGuard's failed writes and
        // the label's visibility set. An empty text hides the label.
        if (fileStatus != fileStatus_->text()) {
            fileStatus_->setText(fileStatus);
            QStringList details;
            for (const FileGuard::FailedWrite& failure : FileGuard::FailedWrites())
                details << failure.path + QStringLiteral(": ") + failure.reason;
            fileStatus_->setToolTip(details.join(QLatin1Char('\n')));
            fileStatus_->setVisible(!fileStatus.isEmpty());
        }
        // The rating boxes and the master volume as the decks say.
        ShowClockFollowUp(core_->Decks().ClockFollowUp());
        // Deck rows and panels change colour when a deck starts, pauses or stops.
        MusicDb->Grid->viewport()->update();
        ShowDeckStates();
    } catch (...) {
        // The clock goes on ticking; the next tick tries again.
        Logging::LogCaught(lcUi(), "Uhr-Takt");
    }
    statusPanels_[4]->setText(dateText);
    statusPanels_[5]->setText(timeText);
}

void TDMMain::closeEvent(QCloseEvent* event)
{
    // Once a close has been allowed, later close events are accepted without asking the core
    // again.
    if (closing_) {
        event->accept();
        return;
    }
    // The core decides whether the close proceeds; a refusal keeps the window open.
    if (!core_->FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

void TDMMain::PlayHandedOverFile(const QString& file)
{
    // Brings the window forward before the core plays the file.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    core_->PlayHandedOverFile(file);
}

void TDMMain::StartImport()
{
    // Without a start value there is no dialog; if the dialog returns no choice, nothing is
    // imported.
    const auto start = core_->ImportDialogStart();
    if (!start) return;
    if (const auto choice = TSelectFolder::Execute(this, *start)) core_->RunImport(*choice);
}

void TDMMain::ApplyPlaylistSettings()
{
    TAppSettings& settings = core_->Settings();
    SYSTEM_IMAGE& system = settings.Ini.System;
    // Index of the playlist grid in the settings' font arrays; the font callbacks below write to
    // the same index.
    const size_t font = size_t(FontView::ActPlaylist);
    TActPlayListView* grid = ActPlaylist->Grid;
    // The grid was built before the settings were read, so its columns and font are applied here.
    grid->ApplyColumnLayout(settings.Controls.ActPlayList);
    grid->ApplyColumnVisibility(system.PlaylistColumns);
    grid->ApplyFont(system.FontSize[font], system.FontBold[font], system.FontItalic[font]);
    Equalizer->SetPitchRange(system.PichRange);
    Equalizer->ShowPositions();
    // The panel was built before the settings were read: the presets come from them.
    Equalizer->ShowPresets();
    {
        // The blockers keep the values taken from the decks from being sent back as user changes.
        const QSignalBlocker blockFader(Fader->FadeTime);
        Fader->SetFadeTime(core_->Decks().FadeTime());
        const QSignalBlocker blockVolume(Volume);
        Volume->setValue(core_->Decks().Volume());
    }
    // The callbacks capture the core's settings by reference and write straight into them.
    grid->OnFontSize = [&system, font](int size) { system.FontSize[font] = size; };
    grid->OnFontBold = [&system, font](bool on) { system.FontBold[font] = on; };
    grid->OnFontItalic = [&system, font](bool on) { system.FontItalic[font] = on; };
    grid->OnColumnsChosen = [&system](const std::array<bool, 12>& switches) {
        system.PlaylistColumns = switches;
    };
    connect(&core_->ActPlayList(), &TCurrentPlaylist::RowsChanged, this, [this] {
        ActPlaylist->Grid->SyncFromList();
        statusPanels_[1]->setText(core_->ActPlayList().SummaryText());
    });
    connect(&core_->ActPlayList(), &TCurrentPlaylist::ScrollTo, this, [this](int row) {
        // The row is shifted down by one before indexing, so row 5 scrolls to model row 4, column
        // 1.
        ActPlaylist->Grid->scrollTo(ActPlaylist->Grid->Model().index(row - 1, 1));
    });
    statusPanels_[1]->setText(core_->ActPlayList().SummaryText());
    grid->ResolveTitles = [this](const QStringList& paths) {
        return core_->TitlesOfPaths(paths, TOutsideFiles::Skip);
    };
    ApplySavedPlaylistSettings();
}

// Reached through the core's OnSaveWindowState. It collects the dock layout, grid columns, panel
// and list state, the focused folder, the window position and the menu into the settings.
void TDMMain::SaveWindowState()
{
    SaveLastLayout();
    core_->Settings().Controls.ActPlayList = ActPlaylist->Grid->ColumnLayout();
    MusicDb->SaveSettings();
    SaveListsState();
    core_->IniImage().System.last_db_selection = Navigator->DirTree->FocusedPathText();
    core_->Settings().Controls.Pos = pos_;  // written first at close
    SaveMenu();
}

void TDMMain::KeepWindowPos()
{
    // Only normal geometry is recorded. A maximised or minimised window keeps the last normal
    // bounds, and Start then maximises from them.
    if (isMinimized() || isMaximized() || isFullScreen()) return;
    const QRect frame = geometry();
    pos_.left = frame.left();
    pos_.top = frame.top();
    pos_.width = frame.width();
    pos_.height = frame.height();
}

void TDMMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    KeepWindowPos();
}

void TDMMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    KeepWindowPos();
}

void TDMMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Minimising leaves state unchanged, so a window minimised while maximised still starts
    // maximised.
    if (isMinimized()) return;
    pos_.state = isMaximized() ? 2 : 0;
}
