#include "TDMCore.h"

#include "core/base/FileGuard.h"
#include "core/base/Logging.h"

#include "core/audio/AudioEngine.h"
#include "core/decks/TDeckControl.h"
#include "core/decks/TDspControls.h"
#include "core/decks/TJinglePlayer.h"
#include "core/decks/TMonitor.h"
#include "core/musicdb/TitleTagWriter.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"
#include "core/playlist/TListPlay.h"
#include "core/titles/TitleTagReader.h"
#include "core/views/TSpectrumFeed.h"
#include "core/workspace/TTransportKeys.h"

#include <QFileInfo>

#include <cmath>
#include <exception>

TDMCore::TDMCore(Services services, TEnvironment environment, TSettingsDefaults defaults,
                 AudioEngine::Mode audioMode)
    : io_(services),
      env_(std::move(environment)),
      defaults_(std::move(defaults)),
      musicDB_(TMusicDBServices{&services.questions, &services.progress, &services.pump,
                                &services.clock}),
      actPlayList_({services.questions, services.wait, services.progress, services.clock}),
      navigator_(actPlayList_),
      savedPlaylists_({musicDB_, actPlayList_, services.questions, settings_}),
      import_({musicDB_, services.questions, services.progress, services.wait, services.pump,
               services.clock},
              settings_.Ini),
      wishlist_({services.questions, settings_.Ini.System, services.clock}),
      jingles_(musicDB_, services.questions),
      dataView_(services.clock),
      dataSearch_(dataView_, services.clock)
{
    iniCtrl_.Open(env_.SettingsFile());
    audio_ = std::make_unique<AudioEngine>(audioMode);
    const TSinglePlayer::Services players{*audio_, io_.clock, settings_.Ini.System};
    deck1_ = std::make_unique<TSinglePlayer>(players, -1);
    deck2_ = std::make_unique<TSinglePlayer>(players, -1);
    jingle_ = std::make_unique<TSinglePlayer>(players, -1);
    monitor_ = std::make_unique<TSinglePlayer>(players, -1);
    jingle_->AutoFade = false;
    monitor_->AutoFade = false;
    poller_ = std::make_unique<TPlayerPoller>(io_.clock);
    for (TSinglePlayer* player : {deck1_.get(), deck2_.get(), jingle_.get(), monitor_.get()})
        poller_->Add(player);
    deckControl_ = std::make_unique<TDeckControl>(
        TDeckControl::Services{*deck1_, *deck2_, navigator_, history_, io_.questions, *audio_,
                               io_.clock, settings_.Ini.System},
        TDeckControl::StartValues{settings_.Ini.System.Volume, settings_.Controls.FadeTime});
    jinglePlayer_ = std::make_unique<TJinglePlayer>(*jingle_);
    monitorRules_ = std::make_unique<TMonitor>(
        TMonitor::Services{*monitor_, *audio_, settings_.Ini.System, io_.questions, *deckControl_,
                           actPlayList_, wishlist_});
    spectrum_ = std::make_unique<TSpectrumFeed>(*deckControl_);
    transportKeys_ = std::make_unique<TTransportKeys>(*deckControl_, io_.clock);
    dsp_ = std::make_unique<TDspControls>(
        TDspControls::Services{*deck1_, *deck2_, io_.questions, musicDB_});
    for (TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) {
        deck->OnBeforePlay = [this](TSinglePlayer& d) {
            dsp_->BeforePlay(d, deckControl_->Volume());
        };
    }
    deckControl_->OnDeckTitleStored = [this](int deck, const QString& fileName) {
        WriteDeckTitle(iniCtrl_, deck, fileName);
    };
    deckControl_->OnTitleStarted = [this](TPlayerTitle& title) {
        coverTitle_ = &title;
        Post(DmMessage::ShowCover, qintptr(&title));
    };
    deckControl_->OnReadyForHandOver = [this] { PlayHandOvers(); };
    deckControl_->OnTitleDisplaced = [this](TPlayerTitle* title) { ReleaseTemporary(title); };
    deckControl_->OnReleaseTemporary = [this](TPlayerTitle* title) {
        std::erase_if(temporaries_,
                      [title](const std::unique_ptr<TPlayerTitle>& t) { return t.get() == title; });
    };
    loudnessScan_ = std::make_unique<TLoudnessScan>(musicDB_);
    // Plays count on the decks only: pre-listening and jingles are no plays.
    for (TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) {
        deck->Channel->Levelling = true;
        deck->OnCountPlay = [this](TPlayerTitle& title) {
            musicDB_.CountPlay(title);
            actPlayList_.RefreshPlayColumns(&title);
            dataView_.RefreshTitle(&title);
        };
        deck->OnPlayHeard = [this](TPlayerTitle& title, const QDateTime& start, int64_t heardMs) {
            LogPlay(title, start, heardMs);
        };
    }
    actPlayList_.OnSaveTab = [this](const TTitleList& titles) {
        if (DMPlayList* tab = savedPlaylists_.CurrentTabPlaylist()) tab->AssignTitles(titles);
    };
    musicDB_.OnPlaylistAdded = [this](DMPlayList& p) { savedPlaylists_.PlaylistAdded(p); };
    musicDB_.OnPlaylistChanged = [this](DMPlayList& p) { savedPlaylists_.PlaylistChanged(p); };
    musicDB_.OnDeletePlaylist = [this](DMPlayList& p, bool&) {
        savedPlaylists_.PlaylistEmptied(p);
    };
    savedPlaylists_.OnPlayFromFirstRow = [this] {
        if (deckControl_) deckControl_->PlayFromFirstRow();
    };
    // An emptied database: nothing may keep playing or showing its titles.
    musicDB_.OnClear = [this] {
        deck1_->Stop(false);
        deck2_->Stop(false);
        deck1_->SetTitle(nullptr);
        deck2_->SetTitle(nullptr);
        savedPlaylists_.Tree().Clear();
        savedPlaylists_.Tabs().Reset();
        actPlayList_.ShowPlaylist({});
        dataView_.Clear();
        dirTree_.Clear();
        // The records go with the database; the lists let go of them (nothing is stored).
        history_.Clear();
        wishlist_.Forget();
        jingles_.Forget();
    };
    dataView_.DeckStateOf = [this](const TPlayerTitle* title) { return DeckStateOf(title); };
    musicDB_.WriteFileTags = [](TPlayerTitle& title) { return ::WriteFileTags(title); };
    musicDB_.InDeck = [this](const TPlayerTitle& title) {
        return deck1_->Title.Get() == &title || deck2_->Title.Get() == &title;
    };
    // A title a deck holds is never deleted: its removal mark makes the shutdown remove it.
    musicDB_.OnDeleteTitle = [this](TPlayerTitle& title, bool, bool& allow) {
        allow = DeckStateOf(&title) == TDeckRowState::None;
    };
    musicDB_.OnTagsSaved = [this](const TTitleList& titles) {
        for (const TTitleRef& title : titles) {
            dataView_.RefreshTitle(title.Get());
            actPlayList_.RefreshTitle(title.Get());
        }
        if (history_.OnChanged) history_.OnChanged();
    };
    dataSearch_.OnEnhFilterChanged = [this](bool on) {
        settings_.Ini.System.EnhFilter = on;
        WriteSetting(iniCtrl_, settings_, &settings_.Ini.System.EnhFilter);
    };
    playlistFill_.SelectDefaultTab = [this] { return savedPlaylists_.SelectDefaultTab(); };
    playlistFill_.OnPlayFromFirstRow = [this] {
        if (deckControl_) deckControl_->PlayFromFirstRow();
    };
    import_.OnImportPlaylist = [this](DMPlayList& playlist) {
        savedPlaylists_.SelectPlaylist(playlist);
        if (settings_.Ini.System.ViewImportedPlaylist && OnShowPlaylistGroup) OnShowPlaylistGroup();
    };
    // After a new database the reloaded playlists give the default tab again.
    import_.OnTitlesChanged = [this] {
        if (!savedPlaylists_.CurrentTabPlaylist()) savedPlaylists_.Build();
        databaseEmpty_ = musicDB_.Count() == 0;
        if (OnTitlesChanged) OnTitlesChanged();
    };
}

TDMCore::~TDMCore()
{
    DetachDatabase();
    // The log outlives the core only as stderr.
    const struct StopLog {
        ~StopLog() { Logging::StopLogFile(); }
    } stopLog;
    try {
        ReleaseAudioOutput();
    } catch (...) {
        Logging::LogCaught(lcApp(), "MainForm-Destruktor");
        ShowCloseError(QStringLiteral("Fehler in MainForm-Destruktor!"));
    }
}

void TDMCore::ShowCloseError(const QString& text)
{
    // Shown with both buttons; the answer changes nothing, closing goes on.
    MessageRequest request;
    request.caption = QStringLiteral("Fehler");
    request.text = text;
    request.picture = 0;
    io_.questions.Ask(request);
}

void TDMCore::ReleaseAudioOutput()
{
    // Players go before the devices their streams play on.
    dsp_.reset();
    spectrum_.reset();
    transportKeys_.reset();
    deckControl_.reset();
    jinglePlayer_.reset();
    monitorRules_.reset();
    poller_.reset();
    deck1_.reset();
    deck2_.reset();
    jingle_.reset();
    monitor_.reset();
    audio_.reset();
}

void TDMCore::Post(DmMessage message, qintptr first)
{
    if (OnPostMessage) OnPostMessage(message, first);
}

void TDMCore::FormShow()
{
    ReadSettings(iniCtrl_, env_, defaults_, settings_);
    Logging::StartLogFile(settings_.Ini.Path.Log);
    layouts_.SetPaths(settings_.Ini.Path.Layouts, settings_.Ini.File.Layout);
    qCInfo(lcApp) << "Duomix startet, Daten in" << settings_.Ini.Path.Daten;
    actPlayList_.CheckEntries = settings_.Ini.System.check_pl_entries;
    const SYSTEM_IMAGE& system = settings_.Ini.System;
    deck1_->Device = system.SoundDevice;
    deck2_->Device = system.SoundDevice;
    jingle_->Device = system.SoundDevice;
    monitor_->Device = system.PreDevice;
    deck1_->Channel->UseRamCache = system.UseRamCache;
    deck2_->Channel->UseRamCache = system.UseRamCache;
    deckControl_->SetFadeTime(settings_.Controls.FadeTime);
    dsp_->DspApplying = true;  // no title plays yet
    dsp_->SetAll(settings_.Controls.Dsp);
    dsp_->DspApplying = false;
    dsp_->LoadPresets(settings_.Controls.DspPresets);
    deckControl_->SetVolume(system.Volume, true);
    dataSearch_.EnhFilter = system.EnhFilter;
    dataSearch_.FilterTimeout = system.FilterTimeout;
    dataSearch_.FilterColumns = settings_.Controls.FilterColumns;
}

void TDMCore::DeferredStartup()
{
    io_.pump.ProcessPending();
    busy_ = true;
    try {
        audio_->Init(settings_.Ini.System.SoundDevice);
        poller_->Start();
        LoadDatabaseAndPlaylists();
    } catch (...) {
        // A failed load leaves an empty program rather than none.
        Logging::LogCaught(lcApp(), "Start");
    }
    starting_ = false;
    busy_ = false;
    // A file that exists but cannot be read stays untouched in this run: the operator is told.
    for (const FileGuard::Unreadable& file : FileGuard::UnreadableFiles()) {
        io_.questions.Notice(QStringLiteral("Achtung"), FileGuard::MessageText(file),
                             QStringLiteral("Ok"), int(MessagePicture::Warning));
    }
    if (databaseEmpty_) Post(DmMessage::EmptyDatabase, 1);
    playerControlsEnabled_ = true;
    Post(DmMessage::PlayCommandLine);
    StartLoudnessScan();
}

void TDMCore::StartLoudnessScan()
{
    if (settings_.Ini.System.Loudness || settings_.Ini.System.SkipSilence) loudnessScan_->Start();
}

void TDMCore::LoadDatabaseAndPlaylists()
{
    // No duplicate warnings while the start fills the list; the end runs also after an error.
    struct EndOfLoad {
        TDMCore& core;
        bool check;
        ~EndOfLoad()
        {
            core.io_.wait.CloseWait();
            core.actPlayList_.CheckEntries = check;
            core.busy_ = false;
        }
    } end{*this, actPlayList_.CheckEntries};
    actPlayList_.CheckEntries = false;

    busy_ = true;
    const int nextIndex = settings_.Controls.next_index;
    io_.wait.ShowWait(QStringLiteral("Duomix initialisieren"),
                      QStringLiteral("Musikdatenbank wird geladen..."), false);
    musicDB_.DatabasePath = settings_.Ini.File.MusicDB;
    musicDB_.PlaylistPath = settings_.Ini.File.Playlist;
    musicDB_.WriteTags = settings_.Ini.System.SaveTags;
    FileGuard::WatchForBackup({musicDB_.DatabasePath, musicDB_.PlaylistPath, iniCtrl_.Path()},
                              settings_.Ini.Path.Daten + QStringLiteral("/Backup"));
    musicDB_.SetWriteBehind(true);  // a counted play must not stall the window
    musicDB_.Load();
    // An unreadable database is not an empty one: no first-import dialog that would replace it.
    databaseEmpty_ = musicDB_.Count() == 0 && !FileGuard::IsUnreadable(musicDB_.DatabasePath);
    io_.wait.ShowWait(QStringLiteral("Duomix initialisieren"),
                      QStringLiteral("Playlisten werden geladen..."), false);
    musicDB_.LoadPlaylists();
    io_.wait.ShowWait(QStringLiteral("Duomix initialisieren"),
                      QStringLiteral("Letzte Playliste wird geladen..."), false);
    // The tree, the tabs, and the playlist of the last tab in the current playlist.
    savedPlaylists_.Build();
    RestoreDecks();
    actPlayList_.NextIndex = nextIndex;
    jingles_.LoadJingles();
}

void TDMCore::TitlesLeftDatabase(const QStringList& paths)
{
    // Playlists left empty go from the file, the tree and the tabs.
    const std::vector<DMPlayList*> hadTitles = savedPlaylists_.PlaylistsWithTitles();
    musicDB_.PurgeFilesFromPlaylists(paths);
    savedPlaylists_.DropEmptiedNodes(hadTitles);
    history_.RemoveFilesFromHistory(paths);
    wishlist_.RemoveFiles(paths);
    jingles_.RemoveFiles(paths);
}

TDeckRowState TDMCore::DeckStateOf(const TPlayerTitle* title) const
{
    for (const TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) {
        if (!title || !deck || deck->Title.Get() != title) continue;
        if (deck->IsPlaying()) return TDeckRowState::Playing;
        return deck->Paused ? TDeckRowState::Paused : TDeckRowState::Loaded;
    }
    return TDeckRowState::None;
}

TPlayerTitle* TDMCore::ActiveTitle() const
{
    for (const TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) {
        if (deck->IsPlaying() || deck->Paused) return deck->Title.Get();
    }
    return nullptr;
}

bool TDMCore::SetActiveTitleNote(int note)
{
    TPlayerTitle* title = ActiveTitle();
    if (!title || note < 0 || note > 5) return false;
    title->Note = int8_t(note);
    if (!title->Temporary) musicDB_.SaveTitle(*title, true);
    actPlayList_.RefreshTitle(title);
    dataView_.RefreshTitle(title);
    if (history_.OnChanged) history_.OnChanged();
    return true;
}

void TDMCore::RestoreDecks()
{
    const auto restore = [this](TSinglePlayer& deck, const QString& fileName) -> TPlayerTitle* {
        TPlayerTitle* title = fileName.isEmpty() ? nullptr : musicDB_.FindTitle(fileName);
        if (!title || !QFileInfo::exists(title->FileName)) return nullptr;
        deck.SetTitle(title);
        return title;
    };
    const TPlayerTitle* first = restore(*deck1_, settings_.Ini.System.title_1);
    const TPlayerTitle* second = restore(*deck2_, settings_.Ini.System.title_2);
    // Deck 1's row is selected, or deck 2's when that one comes first; none without deck 1's.
    const int row1 = actPlayList_.TitleRow(first);
    const int row2 = actPlayList_.TitleRow(second);
    if (row1 > 0) actPlayList_.CurrentRow = (row2 > 0 && row2 < row1) ? row2 : row1;
}

void TDMCore::PlayCommandLineFile()
{
    if (commandLine_.isEmpty()) return;
    const QString path = QFileInfo(commandLine_.first()).absoluteFilePath();
    commandLine_.clear();
    if (!QFileInfo(path).isFile()) return;
    const TTitleList titles = TitlesOfPaths({path}, TOutsideFiles::AsTemporary);
    TPlayerTitle* title = titles.empty() ? nullptr : titles.front().Get();
    if (!title) return;
    handOvers_.push_back(title);
    PlayHandOvers();
}

void TDMCore::PlayHandOvers()
{
    // A file handed over while a cross-fade runs waits for its end: during the fade the idle
    // deck may be the incoming one, and a NextIndex moved back once per hand-over restarted the
    // list from its first row.
    while (!handOvers_.empty() && deckControl_->ReadyForHandOver()) {
        TPlayerTitle* title = handOvers_.front().Get();
        handOvers_.erase(handOvers_.begin());
        if (!title) {
            qCWarning(lcApp) << "Übergebene Datei nicht gespielt: der Titel ist nicht mehr da";
            continue;
        }
        if (!deckControl_->LoadFromOutside(title, true)) {
            qCWarning(lcApp) << "Übergebene Datei nicht gespielt, sie fehlt:" << title->FileName;
            ReleaseTemporary(title);
        }
    }
}

void TDMCore::ReleaseTemporary(TPlayerTitle* title)
{
    if (!title || !title->Temporary || DeckStateOf(title) != TDeckRowState::None) return;
    std::erase_if(temporaries_,
                  [title](const std::unique_ptr<TPlayerTitle>& t) { return t.get() == title; });
}

void TDMCore::ClockTick()
{
    // The rating boxes and the master volume follow the decks: TDeckControl::ClockFollowUp.
    dataSearch_.ClockTick(Loading());
    TellFailedWrites();
}

void TDMCore::TellFailedWrites()
{
    // A write may fail on the database's writer thread; the operator hears of it here, on the
    // window thread: once per failure (again when it comes back after the file was written),
    // while the status bar shows FileStatusText until the file is written.
    QSet<QString> now;
    std::vector<FileGuard::FailedWrite> due;
    for (const FileGuard::FailedWrite& failure : FileGuard::FailedWrites()) {
        const QString key = (failure.backup ? u'b' : u'w') + failure.path;
        now.insert(key);
        if (!toldFailures_.contains(key)) due.push_back(failure);
    }
    toldFailures_.intersect(now);
    for (const FileGuard::FailedWrite& failure : due) {
        toldFailures_.insert((failure.backup ? u'b' : u'w') + failure.path);
        io_.questions.Notice(QStringLiteral("Fehler"), FileGuard::FailureMessageText(failure),
                             QStringLiteral("Ok"), int(MessagePicture::Error));
    }
}

QString TDMCore::FileStatusText() const
{
    return FileGuard::FailureStatusText();
}

bool TDMCore::FormCloseQuery()
{
    if (busy_) return false;
    bool& confirmClose = settings_.Ini.System.Confirmation(ConfirmSwitch::Close);
    const int answer = io_.questions.Confirm(
        QStringLiteral("Frage"), QStringLiteral("Duomix wirklich beenden?"), confirmClose, 1);
    if (answer != kAnswerYes) return false;
    DmClose();
    return true;
}

void TDMCore::DmClose()
{
    try {
        shuttingDown_ = true;
        layouts_.SetClosing();
        loudnessScan_->Stop();
        deckControl_->SetShuttingDown();
        spectrum_->ShuttingDown = true;
        SettingsStore::Batch oneWrite(iniCtrl_);
        StopAllPlayers();
        settings_.Controls.next_index = actPlayList_.NextIndex;
        settings_.Controls.FadeTime = deckControl_->FadeTime();
        settings_.Controls.Dsp = dsp_->Positions();
        settings_.Controls.DspPresets = dsp_->StoredPresets();
        settings_.Controls.FilterColumns = dataSearch_.FilterColumns;
        savedPlaylists_.StoreState();
        if (OnSaveWindowState) OnSaveWindowState();
        WriteSettingsAtClose(iniCtrl_, settings_);
        UnloadDecks();
        SaveDatabase();
    } catch (...) {
        Logging::LogCaught(lcApp(), "DmClose");
        ShowCloseError(QStringLiteral("Fehler in DmClose!"));
    }
}

void TDMCore::LogPlay(TPlayerTitle& title, const QDateTime& start, int64_t heardMs)
{
    if (!settings_.Ini.System.PlayLog) return;
    const QString name = title.GetTitle().isEmpty() ? QFileInfo(title.FileName).completeBaseName()
                                                    : title.GetTitle();
    const TPlayLogEntry entry{start,
                              title.GetInterpret(),
                              name,
                              title.GetAlbum(),
                              int(std::lround(title.Length)),
                              int(std::lround(double(heardMs) / 1000.0)),
                              title.FileName};
    QString error;
    if (PlayLog().Append(entry, &error) || playLogFailureShown_) return;
    // Once per run: the show goes on, the log says the rest.
    playLogFailureShown_ = true;
    io_.questions.Notice(QStringLiteral("Abspielprotokoll"),
                         QStringLiteral("Das Abspielprotokoll kann nicht geschrieben werden.\n%1\n"
                                        "Weitere Fehler stehen nur im Log.")
                             .arg(error),
                         QStringLiteral("OK"), 3);
}

void TDMCore::StopAllPlayers()
{
    for (TSinglePlayer* player : {deck1_.get(), deck2_.get(), monitor_.get(), jingle_.get()}) {
        player->Stop(false);
        player->OnPosition = nullptr;
        player->OnTitleLoaded = nullptr;
        player->OnStateChange = nullptr;
        player->OnBeforePlay = nullptr;
        player->OnCountPlay = nullptr;
        player->OnPlayHeard = nullptr;
    }
    poller_->Stop();
    DetachDatabase();
}

void TDMCore::DetachDatabase()
{
    musicDB_.OnClear = nullptr;
    musicDB_.OnDeleteTitle = nullptr;
    musicDB_.OnTagsSaved = nullptr;
    musicDB_.InDeck = nullptr;
    musicDB_.OnPlaylistAdded = nullptr;
    musicDB_.OnPlaylistChanged = nullptr;
    musicDB_.OnDeletePlaylist = nullptr;
    import_.OnTitlesChanged = nullptr;
    import_.OnImportPlaylist = nullptr;
}

void TDMCore::UnloadDecks()
{
    deck1_->SetTitle(nullptr);
    deck2_->SetTitle(nullptr);
}

void TDMCore::SaveDatabase()
{
    // The sections of changed titles were written when they changed; the decks are empty now,
    // so every changed file may take its tags. Failures are logged and closing goes on.
    try {
        musicDB_.WriteTagsOfChanged();
    } catch (...) {
        Logging::LogCaught(lcApp(), "WriteTagsOfChanged");
    }
    try {
        musicDB_.RemoveMarked();
    } catch (...) {
        Logging::LogCaught(lcApp(), "RemoveMarked");
    }
}

std::optional<TImportDialogStart> TDMCore::ImportDialogStart() const
{
    if (busy_) return std::nullopt;
    return import_.DialogStart();
}

void TDMCore::RunImport(const TImportChoice& choice)
{
    // The import has the disk and the cores; its new titles are measured after it.
    loudnessScan_->Hold(true);
    RunBusy("Import", [this, &choice] { import_.Run(choice); });
    loudnessScan_->Hold(false);
    StartLoudnessScan();
}

void TDMCore::RefreshAllTitles()
{
    RunBusy("Titelinformationen aktualisieren", [this] { import_.RefreshAll(); });
}

void TDMCore::RunBusy(const char* what, const std::function<void()>& job)
{
    if (busy_) return;
    // Cleared on every way out; a wait dialog the job left open closes with it.
    struct BusyHold {
        TDMCore& core;
        explicit BusyHold(TDMCore& c) : core(c) { core.busy_ = true; }
        ~BusyHold()
        {
            core.busy_ = false;
            core.io_.wait.CloseWait();
        }
    } hold(*this);
    try {
        job();
    } catch (...) {
        Logging::LogCaught(lcApp(), what);
    }
}

void TDMCore::PlayHandedOverFile(const QString& file)
{
    if (file.isEmpty() || !playerControlsEnabled_) return;
    SetCommandLine({file});
    PlayCommandLineFile();
}

bool TDMCore::ChangeMainDevice(int device)
{
    TSinglePlayer* playing = deck1_->IsPlaying()   ? deck1_.get()
                             : deck2_->IsPlaying() ? deck2_.get()
                                                   : nullptr;
    const double position = playing && playing->Channel ? playing->Channel->Position() : 0.0;
    // The title on air is held in pause, not stopped: going on is a resume, not a new start
    // with its history line and next title.
    for (TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) {
        if (deck != playing && (deck->IsPlaying() || deck->Paused)) deck->Stop(false);
    }
    if (playing) playing->Pause(true);
    jingle_->Stop(false);
    const int old = deck1_->Device;
    settings_.Ini.System.SoundDevice = device;
    if (!audio_->Init(device)) {
        qCWarning(lcApp()) << "output device" << device << "cannot play";
        return false;
    }
    // Titles in a player were loaded for the old device: they load again on the new one.
    for (TSinglePlayer* player : {deck1_.get(), deck2_.get(), jingle_.get()}) {
        player->Device = device;
        if (const TTitleRef title = player->Title) player->SetTitle(title);
    }
    if (old != device && old != settings_.Ini.System.PreDevice) audio_->Free(old);
    if (!playing) return true;
    playing->SetPosition(position);
    deckControl_->Pause(false);
    return true;
}

void TDMCore::ApplyOptions(const INI_IMAGE& before)
{
    const INI_IMAGE& now = settings_.Ini;
    WriteOptionSettings(iniCtrl_, now);
    if (now.File.MusicDB != before.File.MusicDB || now.File.Playlist != before.File.Playlist) {
        busy_ = true;
        try {
            musicDB_.Clear(true);
            LoadDatabaseAndPlaylists();
        } catch (...) {
            Logging::LogCaught(lcApp(), "Neu laden nach den Einstellungen");
        }
        busy_ = false;
        if (databaseEmpty_) Post(DmMessage::EmptyDatabase, 1);
    }
    for (TSinglePlayer* deck : {deck1_.get(), deck2_.get()})
        deck->Channel->UseRamCache = now.System.UseRamCache;
    if (now.System.SoundDevice != deck1_->Device) ChangeMainDevice(now.System.SoundDevice);
    if (now.System.PreDevice != before.System.PreDevice) monitorRules_->PreDeviceChanged();
    musicDB_.WriteTags = now.System.SaveTags;
    actPlayList_.CheckEntries = now.System.check_pl_entries;
    dataSearch_.FilterTimeout = now.System.FilterTimeout;
    if (dataSearch_.EnhFilter != now.System.EnhFilter)
        dataSearch_.EnhFilterChanged(now.System.EnhFilter);
    StartLoudnessScan();
}

bool TDMCore::PlayFileCrossfaded(const QString& path)
{
    if (!playerControlsEnabled_ || !QFileInfo(path).isFile()) return false;
    const TTitleList titles = TitlesOfPaths({path}, TOutsideFiles::AsTemporary);
    return !titles.empty() && PlayFromList(Decks(), navigator_, titles.front().Get(), true);
}

TTitleList TDMCore::TitlesOfPaths(const QStringList& paths, TOutsideFiles outside)
{
    TTitleList titles;
    for (const QString& path : paths) {
        if (TPlayerTitle* title = musicDB_.FindTitle(path)) {
            titles.push_back(title);
            continue;
        }
        if (outside != TOutsideFiles::AsTemporary || !QFileInfo(path).isFile()) continue;
        temporaries_.push_back(MakeTitleFromFile(path));
        temporaries_.back()->Temporary = true;
        titles.push_back(temporaries_.back().get());
    }
    return titles;
}
