#include "TDMCore.h"

#include "core/base/FileGuard.h"
#include "core/base/Logging.h"

#include "core/audio/AudioDevice.h"
#include "core/audio/AudioEngine.h"
#include "core/audio/DeviceChoice.h"
#include "core/decks/TDeckControl.h"
#include "core/decks/TDspControls.h"
#include "core/decks/TJinglePlayer.h"
#include "core/decks/TMonitor.h"
#include "core/decks/TOutputWatch.h"
#include "core/decks/TSilenceWatch.h"
#include "core/musicdb/TitleTagWriter.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"
#include "core/settings/PitchRange.h"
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
    jingle_->SetAutoFade(false);
    monitor_->SetAutoFade(false);
    poller_ = std::make_unique<TPlayerPoller>(io_.clock);
    outputWatch_ = std::make_unique<TOutputWatch>(*audio_, io_.clock);
    QObject::connect(outputWatch_.get(), &TOutputWatch::DeviceLost, outputWatch_.get(),
                     [this](int device, const QString& name, TOutputWatch::Loss loss) {
                         OutputLost(device, name, TOutputWatch::LossText(loss));
                     });
    silenceWatch_ = std::make_unique<TSilenceWatch>(io_.clock);
    QObject::connect(silenceWatch_.get(), &TSilenceWatch::SilenceFound, silenceWatch_.get(),
                     [this](TSilenceWatch::Reason reason, const QString& text, int repeat) {
                         const bool lost = reason == TSilenceWatch::Reason::DeviceLost;
                         // Another title helps where the title is the fault, not the card.
                         if (!lost && deckControl_) deckControl_->GoOnAfterSilence();
                         ProgrammeSilent(text, repeat, lost);
                     });
    QObject::connect(&silenceTimer_, &QTimer::timeout, silenceWatch_.get(),
                     [this] { silenceWatch_->Feed(ProgrammeSample()); });
    QObject::connect(outputWatch_.get(), &TOutputWatch::GaveUp, outputWatch_.get(),
                     [this](int, const QString& name, int attempts) {
                         io_.questions.Notice(
                             QStringLiteral("Ausgabegerät"),
                             QStringLiteral("Das Ausgabegerät \"%1\" ließ sich nach %2 Versuchen "
                                            "nicht wieder öffnen.\n\nBitte wählen Sie in den "
                                            "Einstellungen eine andere Soundkarte.")
                                 .arg(name)
                                 .arg(attempts),
                             QStringLiteral("Ok"), int(MessagePicture::Error));
                     });
    for (TSinglePlayer* player : {deck1_.get(), deck2_.get(), jingle_.get(), monitor_.get()})
        poller_->Add(player);
    deckControl_ = std::make_unique<TDeckControl>(
        TDeckControl::Services{*deck1_, *deck2_, navigator_, history_, io_.questions, *audio_,
                               io_.clock, settings_.Ini.System, *poller_},
        TDeckControl::StartValues{settings_.Ini.System.Volume, settings_.Controls.FadeTime});
    jinglePlayer_ = std::make_unique<TJinglePlayer>(*jingle_);
    QObject::connect(poller_.get(), &TPlayerPoller::Ticked, jinglePlayer_.get(),
                     [this](qint64 nowMs) { jinglePlayer_->Tick(nowMs); });
    monitorRules_ = std::make_unique<TMonitor>(
        TMonitor::Services{*monitor_, *audio_, settings_.Ini.System, io_.questions, *deckControl_,
                           navigator_, wishlist_});
    spectrum_ = std::make_unique<TSpectrumFeed>(*deckControl_);
    transportKeys_ = std::make_unique<TTransportKeys>(*deckControl_, io_.clock);
    dsp_ = std::make_unique<TDspControls>(
        TDspControls::Services{*deck1_, *deck2_, io_.questions, musicDB_});
    TDeckControl* decks = deckControl_.get();
    for (TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) {
        QObject::connect(deck, &TSinglePlayer::BeforePlay, decks,
                         [this, deck] { dsp_->BeforePlay(*deck, deckControl_->Volume()); });
    }
    QObject::connect(
        decks, &TDeckControl::DeckTitleStored, decks,
        [this](int deck, const QString& fileName) { WriteDeckTitle(iniCtrl_, deck, fileName); });
    QObject::connect(decks, &TDeckControl::TitleStarted, decks, [this](TPlayerTitle* title) {
        coverTitle_ = title;
        Post(DmMessage::ShowCover, qintptr(title));
    });
    QObject::connect(decks, &TDeckControl::ReadyForHandOverNow, decks, [this] { PlayHandOvers(); });
    QObject::connect(decks, &TDeckControl::TitleDisplaced, decks,
                     [this](TPlayerTitle* title) { ReleaseTemporary(title); });
    QObject::connect(decks, &TDeckControl::TemporaryReleased, decks, [this](TPlayerTitle* title) {
        std::erase_if(temporaries_,
                      [title](const std::unique_ptr<TPlayerTitle>& t) { return t.get() == title; });
    });
    loudnessScan_ = std::make_unique<TLoudnessScan>(musicDB_);
    // Plays count on the decks only: pre-listening and jingles are no plays.
    for (TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) {
        deck->Channel().SetLevelling(true);
        QObject::connect(deck, &TSinglePlayer::PlayCounted, decks, [this](TPlayerTitle* title) {
            musicDB_.CountPlay(*title);
            actPlayList_.RefreshPlayColumns(title);
            dataView_.RefreshTitle(title);
        });
        QObject::connect(deck, &TSinglePlayer::PlayHeard, decks,
                         [this](TPlayerTitle* title, const QDateTime& start, qint64 heardMs) {
                             LogPlay(*title, start, heardMs);
                         });
    }
    QObject::connect(&actPlayList_, &TCurrentPlaylist::SaveTab, decks,
                     [this](const TTitleList& titles) {
                         if (DMPlayList* tab = savedPlaylists_.CurrentTabPlaylist())
                             tab->AssignTitles(titles);
                     });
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
        return deck1_->Title() == &title || deck2_->Title() == &title;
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
    silenceTimer_.stop();
    silenceWatch_.reset();
    outputWatch_.reset();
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
    ChooseDevicesByName();
    actPlayList_.SetCheckEntries(settings_.Ini.System.check_pl_entries);
    const SYSTEM_IMAGE& system = settings_.Ini.System;
    navigator_.SetRemovePlayedTitles(system.RemovePlayedTitlesFromPlaylist);
    deck1_->SetDevice(system.SoundDevice);
    deck2_->SetDevice(system.SoundDevice);
    jingle_->SetDevice(system.SoundDevice);
    monitor_->SetDevice(system.PreDevice);
    deck1_->Channel().SetUseRamCache(system.UseRamCache);
    deck2_->Channel().SetUseRamCache(system.UseRamCache);
    deckControl_->SetFadeTime(settings_.Controls.FadeTime);
    // The stored range first: a stored pitch beyond the default range keeps its value.
    if (const auto range = PitchRange(system.PichRange))
        dsp_->SetPitchRange(range->Min, range->Max);
    dsp_->DspApplying = true;  // no title plays yet
    dsp_->SetAll(settings_.Controls.Dsp);
    dsp_->DspApplying = false;
    dsp_->LoadPresets(settings_.Controls.DspPresets);
    deckControl_->SetVolume(system.Volume, true);
    dataSearch_.EnhFilter = system.EnhFilter;
    dataSearch_.FilterTimeout = system.FilterTimeout;
    dataSearch_.FilterColumns = settings_.Controls.FilterColumns;
}

void TDMCore::ChooseDevicesByName()
{
    SYSTEM_IMAGE& system = settings_.Ini.System;
    QStringList listed = audio_->DeviceNames();
    listed.removeFirst();  // "Standard Ausgabegerät"
    const ChosenDevices chosen =
        ChooseDevices(listed, {system.SoundDevice, system.SoundDeviceName},
                      {system.PreDevice, system.PreDeviceName}, audio_->DefaultListed());
    missingCards_.clear();
    const auto take = [&](const ChosenDevice& choice, int32_t& number, QString& name, bool decks) {
        if (choice.missing) {
            // The stored card stays wanted by its name; the number is what plays now.
            number = choice.device;
            QString text;
            if (!decks) {
                text = QStringLiteral(
                    "Die Soundkarte zum Vorhören \"%1\" ist nicht angeschlossen. "
                    "Das Vorhören ist ausgeschaltet, bis sie wieder da ist oder "
                    "in den Einstellungen eine andere gewählt wird.");
            } else if (choice.device == AudioEngine::kNoDevice) {
                text = QStringLiteral(
                    "Die Soundkarte \"%1\" ist nicht angeschlossen. Die Titel "
                    "spielen erst, wenn in den Einstellungen eine Soundkarte "
                    "gewählt wird: das Standard Ausgabegerät ist die Soundkarte "
                    "zum Vorhören.");
            } else {
                text = QStringLiteral(
                    "Die Soundkarte \"%1\" ist nicht angeschlossen. Die Titel "
                    "spielen auf dem Standard Ausgabegerät.");
            }
            const QString card = choice.name.isEmpty() ? QString::number(number) : choice.name;
            missingCards_ << text.arg(card);
            qCWarning(lcApp) << (decks ? "Soundkarte" : "Soundkarte zum Vorhören") << card
                             << "fehlt; gespielt wird auf Gerät" << choice.device;
            return;
        }
        if (number == choice.device && name == choice.name) return;
        if (number != choice.device) {
            qCInfo(lcApp) << "Soundkarte" << choice.name << "steht jetzt an Stelle" << choice.device
                          << "der Liste, gespeichert war" << number;
        }
        // The file's number follows the card, for the file's other readers.
        number = choice.device;
        name = choice.name;
        WriteSetting(iniCtrl_, settings_, &number);
        WriteSetting(iniCtrl_, settings_, &name);
    };
    take(chosen.sound, system.SoundDevice, system.SoundDeviceName, true);
    take(chosen.pre, system.PreDevice, system.PreDeviceName, false);
}

void TDMCore::DeferredStartup()
{
    io_.pump.ProcessPending();
    busy_ = true;
    try {
        OpenMainDevice(settings_.Ini.System.SoundDevice);
        outputWatch_->Start();
        if (QCoreApplication::instance()) silenceTimer_.start(250);
        poller_->Start();
        LoadDatabaseAndPlaylists(TNextRow{settings_.Controls.next_index, QString(), 0});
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
    // Last, so a file handed over at start already plays while the box is open.
    for (const QString& text : missingCards_) {
        io_.questions.Notice(QStringLiteral("Soundkarte fehlt"), text, QStringLiteral("Ok"),
                             int(MessagePicture::Warning));
    }
}

void TDMCore::OpenMainDevice(int device)
{
    // A role without a card has nothing to watch; the start said so.
    if (device == AudioEngine::kNoDevice) return;
    if (audio_->Init(device))
        outputWatch_->Watch(device);
    else
        outputWatch_->OpenFailed(device);
}

void TDMCore::OutputLost(int device, const QString& name, const QString& reason)
{
    const QString text = QStringLiteral(
                             "Das Ausgabegerät \"%1\" spielt nicht: %2.\n\nDuomix versucht, es "
                             "wieder zu öffnen.")
                             .arg(name, reason);
    // The default is offered only where it is another output than the decks play on now.
    if (device == -1 || deck1_->Device() != device || shuttingDown_) {
        io_.questions.Notice(QStringLiteral("Ausgabegerät"), text, QStringLiteral("Ok"),
                             int(MessagePicture::Warning));
        return;
    }
    MessageRequest request;
    request.caption = QStringLiteral("Ausgabegerät");
    request.text =
        text + QStringLiteral("\n\nSoll stattdessen das Standard Ausgabegerät verwendet werden?");
    request.picture = int(MessagePicture::Warning);
    const bool toDefault = io_.questions.Ask(request) == kAnswerYes;
    // Back while the box was open, or the decks moved meanwhile: nothing left to do.
    if (!toDefault || !outputWatch_->IsLost(device) || deck1_->Device() != device) return;
    qCInfo(lcApp) << "Die Decks spielen nach dem Verlust von" << name
                  << "auf dem Standard Ausgabegerät";
    ChangeMainDevice(-1);
}

TProgrammeSample TDMCore::ProgrammeSample() const
{
    TProgrammeSample sample;
    const AudioDevice* device = audio_->Device(deck1_->Device());
    sample.deviceRuns = device && device->Running();
    sample.deviceFrames = device ? device->FramesMixed() : 0;
    // The programme says whether something should be on air; the decks that play say what is.
    sample.meantToSound = deckControl_ && deckControl_->WantsToSound();
    for (const TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) {
        if (!deck->IsPlaying()) continue;
        const AudioStream* stream = deck->Channel().Stream();
        sample.hasStream = sample.hasStream || stream;
        if (device && stream) sample.soundFrames += device->FramesSounded(stream);
    }
    return sample;
}

void TDMCore::ProgrammeSilent(const QString& reason, int repeat, bool deviceLost)
{
    // The output watch has already said a lost card; one box per silent stretch.
    if (repeat > 1 || (deviceLost && outputWatch_->IsLost(deck1_->Device())) || shuttingDown_)
        return;
    io_.questions.Notice(QStringLiteral("Kein Ton"),
                         QStringLiteral("Seit %1 Sekunden erreicht kein Ton der Decks das "
                                        "Ausgabegerät: %2.")
                             .arg(TSilenceWatch::kSilentMs / 1000)
                             .arg(reason),
                         QStringLiteral("Ok"), int(MessagePicture::Warning));
}

void TDMCore::StartLoudnessScan()
{
    if (settings_.Ini.System.Loudness || settings_.Ini.System.SkipSilence) loudnessScan_->Start();
}

TDMCore::TNextRow TDMCore::NextRow() const
{
    TNextRow next{navigator_.NextIndex(), QString(), 0};
    const TPlayerTitle* title = actPlayList_.TitleAt(next.index);
    if (!title) return next;
    next.fileName = title->FileName;
    for (int row = 1; row < next.index; ++row) {
        const TPlayerTitle* other = actPlayList_.TitleAt(row);
        if (other && other->FileName.compare(next.fileName, Qt::CaseInsensitive) == 0)
            ++next.occurrence;
    }
    return next;
}

int TDMCore::RowOf(const TNextRow& next) const
{
    if (next.fileName.isEmpty()) return next.index;
    int seen = 0;
    for (int row = 1; row < actPlayList_.RowCount(); ++row) {
        const TPlayerTitle* title = actPlayList_.TitleAt(row);
        if (!title || title->FileName.compare(next.fileName, Qt::CaseInsensitive) != 0) continue;
        if (seen++ == next.occurrence) return row;
    }
    // The title is not in the reloaded list: the number stays.
    return next.index;
}

void TDMCore::LoadDatabaseAndPlaylists(const TNextRow& next)
{
    // No duplicate warnings while the start fills the list; the end runs also after an error.
    struct EndOfLoad {
        TDMCore& core;
        bool check;
        ~EndOfLoad()
        {
            core.io_.wait.CloseWait();
            core.actPlayList_.SetCheckEntries(check);
            core.busy_ = false;
        }
    } end{*this, actPlayList_.CheckEntries()};
    actPlayList_.SetCheckEntries(false);

    busy_ = true;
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
    navigator_.SetNextIndex(RowOf(next));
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
        if (!title || !deck || deck->Title() != title) continue;
        if (deck->IsPlaying()) return TDeckRowState::Playing;
        return deck->IsPaused() ? TDeckRowState::Paused : TDeckRowState::Loaded;
    }
    return TDeckRowState::None;
}

TPlayerTitle* TDMCore::ActiveTitle() const
{
    for (const TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) {
        if (deck->IsActive()) return deck->Title();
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
    if (row1 > 0) actPlayList_.SetCurrentRow((row2 > 0 && row2 < row1) ? row2 : row1);
}

void TDMCore::PlayCommandLineFile()
{
    // The start's own file first, then those handed over while the start was loading.
    QStringList files = waitingHandOvers_;
    waitingHandOvers_.clear();
    if (!commandLine_.isEmpty()) files.prepend(commandLine_.first());
    commandLine_.clear();
    for (const QString& file : files) QueueHandOver(file);
    PlayHandOvers();
}

void TDMCore::QueueHandOver(const QString& file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        qCWarning(lcApp) << "Übergebene Datei nicht gespielt, sie fehlt:" << path;
        return;
    }
    const TTitleList titles = TitlesOfPaths({path}, TOutsideFiles::AsTemporary);
    if (TPlayerTitle* title = titles.empty() ? nullptr : titles.front().Get())
        handOvers_.push_back(title);
}

void TDMCore::PlayHandOvers()
{
    // A file handed over while a cross-fade runs waits for its end: during the fade the idle
    // deck may be the incoming one, and a NextIndex moved back once per hand-over restarted the
    // list from its first row. The next file also waits while the last one waits in the idle
    // deck for the playing deck's fade, and goes on when that deck has stopped. Loading a deck
    // reports "ready" from inside the load, so the loop is not entered twice.
    if (handingOver_) return;
    handingOver_ = true;
    const struct End {
        bool& flag;
        ~End() { flag = false; }
    } end{handingOver_};
    const auto lastOneWaits = [this] {
        return DeckStateOf(handOverStarting_.Get()) == TDeckRowState::Loaded &&
               (deck1_->IsPlaying() || deck2_->IsPlaying());
    };
    while (!handOvers_.empty() && deckControl_->ReadyForHandOver() && !lastOneWaits()) {
        TPlayerTitle* title = handOvers_.front().Get();
        handOvers_.erase(handOvers_.begin());
        if (!title) {
            qCWarning(lcApp) << "Übergebene Datei nicht gespielt: der Titel ist nicht mehr da";
            continue;
        }
        if (deckControl_->LoadFromOutside(title, true)) {
            handOverStarting_ = title;
        } else {
            qCWarning(lcApp) << "Übergebene Datei nicht gespielt, sie fehlt:" << title->FileName;
            ReleaseTemporary(title);
        }
    }
    if (!handOvers_.empty())
        qCInfo(lcApp) << handOvers_.size() << "übergebene Dateien warten auf die Decks";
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
        settings_.Controls.next_index = navigator_.NextIndex();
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
        // Closing: nobody hears of the players any more.
        QObject::disconnect(player, nullptr, nullptr, nullptr);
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
        const int waiting = int(musicDB_.ChangedTitles().size());
        const int written = musicDB_.WriteTagsOfChanged();
        if (musicDB_.WriteTags && written < waiting)
            qCWarning(lcApp) << waiting - written
                             << "geänderte Titel: die Tags stehen nicht in ihren Dateien";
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
    if (file.isEmpty()) return;
    // Before the player controls are enabled the database is not loaded and the decks are not
    // restored: the file waits for the end of the start (PlayCommandLineFile).
    if (!playerControlsEnabled_) {
        qCInfo(lcApp) << "Übergebene Datei wartet auf das Ende des Starts:" << file;
        waitingHandOvers_.append(file);
        return;
    }
    QueueHandOver(file);
    PlayHandOvers();
}

bool TDMCore::ChangeMainDevice(int device)
{
    TSinglePlayer* playing = deck1_->IsPlaying()   ? deck1_.get()
                             : deck2_->IsPlaying() ? deck2_.get()
                                                   : nullptr;
    const double position = playing ? playing->Position() : 0.0;
    // The title on air is held in pause, not stopped: going on is a resume, not a new start
    // with its history line and next title.
    for (TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) {
        if (deck != playing && deck->IsActive()) deck->Stop(false);
    }
    if (playing) playing->Pause(true);
    jingle_->Stop(false);
    const int old = deck1_->Device();
    settings_.Ini.System.SoundDevice = device;
    outputWatch_->Forget(old);
    OpenMainDevice(device);
    if (!audio_->Device(device)) {
        qCWarning(lcApp()) << "Ausgabegerät" << device << "spielt nicht";
        return false;
    }
    // Titles in a player were loaded for the old device: they load again on the new one.
    for (TSinglePlayer* player : {deck1_.get(), deck2_.get(), jingle_.get()}) {
        player->SetDevice(device);
        if (const TTitleRef title = player->Title()) player->SetTitle(title);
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
    // Before a reload: the tags it writes follow the new choice.
    musicDB_.WriteTags = now.System.SaveTags;
    if (now.File.MusicDB != before.File.MusicDB || now.File.Playlist != before.File.Playlist) {
        busy_ = true;
        try {
            ReloadDatabase();
        } catch (...) {
            Logging::LogCaught(lcApp(), "Neu laden nach den Einstellungen");
        }
        busy_ = false;
        if (databaseEmpty_) Post(DmMessage::EmptyDatabase, 1);
    }
    for (TSinglePlayer* deck : {deck1_.get(), deck2_.get()})
        deck->Channel().SetUseRamCache(now.System.UseRamCache);
    if (now.System.SoundDevice != deck1_->Device()) ChangeMainDevice(now.System.SoundDevice);
    if (now.System.PreDevice != before.System.PreDevice) monitorRules_->PreDeviceChanged();
    actPlayList_.SetCheckEntries(now.System.check_pl_entries);
    navigator_.SetRemovePlayedTitles(now.System.RemovePlayedTitlesFromPlaylist);
    dataSearch_.FilterTimeout = now.System.FilterTimeout;
    if (dataSearch_.EnhFilter != now.System.EnhFilter)
        dataSearch_.EnhFilterChanged(now.System.EnhFilter);
    StartLoudnessScan();
}

void TDMCore::ReloadDatabase()
{
    const TNextRow next = NextRow();
    // What still waits for the old records is done before they go, as at close: the decks let
    // go of their titles, the queued sections reach the old file, and the files of changed
    // titles take their tags (a deck held them until now).
    for (TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) deck->Stop(false);
    UnloadDecks();
    if (!musicDB_.FlushWrites())
        qCWarning(lcApp) << "Titel-Informationen vor dem Neuladen nicht gespeichert:"
                         << musicDB_.DatabasePath;
    SaveDatabase();
    musicDB_.Clear(true);
    LoadDatabaseAndPlaylists(next);
}

bool TDMCore::PlayFileCrossfaded(const QString& path)
{
    if (!playerControlsEnabled_ || !QFileInfo(path).isFile()) return false;
    const TTitleList titles = TitlesOfPaths({path}, TOutsideFiles::AsTemporary);
    return !titles.empty() && Decks().PlayFromList(titles.front().Get(), true);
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
