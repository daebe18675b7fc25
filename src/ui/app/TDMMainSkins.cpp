// The main window's skin, colour scheme and view fonts: the skin choice, applying a skin to the
// whole window in one update, the fonts of the five list views and the decks' on-air frames.
#include "TDMMain.h"

#include "ui/widgets/TRibbon.h"
#include "ui/widgets/TRibbonGroup.h"

#include "core/player/TSinglePlayer.h"
#include "core/workspace/TDeckOnAir.h"
#include "core/workspace/TSkinScheme.h"
#include "core/workspace/TViewFonts.h"
#include "ui/decks/TDeckPanel.h"
#include "ui/decks/TEqualizerPanel.h"
#include "ui/decks/TFaderPanel.h"
#include "ui/decks/TJinglePanel.h"
#include "ui/decks/TMonitorPanel.h"
#include "ui/export/TExportPanel.h"
#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/musicdb/TMusicNavigator.h"
#include "ui/playlist/TActPlayListView.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/playlist/THistoryPanel.h"
#include "ui/playlist/TPlaylistTreeView.h"
#include "ui/playlist/TWishlistPanel.h"
#include "ui/views/TDataView.h"
#include "ui/views/TDirTreeView.h"
#include "ui/widgets/TEqChart.h"
#include "ui/widgets/TFaderChart.h"
#include "ui/widgets/TFontMenu.h"
#include "ui/widgets/TLcdMatrix.h"
#include "ui/widgets/TLedBar.h"
#include "ui/widgets/TSpectrumVis.h"
#include "ui/widgets/TValueView.h"
#include "ui/workspace/TSkinLook.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>

namespace {

// Makes an opaque colour from a value whose low 24 bits hold red, green and blue, for example
// 0x102030 gives the colour #102030.
QColor Colour(uint32_t rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// Gives the colour as "#rrggbb" text for style sheets. For example, 0x102030 becomes "#102030".
QString Hex(uint32_t rgb)
{
    return Colour(rgb).name();
}

// A grid's rows, text and lines; the selection keeps the skin's highlight.
QString GridSheet(const TSkinScheme::TGridColours& c, bool lines)
{
    // When lines is false, the grid lines take the odd-row colour, so they blend into the rows
    // rather than being switched off. The sheet sets no selection colours, so the skin's highlight
    // stays in force.
    return QStringLiteral(
               "QAbstractItemView { background-color: %1; alternate-background-color: "
               "%2; color: %3; gridline-color: %4; border: none; }")
        .arg(Hex(c.oddRow), Hex(c.evenRow), Hex(c.text), Hex(lines ? c.lines : c.oddRow));
}

// Looks up one colour set for the display kind and gives the same four colours to every listed
// view. Null entries are skipped, so callers can pass views of panels that may not exist.
void ShowDisplays(const TSkinScheme& scheme, TSkinScheme::Display kind,
                  std::initializer_list<TValueView*> views)
{
    const TSkinScheme::TDisplayColours c = scheme.DisplayColours(kind);
    for (TValueView* view : views) {
        if (view)
            view->SetColours(Colour(c.background), Colour(c.name), Colour(c.value), Colour(c.unit));
    }
}

// Suspends the updates of value displays and resumes them when it goes, also after a throw.
class DisplayUpdate {
public:
    // Calls BeginUpdate on every view at once. No entry is checked for null, so every pointer in
    // the vector must be valid.
    explicit DisplayUpdate(std::vector<TValueView*> views) : views_(std::move(views))
    {
        for (TValueView* v : views_) v->BeginUpdate();
    }
    // Calls EndUpdate on exactly the views that got BeginUpdate, in the same order, when the
    // object goes out of scope.
    ~DisplayUpdate()
    {
        for (TValueView* v : views_) v->EndUpdate();
    }
    // Copying is deleted so that no second object can call EndUpdate again on the same views.
    DisplayUpdate(const DisplayUpdate&) = delete;
    DisplayUpdate& operator=(const DisplayUpdate&) = delete;

private:
    std::vector<TValueView*> views_;
};

}  // namespace

// Fills the combo with TSkinScheme::Names(). ApplySkin later selects a row by TSkinScheme::RowOf,
// so that row number must match this item order. Every change of the chosen text goes through
// ApplySkin.
void TDMMain::BuildSkinControls()
{
    TRibbonGroup* group = Ribbon->Group(QStringLiteral("SkinGroup"));
    // The ribbon must already hold a group of this name when the skin controls are built.
    Q_ASSERT(group);
    SkinChoice = new QComboBox(group);
    SkinChoice->setObjectName(QStringLiteral("SkinGallery"));
    SkinChoice->setToolTip(QStringLiteral("Skin"));
    SkinChoice->addItems(TSkinScheme::Names());
    SkinChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(SkinChoice, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { ApplySkin(name); });
    group->AddWidget(SkinChoice, QStringLiteral("Skin:"));
}

// Stores the name in the settings only when TSkinScheme::Applies accepts it. Otherwise it puts the
// combo back on the stored skin and returns. With updates off, it restyles the application, ribbon
// icons, grids, charts, clock, meters, pictures, titles and value displays, then restores the view
// fonts.
void TDMMain::ApplySkin(const QString& name)
{
    // This is a reference into the settings, so the assignment below changes the stored skin
    // directly.
    QString& present = core_->Settings().Controls.Skin;
    // Signals are blocked so that setCurrentIndex does not emit currentTextChanged and call
    // ApplySkin a second time. The lambda returns at once while the combo is not built yet.
    const auto selectPresent = [this, &present] {
        if (!SkinChoice) return;
        const QSignalBlocker block(SkinChoice);
        SkinChoice->setCurrentIndex(TSkinScheme::RowOf(present));
    };
    // A rejected name changes nothing. It only puts the combo back on the stored skin, so an
    // unknown text leaves the present skin shown.
    if (!TSkinScheme::Applies(name)) {
        selectPresent();
        return;
    }
    present = name;
    selectPresent();
    const TSkinScheme scheme = TSkinScheme::Of(name);
    // One repaint of the whole window at the end.
    setUpdatesEnabled(false);
    // Turns window updates back on when the function leaves, also after a throw. The whole window
    // is then repainted once.
    struct Resume {
        QWidget* window;
        ~Resume() { window->setUpdatesEnabled(true); }
    } resume{this};

    TSkinLook::Apply(*qApp, name);
    TRibbon::RetintIcons(this);

    // The grids: rows, text and lines; the database grid and the current playlist draw lines.
    const TSkinScheme::TGridColours grid = scheme.GridColours();
    // The database, wishlist and history panels may be absent, so each is checked. Fader and
    // Equalizer are expected to exist here.
    if (MusicDb) MusicDb->Grid->setStyleSheet(GridSheet(grid, true));
    if (Wishlist) Wishlist->Grid->setStyleSheet(GridSheet(grid, false));
    if (History) History->HistoryList->setStyleSheet(GridSheet(grid, false));
    // The fader chart takes the same display background as the LED meters below.
    Fader->Chart->SetColours(Colour(scheme[TSkinScheme::Field::DisplayBack]),
                             Colour(scheme[TSkinScheme::Field::FaderGrid]));
    Equalizer->Chart->SetColours(Colour(scheme[TSkinScheme::Field::EqChart]),
                                 Colour(scheme[TSkinScheme::Field::EqArea]));

    // The current playlist: background, bands, text, lines, header cells.
    const TSkinScheme::TGridColours playlist = scheme.PlaylistColours();
    // The grid part and the header part are joined into one sheet, since a second setStyleSheet
    // call would replace the first.
    ActPlaylist->Grid->setStyleSheet(
        GridSheet(playlist, true) +
        QStringLiteral(" QHeaderView::section { background-color: %1; color: %2; border: none; "
                       "border-right: 1px solid %3; border-bottom: 1px solid %3; padding: 2px "
                       "4px; } QTableCornerButton::section { background-color: %1; border: none; }")
            .arg(Hex(playlist.headerBackground), Hex(playlist.headerText),
                 Hex(playlist.headerLines)));
    // Missing files are coloured by the model rather than by the sheet, so their colour is set on
    // the model directly.
    ActPlaylist->Grid->Model().MissingFileColour = Colour(playlist.missingFile);

    // The clock, the LED meters and the picture viewers.
    const TSkinScheme::TClockColours clock = scheme.ClockColours();
    ClockMatrix->Background = Colour(clock.background);
    ClockMatrix->UnlitColor = Colour(clock.unlit);
    ClockMatrix->LitColor = Colour(clock.lit);
    // The matrix colours are plain fields, so update() is needed to repaint it with them.
    ClockMatrix->update();
    const QColor meterBack = Colour(scheme[TSkinScheme::Field::DisplayBack]);
    // A meter that is null because its panel is absent, or that is not a TLedBar, is skipped by
    // qobject_cast. The static_casts only give the initializer list one element type.
    for (QProgressBar* meter :
         {Jingles ? Jingles->JingleLeftChannel : nullptr,
          Jingles ? Jingles->JingleRightChannel : nullptr,
          Monitor ? static_cast<QProgressBar*>(Monitor->MonitorLeftChannel) : nullptr,
          Monitor ? static_cast<QProgressBar*>(Monitor->MonitorRightChannel) : nullptr}) {
        if (auto* led = qobject_cast<TLedBar*>(meter)) {
            led->Background = meterBack;
            led->update();
        }
    }
    // Both cover pictures get the plain skin background.
    const QString viewer = QStringLiteral("QLabel { background-color: %1; }")
                               .arg(Hex(scheme[TSkinScheme::Field::Background]));
    CoverPicture->setStyleSheet(viewer);
    if (Monitor) Monitor->Monitor_Cover->setStyleSheet(viewer);

    // The title labels and the value displays, each redrawn once.
    std::vector<TValueView*> displays;
    // Collects every value display restyled below, so DisplayUpdate can hold all of them and each
    // is redrawn once when its block ends.
    for (TDeckPanel* deck : DeckPanels) {
        for (TValueView* v : {deck->Time, deck->Elapsed, deck->Duration, deck->Bitrate,
                              deck->Samplerate, deck->Mode})
            displays.push_back(v);
    }
    if (Monitor) {
        for (TValueView* v :
             {Monitor->Monitor_Time, Monitor->Monitor_Elapsed, Monitor->Monitor_Duration})
            displays.push_back(v);
    }
    if (Export) {
        for (TValueView* v : {Export->DriveNameValue, Export->DriveMemValue,
                              Export->DriveFreeMemValue, Export->DriveUsedMemValue})
            displays.push_back(v);
    }
    {
        // Updates of all collected displays stay suspended until this block closes, and each
        // SetColours call below falls inside that window.
        const DisplayUpdate update(displays);
        const TSkinScheme::TTitleColours title = scheme.TitleColours();
        const QString label =
            QStringLiteral(
                "QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                "stop:0 %1, stop:1 %2); color: %3; border-radius: 3px; "
                "padding: 2px 6px; }")
                .arg(Hex(title.background), Hex(title.gradientEnd), Hex(title.text));
        // DeckPanels[0] and [1] are indexed directly, so two deck panels must exist. The jingle
        // and monitor titles may be null and are skipped.
        for (QLabel* l :
             {DeckPanels[0]->Title, DeckPanels[1]->Title, Jingles ? Jingles->JingleTitle : nullptr,
              Monitor ? Monitor->MonitorTitle : nullptr}) {
            if (l) l->setStyleSheet(label);
        }
        using D = TSkinScheme::Display;
        // Each deck gets four colour sets: time, remaining (shown in the Elapsed view), duration,
        // and one info set shared by bitrate, sample rate and mode.
        for (TDeckPanel* deck : DeckPanels) {
            ShowDisplays(scheme, D::Time, {deck->Time});
            ShowDisplays(scheme, D::Remaining, {deck->Elapsed});
            ShowDisplays(scheme, D::Duration, {deck->Duration});
            ShowDisplays(scheme, D::Info, {deck->Bitrate, deck->Samplerate, deck->Mode});
        }
        if (Monitor) {
            ShowDisplays(scheme, D::Time, {Monitor->Monitor_Time});
            ShowDisplays(scheme, D::Remaining, {Monitor->Monitor_Elapsed});
            ShowDisplays(scheme, D::Duration, {Monitor->Monitor_Duration});
        }
        if (Export) {
            // All four drive values share the Drive colour set.
            ShowDisplays(scheme, D::Drive,
                         {Export->DriveNameValue, Export->DriveMemValue, Export->DriveFreeMemValue,
                          Export->DriveUsedMemValue});
        }
    }
    // New style sheets give the views their parents' fonts again: the stored ones go back on.
    ApplyViewFonts();
    // During start-up the spectrum is made after the skin; later it shows the new colours now.
    if (Spectrum && !core_->Loading()) Spectrum->SkinChanged();
}

// Reads each view's stored font from the system settings and puts it on the current playlist,
// playlist tree, wishlist, database grid and folder tree. It runs again after every skin change.
// The folder tree's popup is therefore wired only on the first call, recognised by the
// context-menu policy.
void TDMMain::ApplyViewFonts()
{
    SYSTEM_IMAGE& system = core_->Settings().Ini.System;
    const auto font = [&system](FontView view) { return TViewFont::Of(system, view); };
    const TViewFont playlist = font(FontView::ActPlaylist);
    ActPlaylist->Grid->ApplyFont(playlist.size, playlist.bold, playlist.italic);
    const TViewFont tree = font(FontView::PlaylistTree);
    Navigator->PlaylistTree->ApplyFont(tree.size, tree.bold, tree.italic);
    if (Wishlist) {
        const TViewFont wishes = font(FontView::WishlistView);
        Wishlist->ApplyFont(wishes.size, wishes.bold, wishes.italic);
    }
    // These two views start from their present font, and WithViewFont folds the stored view font
    // into it.
    MusicDb->Grid->setFont(
        WithViewFont(MusicDb->Grid->font(), TViewFont::Of(system, FontView::MusicDB)));
    Navigator->DirTree->setFont(
        WithViewFont(Navigator->DirTree->font(), TViewFont::Of(system, FontView::DirTree)));
    // The callback refers to the same settings section as system, so a font later chosen on the
    // grid is written straight into the settings.
    MusicDb->OnGridFont = [&system](const TViewFont& font) {
        font.StoreInto(system, FontView::MusicDB);
    };
    // The folder tree's popup holds its font entries.
    TDirTreeView* folders = Navigator->DirTree;
    // The policy is set only here, so it acts as a flag. Later calls skip the connect and add no
    // second popup handler.
    if (folders->contextMenuPolicy() != Qt::CustomContextMenu) {
        folders->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(folders, &QWidget::customContextMenuRequested, this,
                [this, tree = folders](const QPoint& pos) {
                    // The menu lives on the stack only for the blocking exec below.
                    QMenu menu(this);
                    menu.setObjectName(QStringLiteral("DirTreePopup"));
                    const QFont font = tree->font();
                    // The font entries start from the tree's present size, bold and italic. A
                    // choice is put on the tree and stored as the folder tree's font.
                    AddFontEntries(menu, {font.pointSize(), font.bold(), font.italic()},
                                   [this, tree](const TViewFont& chosen) {
                                       tree->setFont(WithViewFont(tree->font(), chosen));
                                       chosen.StoreInto(core_->Settings().Ini.System,
                                                        FontView::DirTree);
                                   });
                    menu.exec(tree->viewport()->mapToGlobal(pos));
                });
    }
}

// Shows the on-air state of decks 0 and 1 on their panels. DeckPanels must hold at least two
// entries.
void TDMMain::ShowDeckStates()
{
    for (int deck = 0; deck < 2; ++deck)
        DeckPanels[size_t(deck)]->ShowOnAir(TDeckOnAir::Of(core_->Decks().Deck(deck)));
}
