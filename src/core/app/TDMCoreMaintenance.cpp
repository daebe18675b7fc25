// Removing titles from the catalogue and keeping it in step with the disk.
#include "TDMCore.h"

#include "core/base/Logging.h"
#include "core/decks/TDeckControl.h"
#include "core/musicdb/TDriveReach.h"
#include "core/player/TSinglePlayer.h"

#include <QFileInfo>

namespace {

// Collects the file names of the titles whose reference still resolves. Entries whose Get() is
// null are skipped, so the list can be shorter than the input.
QStringList PathsOf(const TTitleList& titles)
{
    QStringList paths;
    for (const TTitleRef& ref : titles) {
        if (const TPlayerTitle* title = ref.Get()) paths << title->FileName;
    }
    return paths;
}

}  // namespace

// Detaches each title from both decks and from the active playlist, then from the database side by
// file path. When evenFromPlayingDecks is false, a deck whose IsActive() is true keeps its title
// and goes on playing.
void TDMCore::TakeOutOfLists(const TTitleList& titles, bool evenFromPlayingDecks)
{
    for (const TTitleRef& ref : titles) {
        const TPlayerTitle* title = ref.Get();
        if (!title) continue;
        for (TSinglePlayer* deck : {deck1_.get(), deck2_.get()}) {
            if (deck->Title() != title) continue;
            // A deck on air keeps its title: the removal is refused and done at shutdown.
            if (!evenFromPlayingDecks && deck->IsActive()) continue;
            deck->Stop(false);
            deck->SetTitle(nullptr);
        }
        while (actPlayList_.TitleRow(title) > 0) actPlayList_.RemovePlayedTitle(title);
    }
    // The paths come from every given title, including one that an active deck kept in the loop
    // above.
    const QStringList paths = PathsOf(titles);
    TitlesLeftDatabase(paths);
    musicDB_.PurgeFilesFromPlaylists(paths);
}

// Takes the titles out of the lists, then asks the database to remove them and answers how many
// records it handed back. ProcessPending runs first so queued work finishes before the lists
// change. Titles still on a deck afterwards get one notice each.
int TDMCore::RemoveFromDatabase(TTitleList titles)
{
    io_.pump.ProcessPending();
    TakeOutOfLists(titles, false);
    // The notice loop walks the list exactly as asked for, whatever RemoveTitles does with
    // `titles`.
    const TTitleList asked = titles;
    std::vector<std::unique_ptr<TPlayerTitle>> removed = musicDB_.RemoveTitles(titles, false);
    for (const TTitleRef& ref : asked) {
        const TPlayerTitle* title = ref.Get();
        // A title whose DeckStateOf is not None was kept by TakeOutOfLists because its deck was
        // active. Only those titles get the notice.
        if (!title || DeckStateOf(title) == TDeckRowState::None) continue;
        io_.questions.Notice(
            QStringLiteral(" Info "),
            QStringLiteral("Der Titel \"%1\" befindet sich in einem Player und kann daher nicht "
                           "gelöscht werden!")
                .arg(title->GetTitle()),
            QStringLiteral("Ok"), int(MessagePicture::Information));
    }
    // Counted before clear(), which destroys the records.
    const int count = int(removed.size());
    removed.clear();  // the records go; every list holds them weakly
    // Called only after the records are gone, so listeners see the new state.
    if (OnTitlesChanged) OnTitlesChanged();
    return count;
}

// Answers the number of titles removed from the database. It answers 0 when nothing is selected,
// when the core is busy, when the titles only left a saved playlist, or when the user does not
// answer yes.
int TDMCore::RemoveSelected(const TTitleList& selected)
{
    if (selected.empty() || busy_) return 0;
    // While the grid shows a saved playlist the titles leave that playlist, not the database.
    if (savedPlaylists_.PlaylistGroupActive() && savedPlaylists_.FocusedPlaylist()) {
        savedPlaylists_.RemoveTitlesFromShownPlaylist(selected);
        return 0;
    }
    // Only an explicit yes goes on; any other answer leaves everything untouched.
    if (io_.questions.Question(QStringLiteral(" Info "),
                               QStringLiteral("Wollen Sie die selektierten Titel wirklich aus der "
                                              "Musik-Datenbank entfernen?"),
                               0) != kAnswerYes) {
        return 0;
    }
    return RemoveFromDatabase(selected);
}

int TDMCore::RemoveFolder(const TTitleList& titles)
{
    if (busy_ || io_.questions.Question(QStringLiteral(" Info "),
                                        QStringLiteral("Sollen die ausgewählten Verzeichnisse "
                                                       "wirklich gelöscht werden?"),
                                        0) != kAnswerYes) {
        return 0;
    }
    // The destructor closes the wait indicator on every return after this point, including an
    // exception thrown out of the removal.
    struct CloseWait {
        WaitIndicator& wait;
        ~CloseWait() { wait.CloseWait(); }
    } close{io_.wait};
    io_.wait.ShowWait(QStringLiteral("Duomix"), QStringLiteral("Entfernen der ausgewählten Titel"),
                      false);
    io_.pump.ProcessPending();
    TakeOutOfLists(titles, false);
    io_.wait.ShowWait(QStringLiteral("Duomix"),
                      QStringLiteral("Ausgewählten Titel aus Datenbank entfernen"), false);
    // Deck titles are refused here too: a folder removal must not pull a title off the air.
    return RemoveFromDatabase(titles);
}

// Removes titles whose file is gone, walking from the last title to the first. A title whose drive
// TDriveReach reports unreachable is only counted, not removed. Progress runs from 1 to count:
// with 3 titles, i=2 reports 1 and i=0 reports 3.
TMissingResult TDMCore::RemoveMissing(const TTitleList& titles, bool folderSelection)
{
    TMissingResult result;
    const ProgressJob job =
        folderSelection ? ProgressJob::RemoveMissingFilesFolder : ProgressJob::RemoveMissingFiles;
    const QString caption = folderSelection
                                ? QStringLiteral(
                                      "Nicht mehr vorhandene im ausgewähltem Ordner "
                                      "Dateien entfernen...")
                                : QStringLiteral("Nicht mehr vorhandene Dateien entfernen...");
    // The full save runs also when the job ends by an error.
    struct SaveAtEnd {
        DMMusicDB& db;
        ~SaveAtEnd() { db.Save(); }
    } save{musicDB_};
    TDriveReach reach;
    // The configured mount containers replace TDriveReach's own list only when they are non-empty.
    reach.MountContainers = mountContainers_.isEmpty() ? reach.MountContainers : mountContainers_;
    if (mountTable_) {
        reach.Mounted = mountTable_->mounted;
        reach.Configured = mountTable_->configured;
    }
    const int count = int(titles.size());
    try {
        result.cancelled = io_.progress.Run(count, caption, job, [&](ProgressReporter& reporter) {
            for (int i = count - 1; i >= 0; --i) {
                TPlayerTitle* title = titles[size_t(i)].Get();
                if (title) {
                    reporter.Update(count - i, ProgressText(job, count - i, count),
                                    title->FileName);
                    if (!QFileInfo(title->FileName).isFile()) {
                        if (reach.Unreachable(title->FileName)) {
                            ++result.unreachable;
                        } else {
                            // Here evenFromPlayingDecks is true, so a title whose file is missing
                            // is stopped and cleared even from an active deck.
                            TakeOutOfLists({title}, true);
                            if (musicDB_.RemoveTitle(title, false)) ++result.removed;
                        }
                    }
                }
                // Checked after every entry, null ones included, so a cancel takes effect between
                // titles. Run's answer becomes result.cancelled.
                if (reporter.ShouldStop(io_.questions)) return;
            }
        });
    } catch (...) {
        // An exception ends the walk. The counts reached so far stay in the result, and SaveAtEnd
        // still saves.
        Logging::LogCaught(lcApp(), "RemoveMissing");
    }
    if (result.removed > 0 && OnTitlesChanged) OnTitlesChanged();
    if (result.unreachable > 0) {
        io_.questions.Notice(QStringLiteral(" Info "), TMissingResult::NoticeText(result),
                             QStringLiteral("Ok"), int(MessagePicture::Information));
    }
    return result;
}

// The text always states both counts, e.g. 4 removed and 2 unreachable give "4 Titel wurden
// entfernt…" and "2 Titel wurden nicht entfernt…".
QString TMissingResult::NoticeText(const TMissingResult& result)
{
    return QStringLiteral(
               "%1 Titel wurden entfernt, weil ihre Datei nicht mehr vorhanden ist.\r\n"
               "%2 Titel wurden nicht entfernt, weil ihr Laufwerk nicht angeschlossen ist.")
        .arg(result.removed)
        .arg(result.unreachable);
}

// First drops the folder's titles whose file is missing, then imports the folder again unless the
// user cancelled that step. An empty folder or a busy core yields a zero result and neither step
// runs.
TMissingResult TDMCore::SyncFolder(const QString& folder, const TTitleList& titles)
{
    if (folder.isEmpty() || busy_) return {};
    const TMissingResult result = RemoveMissing(titles, true);
    if (!result.cancelled) RunImport(TImportChoice{folder, true, settings_.Ini.System.FileTypes});
    return result;
}
