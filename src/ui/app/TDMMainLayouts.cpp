// The saved layouts: the tab strip at the bottom, the combo and its commands, the default
// arrangement, the view buttons and the floating panels.

#include "TDMMain.h"

#include "ui/widgets/TRibbon.h"
#include "ui/widgets/TRibbonGroup.h"

#include "DuomixVersion.h"
#include "TDmOperatorUi.h"
#include "core/base/Logging.h"
#include "core/workspace/TLayoutControls.h"
#include "ui/playlist/TActPlayListView.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/playlist/TCreateName.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Gives the tab captions in strip order, so that ShowLayoutLists can compare them with the core's
// list and rebuild the strip only when they differ.
QStringList TabTexts(const QTabBar* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i) texts.append(tabs->tabText(i));
    return texts;
}

// Gives the combo's item texts in order, for the same comparison against the core's items in
// ShowLayoutLists.
QStringList ItemTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts.append(combo->itemText(i));
    return texts;
}

// A floating panel shows only its close button; docked it has both.
void ShowFloatButton(QDockWidget* dock)
{
    // Finds the float button by the toolkit's own child name; when no such child is found, nothing
    // is changed.
    auto* button = dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_floatbutton"));
    if (button) button->setVisible(!dock->isFloating());
}

}  // namespace

// Adds the layout combo and its save and remove commands to the ribbon's "LayoutsGroup", then
// builds the tab strip in the status bar and wires all of them to the core's layout controls. The
// group must already exist, which CreateCommands ensures by adding it just before the call. The
// method ends by handing the core its callbacks and filling both lists once. From then on, the
// core's OnChanged keeps the lists in step.
void TDMMain::BuildLayoutControls()
{
    TRibbonGroup* group = Ribbon->Group(QStringLiteral("LayoutsGroup"));
    Q_ASSERT(group);
    LayoutList = new QComboBox(group);
    LayoutList->setObjectName(QStringLiteral("LayoutList"));
    LayoutList->setToolTip(QStringLiteral("Gespeicherte Layouts"));
    LayoutList->setMinimumContentsLength(14);
    LayoutList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    group->AddWidget(LayoutList, QStringLiteral("Layouts:"));
    TLayoutControls& layouts = core_->Layouts();
    // Only a pick by the user emits activated, and the core gets the item's text, not its index.
    connect(LayoutList, &QComboBox::activated, this,
            [this](int index) { core_->Layouts().ComboChange(LayoutList->itemText(index)); });
    // Runs the same SaveCommand as the small save button on the tab strip.
    SaveLayoutBtn = TRibbon::NewCommand(this, QStringLiteral("SaveLayoutBtn"),
                                        QStringLiteral("Layout speichern..."),
                                        style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(SaveLayoutBtn, &QAction::triggered, this, [this] { core_->Layouts().SaveCommand(); });
    SaveLayoutBtn->setToolTip(QStringLiteral("Speichert das Aktuelle Layout"));
    group->AddSmallAction(SaveLayoutBtn);
    RemoveLayoutBtn = TRibbon::NewCommand(this, QStringLiteral("RemoveLayoutBtn"),
                                          QStringLiteral("Layout löschen..."),
                                          style()->standardIcon(QStyle::SP_TrashIcon));
    connect(RemoveLayoutBtn, &QAction::triggered, this,
            [this] { core_->Layouts().RemoveCommand(); });
    RemoveLayoutBtn->setToolTip(QStringLiteral("Das selektierte Layout entfernen"));
    group->AddSmallAction(RemoveLayoutBtn);

    // The tab strip at the bottom with its two small buttons, in the status bar's row so that
    // the window needs no extra height for it.
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("LayoutBar"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    LayoutTabs = new QTabBar(strip);
    LayoutTabs->setObjectName(QStringLiteral("LayoutTabs"));
    LayoutTabs->setTabsClosable(true);
    LayoutTabs->setExpanding(false);
    LayoutTabs->setDrawBase(false);
    LayoutTabs->setShape(QTabBar::RoundedSouth);
    LayoutTabs->setUsesScrollButtons(true);
    row->addWidget(LayoutTabs);
    // Makes one auto-raised 16 by 16 tool button on the strip and appends it to the row after the
    // tabs.
    auto small = [this, strip, row](const char* name, const QString& hint,
                                    QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(strip);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        row->addWidget(button);
        return button;
    };
    SaveLayoutSmallBtn = small("SaveLayoutSmallBtn", QStringLiteral("Layout speichern..."),
                               QStyle::SP_DialogSaveButton);
    ReloadLayoutBtn =
        small("ReloadLayoutBtn", QStringLiteral("Layout neu laden"), QStyle::SP_BrowserReload);
    // The stretch after the buttons keeps the tabs and buttons at the left edge of the strip.
    row->addStretch(1);
    // Stretch factor 1 lets the strip take the free width of the status bar's row.
    statusBar()->addWidget(strip, 1);
    // The tab bar also signals currentChanged when tabs are added or removed. ShowLayoutLists
    // blocks the signals, so only a change made by the user reaches TabChange.
    connect(LayoutTabs, &QTabBar::currentChanged, this,
            [this](int index) { core_->Layouts().TabChange(index); });
    connect(LayoutTabs, &QTabBar::tabCloseRequested, this,
            [this](int index) { core_->Layouts().CloseTab(index); });
    connect(SaveLayoutSmallBtn, &QToolButton::clicked, this,
            [this] { core_->Layouts().SaveCommand(); });
    connect(ReloadLayoutBtn, &QToolButton::clicked, this, [this] { core_->Layouts().Reload(); });

    // These callbacks are how the core reads and changes the window. OnCollect snapshots the
    // current state, and OnApply restores a snapshot, with or without the window's bounds.
    layouts.OnCollect = [this] { return CollectLayout(); };
    layouts.OnApply = [this](const TLayoutValues& values, bool restoreWindow) {
        ApplyLayout(values, restoreWindow);
    };
    layouts.OnWidenDefault = [this] { WidenPlaylistGroup(); };
    // The dialog is given the names that already exist; what it returns goes straight back to the
    // core.
    layouts.OnAskName = [this](const QStringList& names) {
        return TCreateName::Execute(this, false, names, QString(), *operatorUi_);
    };
    layouts.OnChanged = [this] { ShowLayoutLists(); };
    // First fill of the tab strip and the combo from the core's state.
    ShowLayoutLists();
}

// Needs panels_ to be filled, because each panel's button is its dock's own toggleViewAction.
void TDMMain::BindPanelButtons()
{
    for (QDockWidget* dock : panels_) {
        // A panel shown by its button comes to the front of its tab group.
        connect(dock->toggleViewAction(), &QAction::triggered, dock, [dock](bool on) {
            // Only turning a panel on raises it; turning it off leaves the tab group alone.
            if (on) dock->raise();
        });
        // Runs each time a panel floats or docks again.
        connect(dock, &QDockWidget::topLevelChanged, dock, [this, dock] {
            // A floating panel always has its caption with the close button.
            ShowPanelCaption(dock,
                             dock->isFloating() || core_->Settings().Controls.View_WindowTitles);
            ShowFloatButton(dock);
            // The toolkit sets its buttons again after the change; hide it once more then.
            QTimer::singleShot(0, dock, [dock] { ShowFloatButton(dock); });
        });
    }
}

// A null titleBarWidget means the default caption is shown. The early return covers the two cases
// where nothing changes: showing with no placeholder set, or hiding while a placeholder is already
// set.
void TDMMain::ShowPanelCaption(QDockWidget* dock, bool show)
{
    QWidget* hidden = dock->titleBarWidget();
    if (show == !hidden) return;
    // An empty widget in place of the caption bar hides it; the toolkit does not delete it.
    dock->setTitleBarWidget(show ? nullptr : new QWidget(dock));
    // When showing, this deletes the placeholder that was taken out. When hiding, hidden was null,
    // so the delete does nothing.
    delete hidden;
}

// Stores the choice in the settings as well; floating panels keep their caption whatever the
// choice.
void TDMMain::ShowPanelCaptions(bool show)
{
    core_->Settings().Controls.View_WindowTitles = show;
    for (QDockWidget* dock : panels_) ShowPanelCaption(dock, show || dock->isFloating());
    if (QAction* button = Ribbon->Command(QStringLiteral("View_WindowTitles"))) {
        // Blocks the button's signals so that setting its check state does not run
        // ShowPanelCaptions again through its toggled connection.
        const QSignalBlocker quiet(button);
        button->setChecked(show);
    }
}

// Makes the tab strip, the combo and their buttons match the core's layout controls; the core
// calls this through OnChanged. The lists are rebuilt only when their texts differ from the
// core's.
void TDMMain::ShowLayoutLists()
{
    const TLayoutControls& layouts = core_->Layouts();
    {
        // With the signals blocked, removing, adding and selecting tabs here never calls TabChange
        // back into the core.
        const QSignalBlocker quiet(LayoutTabs);
        if (TabTexts(LayoutTabs) != layouts.Tabs()) {
            while (LayoutTabs->count() > 0) LayoutTabs->removeTab(LayoutTabs->count() - 1);
            for (const QString& name : layouts.Tabs()) LayoutTabs->addTab(name);
        }
        // The current tab is set even when the texts are unchanged, because the core's current tab
        // can move without its list changing.
        LayoutTabs->setCurrentIndex(layouts.CurrentTab());
    }
    LayoutTabs->setEnabled(!layouts.Busy());
    // Reloading needs a selected tab, so a CurrentTab of -1 disables the button even when the core
    // is idle.
    ReloadLayoutBtn->setEnabled(!layouts.Busy() && layouts.CurrentTab() >= 0);
    {
        const QSignalBlocker quiet(LayoutList);
        if (ItemTexts(LayoutList) != layouts.Items()) {
            LayoutList->clear();
            LayoutList->addItems(layouts.Items());
        }
        // An empty ComboText clears the selection. Otherwise the selection goes to a fixed-string
        // match that ignores case, or to -1 when there is no match.
        LayoutList->setCurrentIndex(
            layouts.ComboText().isEmpty()
                ? -1
                : LayoutList->findText(layouts.ComboText(), Qt::MatchFixedString));
    }
    // Runs after the selection is settled, so removing is possible only while the combo shows an
    // item.
    RemoveLayoutBtn->setEnabled(LayoutList->currentIndex() >= 0);
}

TLayoutValues TDMMain::CollectLayout() const
{
    TLayoutValues v;
    // The dock arrangement is stored as base64 text; ApplyLayout decodes it back to bytes for
    // restoreState.
    v.dockState = QString::fromLatin1(saveState().toBase64());
    v.window = pos_;  // the bounds of the normal window, kept while it is neither maximised
    // Window state is encoded as 2 for maximised, 1 for minimised and 0 for normal. ApplyLayout
    // acts only on 2, so a minimised layout is restored as a normal window.
    v.window.state = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
    v.QatPosition = Ribbon->QatPosition();
    v.ShowTabGroups = Ribbon->ShowTabGroups();
    v.version = QStringLiteral(DUOMIX_VERSION);
    v.columns = core_->IniImage().System.PlaylistColumns;
    v.columnLayout = ActPlaylist->Grid->ColumnLayout();
    return v;
}

void TDMMain::ApplyLayout(const TLayoutValues& values, bool restoreWindow)
{
    if (restoreWindow) {
        const TWindowPos& w = values.window;
        // Width and height are clamped to at least 1; for example, a saved 0 by 0 becomes a 1 by 1
        // rectangle.
        const QRect bounds(w.left, w.top, std::max(1, w.width), std::max(1, w.height));
        if (w.state == 2) {
            // The bounds are set before maximising, so that leaving the maximised state later
            // returns to the saved bounds. A window that is already maximised is left as it is.
            if (!isMaximized()) {
                setGeometry(bounds);
                showMaximized();
            }
        } else {
            // The window leaves the maximised state first, so that the bounds apply to the normal
            // window.
            if (isMaximized()) showNormal();
            setGeometry(bounds);
        }
        // Handles the pending resize events before the dock state is restored into the window's
        // new size.
        QCoreApplication::processEvents();
    }
    Ribbon->SetQatPosition(values.QatPosition);
    Ribbon->SetShowTabGroups(values.ShowTabGroups);
    TActPlayListView* grid = ActPlaylist->Grid;
    // Updates stay off while the columns and docks change. They are turned on again after the try
    // block, whether or not it threw.
    grid->setUpdatesEnabled(false);
    try {
        grid->ApplyColumnLayout(values.columnLayout);
        // An empty dockState keeps the current arrangement, and so does one that restoreState
        // rejects, the latter with a warning.
        if (!values.dockState.isEmpty() &&
            !restoreState(QByteArray::fromBase64(values.dockState.toLatin1())))
            qCWarning(lcUi) << "Anordnung der Fenster nicht lesbar; die jetzige bleibt";
    } catch (...) {
        // Any exception is logged only, and the rest of the layout is still applied.
        Logging::LogCaught(lcUi(), "LoadLayout");
    }
    grid->setUpdatesEnabled(true);
    // The column choice goes into the ini image first, so that the stored setting and the visible
    // columns agree.
    core_->IniImage().System.PlaylistColumns = values.columns;
    grid->ApplyColumnVisibility(values.columns);
    // After restoreState, each panel's float button and the check of its view button are set to
    // match its current floating and hidden state.
    for (QDockWidget* dock : panels_) {
        ShowFloatButton(dock);
        dock->toggleViewAction()->setChecked(!dock->isHidden());
    }
}

// Gives the default layout its proportions once the window has its final size. The navigator goes
// to 253 pixels, and the playlist gets the rest less 200 pixels for the spectrum.
void TDMMain::WidenPlaylistGroup()
{
    QCoreApplication::processEvents();
    // The window has its size now: the navigator's group goes back to its designed width.
    resizeDocks({Panel(QStringLiteral("NavigatorPanel"))}, {253}, Qt::Horizontal);
    QCoreApplication::processEvents();
    QDockWidget* playlist = Panel(QStringLiteral("ActPlaylistPanel"));
    QDockWidget* navigator = Panel(QStringLiteral("NavigatorPanel"));
    QDockWidget* spectrum = Panel(QStringLiteral("SpectrumPanel"));
    // For example, a 1280-pixel window with a 253-pixel navigator gives 1280 - 253 - 200 = 827 for
    // the playlist.
    const int width = this->width() - navigator->width() - 200;
    // On a window too narrow for this, the docks keep their sizes.
    if (width <= 0) return;
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    // The spectrum's 200 pixels lose two separators; with a 4-pixel separator it gets 192, and
    // never less than 1.
    resizeDocks({playlist, spectrum}, {width, std::max(1, 200 - 2 * separator)}, Qt::Horizontal);
}

void TDMMain::LoadLastLayout()
{
    TLayoutControls& layouts = core_->Layouts();
    // Loads the layout file that the core names as the last one, passing false as the second
    // argument.
    layouts.LoadLayout(layouts.LastFile(), false);
}

void TDMMain::SaveLastLayout()
{
    TLayoutControls& layouts = core_->Layouts();
    // Writes the current layout to that same last file, which LoadLastLayout reads back.
    layouts.SaveLayout(layouts.LastFile());
}
