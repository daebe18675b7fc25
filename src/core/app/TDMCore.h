#pragma once

#include "core/audio/AudioEngine.h"
#include "core/base/Clock.h"
#include "core/base/DmMessages.h"
#include "core/base/Environment.h"
#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"
#include "core/base/SettingsStore.h"
#include "core/settings/AppSettings.h"

#include "core/playlist/TCurrentPlaylist.h"
#include "core/playlist/THistory.h"
#include "core/playlist/TJingleList.h"
#include "core/playlist/TPlaylistFill.h"
#include "core/playlist/TPlaylistNavigator.h"
#include "core/playlist/TSavedPlaylists.h"
#include "core/playlist/TWishlist.h"

#include "core/musicdb/DMMusicDB.h"
#include "core/musicdb/TFolderImport.h"
#include "core/musicdb/TLoudnessScan.h"
#include "core/musicdb/TPlayLog.h"
#include "core/views/TDataSearch.h"
#include "core/views/TDataViewModel.h"
#include "core/views/TFolderTree.h"
#include "core/views/TTagPanel.h"
#include "core/workspace/TLayoutControls.h"

#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class TPlayerPoller;
class TSinglePlayer;
class TDeckControl;
class TDspControls;
class TJinglePlayer;
class TMonitor;
class TOutputWatch;
class TSilenceWatch;
struct TProgrammeSample;
class TSpectrumFeed;
class TTransportKeys;

// What becomes of a path the database does not hold (TDMCore::TitlesOfPaths).
enum class TOutsideFiles {
    Skip,         // drops onto the lists: their sources carry database titles only
    AsTemporary,  // a file handed over to play: a Temporary title made from the file
};

// What a missing-files check did.
struct TMissingResult {
    int removed = 0;
    int unreachable = 0;  // kept: their mount point or drive is not there now
    bool cancelled = false;

    // The notice after a check that kept titles: both counts.
    static QString NoticeText(const TMissingResult& result);
};

// The mount table as the missing-files check sees it (tests give their own).
struct TMountTable {
    QStringList mounted;
    QStringList configured;
};

// Owns the program's objects and rules for the life of the process; the main window holds one
// and shows it. Everything here runs on the window thread.
//
// Start: constructor -> FormShow -> (posted) DeferredStartup. Stop: FormCloseQuery -> DmClose.
class TDMCore {
public:
    struct Services {
        OperatorQuestions& questions;
        ProgressRunner& progress;
        WaitIndicator& wait;
        MessagePump& pump;
        const Clock& clock;
    };

    // Tests may run the audio engine without sound cards (null or offline devices).
    TDMCore(Services services, TEnvironment environment,
            TSettingsDefaults defaults = TSettingsDefaults::Designed(),
            AudioEngine::Mode audioMode = AudioEngine::Mode::System);
    ~TDMCore();
    TDMCore(const TDMCore&) = delete;
    TDMCore& operator=(const TDMCore&) = delete;

    // The window is shown: reads every setting, settles and creates the folders.
    void FormShow();
    // Runs after the first paint: loads what the operator owns and restores the decks.
    void DeferredStartup();
    // The operator asks to close: false keeps the window open. On Yes the closing steps ran.
    bool FormCloseQuery();
    // The closing steps; an exception inside shows "Fehler in DmClose!" and closing goes on.
    void DmClose();

    void SetCommandLine(const QStringList& arguments) { commandLine_ = arguments; }
    // The title whose cover message 1525 shows: the one a deck started last, none when gone.
    TPlayerTitle* CoverTitle() const { return coverTitle_.Get(); }
    // Message 1535: the file named on the command line, then the files handed over while the
    // start was loading, in their order.
    void PlayCommandLineFile();
    // Every tick of the clock timer, after the window has drawn date and time. Also tells the
    // operator of a write (or the day's backup) that failed since the last tick, once.
    void ClockTick();
    // The status bar while a file could not be written: "Nicht gespeichert: DM_DB.dmd"; empty
    // when every file is written.
    QString FileStatusText() const;

    bool Busy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }
    // A start or an import is loading: views do not follow selections, the search waits.
    bool Loading() const { return busy_ || starting_; }
    bool ShuttingDown() const { return shuttingDown_; }
    bool Starting() const { return starting_; }
    bool PlayerControlsEnabled() const { return playerControlsEnabled_; }

    SettingsStore& IniCtrl() { return iniCtrl_; }
    TAppSettings& Settings() { return settings_; }
    const TAppSettings& Settings() const { return settings_; }
    INI_IMAGE& IniImage() { return settings_.Ini; }
    const TEnvironment& Environment() const { return env_; }
    const Services& Io() const { return io_; }
    DMMusicDB& MusicDB() { return musicDB_; }
    TDeckControl& Decks() { return *deckControl_; }
    TDspControls& Dsp() { return *dsp_; }
    THistory& History() { return history_; }
    TWishlist& Wishlist() { return wishlist_; }
    // The jingle cards ("~~JINGLE~~") and the jingle player's rules.
    TJingleList& Jingles() { return jingles_; }
    TJinglePlayer& Jingle() { return *jinglePlayer_; }
    // Pre-listening on the second sound card.
    TMonitor& Monitor() { return *monitorRules_; }
    // What the decks give the spectrum.
    TSpectrumFeed& Spectrum() { return *spectrum_; }
    // Loudness and sound range of the titles, measured in the background.
    TLoudnessScan& LoudnessScan() { return *loudnessScan_; }
    // Pause, Ctrl+F11 and the media keys.
    TTransportKeys& TransportKeys() { return *transportKeys_; }
    // Titles left the database: their playlist entries (a playlist left empty with its node and
    // tab), history items, wishes and jingle cards go in one step.
    void TitlesLeftDatabase(const QStringList& paths);
    // The play log of the data folder's log folder ("PlayLog" decides whether plays go in).
    TPlayLog PlayLog() const { return TPlayLog(settings_.Ini.Path.Log); }
    // How a deck holds a title, for the row colours of every grid.
    TDeckRowState DeckStateOf(const TPlayerTitle* title) const;
    // The title of the active deck (deck 1 first), or none.
    TPlayerTitle* ActiveTitle() const;
    // The rating boxes: the active title's rating, saved in its section when the file exists.
    bool SetActiveTitleNote(int note);

    // Set by the window.
    std::function<void(DmMessage, qintptr)> OnPostMessage;
    // Before the settings are written at close: the window copies its state into the record
    // and saves its layout.
    std::function<void()> OnSaveWindowState;
    // Titles were imported or refreshed: trees and views are built anew.
    std::function<void()> OnTitlesChanged;
    // An import playlist was selected and "ViewImportedPlaylist" is on: the navigator shows
    // its playlist group.
    std::function<void()> OnShowPlaylistGroup;
    // The output devices and the four players.
    AudioEngine& Audio() { return *audio_; }
    TSinglePlayer& Deck1() { return *deck1_; }
    TSinglePlayer& Deck2() { return *deck2_; }
    TSinglePlayer& JinglePlayer() { return *jingle_; }
    TSinglePlayer& MonitorPlayer() { return *monitor_; }
    TPlayerPoller& PlayerPoller() { return *poller_; }
    // The decks' output: a loss is said at once, the output opened again, the default offered.
    TOutputWatch& OutputWatch() { return *outputWatch_; }
    // Nothing of the decks reaches the output for a few seconds: said to the operator once a
    // stretch; the programme may go on with the next title on its SilenceFound.
    TSilenceWatch& SilenceWatch() { return *silenceWatch_; }
    // What the silence watch is fed: the decks' device and the frames of the decks that play.
    TProgrammeSample ProgrammeSample() const;

    // Whether the last start found an empty database (leads to the first import).
    bool DatabaseEmpty() const { return databaseEmpty_; }

    TCurrentPlaylist& ActPlayList() { return actPlayList_; }
    // Which row of the current playlist comes next: the cursor the deck programme moves.
    TPlaylistNavigator& Navigator() { return navigator_; }
    // The database view, its search and the tree of imported folders. The search's
    // "Erweiterte Filterfunktion verwenden" is stored the moment it is switched.
    TDataViewModel& DataView() { return dataView_; }
    TDataSearch& DataSearch() { return dataSearch_; }
    TFolderTree& DirTree() { return dirTree_; }
    // What the tag panel shows for the database view's selection.
    TTagPanel& TagPanel() { return tagPanel_; }
    // Fills the current playlist from the views and plays it from its first row.
    TPlaylistFill& PlaylistFill() { return playlistFill_; }
    // The saved layouts: tabs, combo and their commands; the folders are known after FormShow.
    TLayoutControls& Layouts() { return layouts_; }

    // The import dialog's start; none while the program is busy (a load or an import runs).
    std::optional<TImportDialogStart> ImportDialogStart() const;
    // The chosen import, and "Alle Titelinformationen aktualisieren...": the busy flag is held
    // until the job ends, also when an exception escapes it; that one is logged and the program
    // goes on.
    void RunImport(const TImportChoice& choice);
    void RefreshAllTitles();
    // A file handed over by a second start (or the desktop) plays at once; one that arrives
    // before the player controls are enabled waits for message 1535. An empty text does nothing.
    void PlayHandedOverFile(const QString& file);
    // The main output moves to another device: the decks and the jingle player take it, and a
    // deck that was playing goes on with its title at the same position there.
    bool ChangeMainDevice(int device);
    // After the options dialog's OK, with the settings holding the new values: writes the
    // dialog's keys at once, loads database and playlists again when their files changed, and
    // hands the new values to the decks, the database and the search.
    void ApplyOptions(const INI_IMAGE& before);
    // A file row of the export panel: the database's title of the path or a Temporary one, into
    // the idle deck, and the cross-fade to it; false when the file is gone or the decks refuse.
    bool PlayFileCrossfaded(const QString& path);
    // Paths dropped or handed over, as titles in their order: the database's title of a path;
    // otherwise, as asked, a Temporary title made from the existing file (kept until its deck
    // lets it go) or nothing.
    TTitleList TitlesOfPaths(const QStringList& paths, TOutsideFiles outside);
    // --- removal and maintenance (TDMCoreMaintenance.cpp)
    // Ctrl+Delete while the grid shows imported folders: after the operator's "Ja" the titles
    // leave decks that do not play them, the history, the current playlist, every saved playlist
    // and the database. A title on air is refused with a notice and removed at shutdown.
    int RemoveSelected(const TTitleList& selected);
    // "Verzeichnis entfernen ...": the titles of the selected folders with their subfolders.
    int RemoveFolder(const TTitleList& titles);
    // Jobs 3 and 9: titles whose file is gone leave every list and the database; titles whose
    // drive or folder is not reachable are kept and counted in a notice. Saved in full.
    TMissingResult RemoveMissing(const TTitleList& titles, bool folderSelection);
    // "Verzeichnis synchronisieren": job 9 over the folder's titles, then, unless cancelled, an
    // import of the folder's new files into the database.
    TMissingResult SyncFolder(const QString& folder, const TTitleList& titles);
    // Folders holding the mount points of removable drives (tests use their own).
    void SetMountContainers(const QStringList& folders) { mountContainers_ = folders; }
    void SetMountTable(const TMountTable& table) { mountTable_ = table; }

    // The playlist of the selected favourite tab.
    DMPlayList* CurrentTabPlaylist() const { return savedPlaylists_.CurrentTabPlaylist(); }
    // The playlist tree, the favourite tabs and their commands.
    TSavedPlaylists& SavedPlaylists() { return savedPlaylists_; }

    // What the start said about stored cards that are not there (empty when all are).
    const QStringList& MissingCards() const { return missingCards_; }

private:
    // Where NextIndex stands: its row, and the file of that row with the number of rows of the
    // same file before it, so that a reloaded list finds the same title again.
    struct TNextRow {
        int index = 0;
        QString fileName;
        int occurrence = 0;
    };
    TNextRow NextRow() const;
    // The row of that title in the list as it is now; its old number when it is not there.
    int RowOf(const TNextRow& next) const;

    void Post(DmMessage message, qintptr first = 0);
    // The decks' and the pre-listening card by their stored names in today's device list.
    void ChooseDevicesByName();
    // Opens the decks' output and watches it; a failed open is reported by the watch.
    void OpenMainDevice(int device);
    void OutputLost(int device, const QString& name, const QString& reason);
    void ProgrammeSilent(const QString& reason, int repeat, bool deviceLost);
    void LoadDatabaseAndPlaylists(const TNextRow& next);
    // The options chose other files: waiting tags and sections are written first, then the
    // database and the playlists are loaded again with NextIndex on its title.
    void ReloadDatabase();
    void RestoreDecks();
    void StopAllPlayers();
    void DetachDatabase();
    void UnloadDecks();
    void SaveDatabase();
    void ReleaseAudioOutput();
    void ShowCloseError(const QString& text);
    void RunBusy(const char* what, const std::function<void()>& job);
    // An existing file becomes a title waiting in handOvers_; a missing one is logged.
    void QueueHandOver(const QString& file);
    // Files handed over, in order; each goes to a deck once no cross-fade runs.
    void PlayHandOvers();
    // Decks (on-air ones only when asked), the current playlist, history, wishes, jingles and
    // saved playlists let go of the titles.
    void TakeOutOfLists(const TTitleList& titles, bool evenFromPlayingDecks);
    int RemoveFromDatabase(TTitleList titles);
    // A temporary title no deck holds any more is freed.
    void ReleaseTemporary(TPlayerTitle* title);
    void LogPlay(TPlayerTitle& title, const QDateTime& start, int64_t heardMs);
    // Measures titles without loudness values while levelling or silence skipping is on.
    void StartLoudnessScan();

    Services io_;
    TEnvironment env_;
    TSettingsDefaults defaults_;
    SettingsStore iniCtrl_;
    TAppSettings settings_;
    QStringList commandLine_;
    DMMusicDB musicDB_;
    TCurrentPlaylist actPlayList_;
    TPlaylistNavigator navigator_;
    TSavedPlaylists savedPlaylists_;
    TFolderImport import_;
    THistory history_;
    TWishlist wishlist_;
    TJingleList jingles_;
    // Titles played from outside the database; freed when their deck lets them go.
    std::vector<std::unique_ptr<TPlayerTitle>> temporaries_;
    TTitleList handOvers_;
    QStringList waitingHandOvers_;  // handed over before the player controls were enabled
    bool handingOver_ = false;      // PlayHandOvers runs (a deck's load may call it again)
    TTitleRef handOverStarting_;    // the last file handed to a deck
    TTitleRef coverTitle_;
    TDataViewModel dataView_;
    TDataSearch dataSearch_;
    TFolderTree dirTree_;
    TTagPanel tagPanel_;
    TPlaylistFill playlistFill_{actPlayList_};
    TLayoutControls layouts_{io_.questions};

    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<TSinglePlayer> deck1_;
    std::unique_ptr<TSinglePlayer> deck2_;
    std::unique_ptr<TSinglePlayer> jingle_;
    std::unique_ptr<TSinglePlayer> monitor_;
    std::unique_ptr<TPlayerPoller> poller_;
    std::unique_ptr<TOutputWatch> outputWatch_;
    std::unique_ptr<TSilenceWatch> silenceWatch_;
    QTimer silenceTimer_;
    std::unique_ptr<TDeckControl> deckControl_;
    std::unique_ptr<TJinglePlayer> jinglePlayer_;
    std::unique_ptr<TMonitor> monitorRules_;
    std::unique_ptr<TSpectrumFeed> spectrum_;
    std::unique_ptr<TTransportKeys> transportKeys_;
    std::unique_ptr<TDspControls> dsp_;
    std::unique_ptr<TLoudnessScan> loudnessScan_;

    void TellFailedWrites();

    QStringList mountContainers_;
    QStringList missingCards_;
    QSet<QString> toldFailures_;  // "w"/"b" + path of the failed writes told
    std::optional<TMountTable> mountTable_;
    bool busy_ = false;
    bool shuttingDown_ = false;
    bool starting_ = true;
    bool playerControlsEnabled_ = false;
    bool databaseEmpty_ = true;
    bool playLogFailureShown_ = false;
};
