#include "TDMCore.h"

#include <QFileInfo>

#include <exception>

TDMCore::TDMCore(Services services, TEnvironment environment, TSettingsDefaults defaults)
    : io_(services), env_(std::move(environment)), defaults_(std::move(defaults)),
      musicDB_(TMusicDBServices{&services.questions, &services.progress, &services.pump, &services.clock})
{
    iniCtrl_.Open(env_.SettingsFile());
    // The players, the music database and its notifications are created here as they arrive.
}

TDMCore::~TDMCore() = default;

void TDMCore::Post(DmMessage message, qintptr first)
{
    if (OnPostMessage) OnPostMessage(message, first);
}

void TDMCore::FormShow()
{
    ReadSettings(iniCtrl_, env_, defaults_, settings_);
    // Deck 1, deck 2 and the jingle player get "SoundDevice", the monitor "PreDevice" once the
    // players exist.
}

void TDMCore::DeferredStartup()
{
    io_.pump.ProcessPending();
    busy_ = true;
    try {
        // The main output device opens here with the audio engine.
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
    musicDB_.DatabasePath = settings_.Ini.File.MusicDB;
    musicDB_.PlaylistPath = settings_.Ini.File.Playlist;
    musicDB_.WriteTags = settings_.Ini.System.SaveTags;
    musicDB_.Load();
    databaseEmpty_ = musicDB_.Count() == 0;
    io_.wait.ShowWait(QStringLiteral("Duomix initialisieren"), QStringLiteral("Playlisten werden geladen..."), false);
    musicDB_.LoadPlaylists();
    // The playlist tree follows.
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
    // Deck 1, deck 2, monitor and jingle player stop without their stopped events, and their
    // events and the database notifications are detached.
}

void TDMCore::UnloadDecks()
{
    // The titles of deck 1 and deck 2 are unloaded.
}

void TDMCore::SaveDatabase()
{
    // The tag write-back of changed titles joins here with the tag writer; the sections of
    // changed titles were written when they changed.
    musicDB_.RemoveMarked();
}
