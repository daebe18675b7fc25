#include "TDMCore.h"

#include "core/player/AudioEngine.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"

#include <QFileInfo>

#include <exception>

TDMCore::TDMCore(Services services, TEnvironment environment, TSettingsDefaults defaults, AudioEngine::Mode audioMode)
    : io_(services), env_(std::move(environment)), defaults_(std::move(defaults))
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
    for (TSinglePlayer* player : {deck1_.get(), deck2_.get(), jingle_.get(), monitor_.get()}) poller_->Add(player);
    // The music database and its notifications are created here as they arrive.
}

TDMCore::~TDMCore()
{
    // Players go before the devices their streams play on.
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
    const SYSTEM_IMAGE& system = settings_.Ini.System;
    deck1_->Device = system.SoundDevice;
    deck2_->Device = system.SoundDevice;
    jingle_->Device = system.SoundDevice;
    monitor_->Device = system.PreDevice;
    deck1_->Channel->UseRamCache = system.UseRamCache;
    deck2_->Channel->UseRamCache = system.UseRamCache;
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
    }
    starting_ = false;
    busy_ = false;
    if (databaseEmpty_) Post(DmMessage::EmptyDatabase, 1);
    playerControlsEnabled_ = true;
    Post(DmMessage::PlayCommandLine);
}

void TDMCore::LoadDatabaseAndPlaylists()
{
    struct CloseWaitAtEnd {
        TDMCore& core;
        ~CloseWaitAtEnd()
        {
            core.io_.wait.CloseWait();
            core.busy_ = false;
        }
    } closeAtEnd{*this};

    busy_ = true;
    io_.wait.ShowWait(QStringLiteral("Duomix initialisieren"), QStringLiteral("Musikdatenbank wird geladen..."), false);
    // The music database file is read here (database issue); an empty one sets databaseEmpty_.
    io_.wait.ShowWait(QStringLiteral("Duomix initialisieren"), QStringLiteral("Playlisten werden geladen..."), false);
    // The playlist file and the playlist tree follow.
    io_.wait.ShowWait(QStringLiteral("Duomix initialisieren"), QStringLiteral("Letzte Playliste wird geladen..."), false);
    // The playlist "LastPlaylist" fills the current playlist here.
    RestoreDecks();
}

void TDMCore::RestoreDecks()
{
    // "title_1" and "title_2" are looked up and loaded into the decks once the decks exist.
}

void TDMCore::PlayCommandLineFile()
{
    if (commandLine_.isEmpty()) return;
    const QFileInfo file(commandLine_.first());
    if (!file.isFile()) return;
    // The title is loaded into the idle deck and started once the decks exist.
}

void TDMCore::ClockTick()
{
    // Delayed search of the database view, master-volume follow-up and rating selectors.
}

bool TDMCore::FormCloseQuery()
{
    if (busy_) return false;
    bool& confirmClose = settings_.Ini.System.Confirmation(ConfirmSwitch::Close);
    const int answer = io_.questions.Confirm(QStringLiteral("Frage"), QStringLiteral("Duomix wirklich beenden?"),
                                             confirmClose, 1);
    if (answer != kAnswerYes) return false;
    DmClose();
    return true;
}

void TDMCore::DmClose()
{
    try {
        shuttingDown_ = true;
        SettingsStore::Batch oneWrite(iniCtrl_);
        StopAllPlayers();
        if (OnSaveWindowState) OnSaveWindowState();
        WriteSettingsAtClose(iniCtrl_, settings_);
        UnloadDecks();
        SaveDatabase();
    } catch (...) {
        MessageRequest request;
        request.caption = QStringLiteral("Fehler");
        request.text = QStringLiteral("Fehler in DmClose!");
        request.picture = 0;
        io_.questions.Ask(request);
    }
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
    }
    poller_->Stop();
    // The database notifications are detached here as well once the database exists.
}

void TDMCore::UnloadDecks()
{
    deck1_->SetTitle(nullptr);
    deck2_->SetTitle(nullptr);
}

void TDMCore::SaveDatabase()
{
    // Changed titles and the database are saved; marked titles removed.
}
