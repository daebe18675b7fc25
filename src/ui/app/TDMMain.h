#pragma once

#include "core/app/TDMCore.h"
#include "core/decks/TDeckControl.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>

class QDockWidget;
class QLabel;
class QProgressBar;
class QTimer;
class TDmOperatorUi;
class TLcdMatrix;
class TActPlaylistPanel;
class TMprisService;
class TDeckPanel;
class TFaderPanel;
class TEqualizerPanel;
class QAction;
class QSlider;
class QComboBox;
class QTabBar;
class QToolButton;
struct TLayoutValues;
class TMusicDbPanel;
class TMusicNavigator;
class TWishlistPanel;
class TExportPanel;
class TTagEditPanel;
class THistoryPanel;
class TJinglePanel;
class TMonitorPanel;
class TSpectrumVis;
class TRibbon;

// The main window: shows the core and forwards the operator's actions to it.
class TDMMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TDMMain(QStringList arguments, TEnvironment environment = TEnvironment::FromProcess(),
                     QWidget* parent = nullptr);
    ~TDMMain() override;

    // Restores the stored window position and shows the window (still transparent).
    void Start();

    TDMCore& Core() { return *core_; }
    TDmOperatorUi& OperatorUi() { return *operatorUi_; }
    QDockWidget* Panel(const QString& name) const;
    const std::vector<QDockWidget*>& Panels() const { return panels_; }
    QLabel* StatusPanel(int index) const { return statusPanels_[size_t(index)]; }
    QProgressBar* StatusProgress() const { return statusProgress_; }
    int AlphaBlendValue() const { return alphaBlend_; }

    QTimer* AlphaBlendTimer = nullptr;
    QTimer* ClockTimer = nullptr;
    TLcdMatrix* ClockMatrix = nullptr;
    TActPlaylistPanel* ActPlaylist = nullptr;
    std::array<TDeckPanel*, 2> DeckPanels = {};
    TMprisService* Mpris = nullptr;
    TFaderPanel* Fader = nullptr;
    TEqualizerPanel* Equalizer = nullptr;
    QAction* PauseBtn = nullptr;
    QSlider* Volume = nullptr;
    QSlider* MasterVolume = nullptr;
    QComboBox* ActiveTitleNote = nullptr;
    QComboBox* ActiveTitleNote_ = nullptr;
    TMusicDbPanel* MusicDb = nullptr;
    TMusicNavigator* Navigator = nullptr;
    QLabel* CoverPicture = nullptr;  // the "CD-Cover" panel: the cover of the title started last
    TWishlistPanel* Wishlist = nullptr;
    THistoryPanel* History = nullptr;
    TJinglePanel* Jingles = nullptr;
    TExportPanel* Export = nullptr;
    TTagEditPanel* TagEdit = nullptr;  // "Musik Tag's bearbeiten"
    TMonitorPanel* Monitor = nullptr;
    TSpectrumVis* Spectrum = nullptr;
    TRibbon* Ribbon = nullptr;
    // The saved layouts (TDMMainLayouts.cpp).
    QTabBar* LayoutTabs = nullptr;
    QComboBox* LayoutList = nullptr;
    QAction* SaveLayoutBtn = nullptr;
    QAction* RemoveLayoutBtn = nullptr;
    QToolButton* SaveLayoutSmallBtn = nullptr;
    QToolButton* ReloadLayoutBtn = nullptr;
    QComboBox* SkinChoice = nullptr;  // the skin gallery

    static QString CaptionText();

    // The skin to the whole window in one update (TDMMainSkins.cpp); an empty name or "0" only
    // selects the present skin in the choice.
    void ApplySkin(const QString& name);

public slots:
    // A second start handed over a file: it plays at once; the window comes to the front.
    void PlayHandedOverFile(const QString& file);
    // Message 1525: the cover of the title a deck started, or the default picture.
    void ShowStartedCover();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreatePanels();
    void ArrangeDefaultLayout();
    void ApplyDefaultSizes();
    void ApplyPlaylistSettings();
    void ConnectMusicDb();
    void ShowFolderSelection();
    void RebuildDirTree();
    void StartImport();
    void CreateTransport();
    void BindDecks();
    // The wishlist, history and jingle panels (TDMMainLists.cpp).
    void BindLists();
    // The export panel and its drops from the navigator (TDMMainExport.cpp).
    void BindExport();
    // "Duomix Einstellungen..." and applying its values (TDMMainOptions.cpp).
    void OpenOptions();
    // The monitor and spectrum panels and the pre-listen sources (TDMMainMonitor.cpp).
    void BindMonitor();
    // After start-up: the monitor's controls work and the spectrum is fed.
    void StartMonitor();
    // Before the core goes: the panels let go of the monitor and the spectrum feed.
    void UnbindMonitor();
    // F8, F11, Pause, Ctrl+F11 and the media keys (TDMMainKeys.cpp).
    void BindWindowKeys();
    // The tag panel, title removal and the database's maintenance commands (TDMMainTags.cpp).
    void BindTags();
    void RefreshTagPanel();
    TTitleList FolderSelectionWithSubfolders() const;
    // The playlist tree, the name dialog and the favourite tabs (TDMMainPlaylists.cpp).
    void BindPlaylists();
    void CreatePlaylistBar();
    void ApplySavedPlaylistSettings();
    void DeletePlaylistViews();
    void ApplyListsSettings();
    void SaveListsState();
    // Before the core goes: the panels let go of its lists.
    void DeleteListPanels();
    void ShowTitleFolder(TPlayerTitle* title);
    void CreateRatingBoxes();
    void ShowActiveRating(int note);
    // Something on air failed: a message the show does not wait for, and the status bar.
    void ShowOnAirWarning(const QString& text);
    void ShowVolume(const TVolumeRamps::TView& view);
    // Mute, Leise and Normal down as the ramp that holds the volume.
    void ShowRampButtons();
    void ShowClockFollowUp(const TDeckControl::TClockFollowUp& followUp);
    // The ribbon with the window's own commands; the others add theirs (TDMMainRibbon.cpp).
    // The skin choice in the ribbon's "Skin" group (TDMMainSkins.cpp).
    void BuildSkinControls();
    // The stored fonts of the database grid and the folder tree, and their popup entries.
    void ApplyViewFonts();
    // The deck panels' on-air frames follow the decks.
    void ShowDeckStates();
    void CreateCommands();
    // Once every command exists: their keys, the quick access toolbar.
    void FinishRibbon();
    // "Menu.ini" and "RibbonStyle": read after the settings, written at close.
    void LoadMenu();
    void SaveMenu();
    // The layouts' combo and commands in the "Ansicht" bar, the tab strip at the bottom
    // (TDMMainLayouts.cpp).
    void BuildLayoutControls();
    void ShowLayoutLists();
    // View buttons bring their panel forward; floating panels keep only their close button.
    void BindPanelButtons();
    // "Fenstertitel darstellen": the caption bars of the docked panels ("View_WindowTitles").
    void ShowPanelCaptions(bool show);
    static void ShowPanelCaption(QDockWidget* dock, bool show);
    TLayoutValues CollectLayout() const;
    void ApplyLayout(const TLayoutValues& values, bool restoreWindow);
    // No valid layout: the current playlist's tab group takes the width the navigator leaves.
    void WidenPlaylistGroup();
    // At start, without moving the window; at close.
    void LoadLastLayout();
    void SaveLastLayout();
    void CreateStatusBar();
    void HandleDmMessage(DmMessage message, qintptr first);
    void DeferredStartup();
    void AlphaBlendTimerTimer();
    void ClockTimerTimer();
    void SaveWindowState();
    void KeepWindowPos();

    std::unique_ptr<TDmOperatorUi> operatorUi_;
    std::unique_ptr<TDMCore> core_;
    std::vector<QDockWidget*> panels_;
    std::array<QLabel*, 6> statusPanels_ = {};
    QProgressBar* statusProgress_ = nullptr;
    QLabel* fileStatus_ = nullptr;  // a failed write, until it is written
    TWindowPos pos_;
    int alphaBlend_ = 0;
    // The ribbon's two options carried by a layout file.
    bool shown_ = false;
    bool closing_ = false;
};
