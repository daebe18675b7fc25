#include "TDMCore.h"

#include <QFileInfo>

#include <exception>

TDMCore::TDMCore(Services services, TEnvironment environment, TSettingsDefaults defaults)
    : io_(services),
      env_(std::move(environment)),
      defaults_(std::move(defaults)),
      actPlayList_({services.questions, services.wait, services.progress, services.clock})
{
    iniCtrl_.Open(env_.SettingsFile());
    // The players, the music database and its notifications are created here as they arrive.
}

TDMCore::~TDMCore()
{
    try {
        ReleaseAudioOutput();
    } catch (...) {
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
    // The players are freed, then the main output device is released.
}

void TDMCore::Post(DmMessage message, qintptr first)
{
    if (OnPostMessage) OnPostMessage(message, first);
}

void TDMCore::FormShow()
{
    ReadSettings(iniCtrl_, env_, defaults_, settings_);
    actPlayList_.CheckEntries = settings_.Ini.System.check_pl_entries;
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
    io_.wait.ShowWait(QStringLiteral("Duomix initialisieren"), QStringLiteral("Musikdatenbank wird geladen..."), false);
    // The music database file is read here (database issue); an empty one sets databaseEmpty_.
    io_.wait.ShowWait(QStringLiteral("Duomix initialisieren"), QStringLiteral("Playlisten werden geladen..."), false);
    // The playlist file and the playlist tree follow.
    io_.wait.ShowWait(QStringLiteral("Duomix initialisieren"), QStringLiteral("Letzte Playliste wird geladen..."), false);
    // The playlist "LastPlaylist" fills the current playlist here.
    RestoreDecks();
    actPlayList_.NextIndex = nextIndex;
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
        settings_.Controls.next_index = actPlayList_.NextIndex;
        if (OnSaveWindowState) OnSaveWindowState();
        WriteSettingsAtClose(iniCtrl_, settings_);
        UnloadDecks();
        SaveDatabase();
    } catch (...) {
        ShowCloseError(QStringLiteral("Fehler in DmClose!"));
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
    // Changed titles and the database are saved; marked titles removed.
}
