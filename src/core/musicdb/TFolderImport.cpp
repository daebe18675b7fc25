/*
 * Drives folder imports and tag refreshes against the music database. Run stores the chosen file
 * types and folder in the settings image, optionally clears the database, and lets the folder
 * scanner call back per file; each record the database accepts goes to a read-ahead tag reader. At
 * the end of the scan, FinishScan sorts the new titles, takes their tags in that order, reports
 * the count, may build an import playlist, commits and saves. RefreshAll and RefreshTitles read
 * the tags of catalogued titles again, skip titles with unwritten edits, and always save on the
 * way out through a scope guard.
 */
#include "TFolderImport.h"

#include "DMMusicDB.h"
#include "RunPlaylistName.h"
#include "TQSScanFolder.h"
#include "core/titles/TitleTagReader.h"

#include "TTagReadAhead.h"
#include "core/base/Clock.h"
#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"
#include "core/settings/TIniImage.h"

#include <utility>

namespace {

// How long the tag step waits for a file before it lets the window repaint and answer
// "Abbrechen": a file on a slow drive may take seconds.
constexpr int kTagWaitMs = 50;

}  // namespace

TFolderImport::TFolderImport(Services services, INI_IMAGE& ini) : io_(services), ini_(ini) {}

TFolderImport::~TFolderImport() = default;

TImportDialogStart TFolderImport::DialogStart() const
{
    TImportDialogStart start;
    start.initial.folder = ini_.Path.last_scan;
    start.initial.fileTypes = ini_.System.FileTypes;
    // The tick box is offered only when the database already holds titles, and the initial choice
    // follows it, so an empty database opens with "add to old" off.
    start.addToOldEnabled = io_.db.Count() > 0;
    start.initial.addToOld = start.addToOldEnabled;
    return start;
}

void TFolderImport::Run(const TImportChoice& choice)
{
    imported_ = 0;
    saved_ = true;
    TQSScanFolder scanner = MakeScanFolder(io_.clock, io_.pump);
    scanner.Options.FileExtensions = ImportExtensions(choice.fileTypes);
    ini_.System.FileTypes = choice.fileTypes;
    ini_.Path.last_scan = NextScanFolder(choice.folder);

    bool newDatabase = false;
    // Without "add to old" the catalogue is emptied first; newDatabase later suppresses the import
    // playlist and makes the playlists load again after the commit.
    if (!choice.addToOld) {
        io_.db.Clear(true);
        io_.db.CorrectedNotes = true;
        newDatabase = true;
    }

    scanner.Options.StartFolder = choice.folder;
    // A fresh reader for each import; the EndReader guard resets it however Run leaves, so no
    // read-ahead outlives the scan even if Execute throws.
    reader_ = std::make_unique<TTagReadAhead>();
    struct EndReader {
        std::unique_ptr<TTagReadAhead>& reader;
        ~EndReader() { reader.reset(); }
    } endReader{reader_};
    scanner.OnStartScanFolder = [this](TQSScanFolder&) {
        io_.wait.ShowWait(QStringLiteral("Duomix"), QStringLiteral("Durchsuche Verzeichniss"),
                          true);
    };
    scanner.OnFindFile = [this](TQSScanFolder& scan, const QString& folder, const QString& name) {
        if (io_.wait.WaitCancelled()) {
            if (io_.questions.Question(
                    QStringLiteral("Achtung"),
                    QStringLiteral("Soll der Vorgang wirklich vorzeitig beendet werden?"),
                    0) == kAnswerYes) {
                scan.Abort();
                io_.wait.CloseWait();
                // Index 0 drops every title this import has added so far, so imported_ stays 0 and
                // nothing is committed or saved.
                DropNewTitlesFrom(0);
                return;
            }
            // Asked once per press of "Abbrechen", not once per file.
            io_.wait.ResetWaitCancel();
        }
        // A call with an empty name adds nothing; only the cancel check above runs for it.
        if (name.isEmpty()) return;
        auto record = std::make_unique<TPlayerTitle>();
        record->FileName = folder + name;
        // Known paths and names the files cannot hold are refused; the record goes away.
        TPlayerTitle* added = record.get();
        if (io_.db.AddTitle(record)) reader_->Add(added);
    };
    // newDatabase is captured by value, because the lambda runs inside Execute after the local has
    // been fixed.
    scanner.OnFinishScanFolder = [this, newDatabase](TQSScanFolder&) { FinishScan(newDatabase); };
    scanner.Execute();
}

void TFolderImport::FinishScan(bool newDatabase)
{
    io_.wait.CloseWait();
    // With nothing new the wait is closed and nothing is saved; saved_ stays true and imported_
    // stays 0.
    if (io_.db.NewTitleCount() == 0) return;
    // The folder scan delivers directory order; the playlist "__Imported\..." and a cancelled
    // tag step (which keeps the first titles) go by path.
    io_.db.SortNewTitles();
    // The result is not needed: after a cancel the dropped titles are already gone, so the count
    // below and the commit cover only the kept ones.
    ReadNewTags();
    io_.questions.Notice(
        QStringLiteral("Info"),
        QStringLiteral("\"%1\" Titel wurden Importiert").arg(io_.db.NewTitleCount()),
        QStringLiteral("Ok"));
    // The import playlist is made only when titles were added to an existing catalogue and the
    // setting asks for it.
    if (ini_.System.SaveNewImportAsPlaylist && !newDatabase) CreateImportPlaylist();

    io_.wait.ShowWait(QStringLiteral("Duomix"),
                      QStringLiteral("Musik Datenbank wird aktualisiert..."), false);
    imported_ = io_.db.NewTitleCount();
    io_.db.CommitNewTitles();
    // The playlists against the new catalogue; an import erases no playlist entry, so the file
    // stays as it is (a playlist of titles not imported waits for them).
    if (newDatabase) io_.db.LoadPlaylists(nullptr, false);
    if (OnTitlesChanged) OnTitlesChanged();
    // saved_ records this one full save, which Saved reports.
    SaveInFull();
    io_.wait.CloseWait();
}

bool TFolderImport::ReadNewTags()
{
    const int count = io_.db.NewTitleCount();
    bool complete = true;
    // One progress step per new title, in the sorted order fixed by SortNewTitles.
    io_.progress.Run(count, QStringLiteral("Tags werden Importiert..."), ProgressJob::ReadTags,
                     [&](ProgressReporter& reporter) {
                         std::vector<TPlayerTitle*> titles;
                         titles.reserve(size_t(count));
                         for (int i = 0; i < count; ++i) titles.push_back(io_.db.NewTitleAt(i));
                         // The workers read on in path order; the records are taken in it.
                         reader_->SetOrder(titles);
                         for (int i = 0; i < count; ++i) {
                             TPlayerTitle* title = titles[size_t(i)];
                             const QString text = ProgressText(ProgressJob::ReadTags, i, count);
                             bool cancelled = false;
                             // Take waits up to kTagWaitMs for record i. While it is not ready,
                             // the progress is repainted and a stop is checked, so a file that
                             // takes 2 s gives about 40 rounds in which the operator can cancel.
                             while (!reader_->Take(i, kTagWaitMs)) {
                                 reporter.Update(i, text, title ? title->FileName : QString());
                                 cancelled = reporter.ShouldStop(io_.questions);
                                 if (cancelled) break;
                             }
                             // A title that was read is shown once more, and the stop check runs
                             // again before moving on.
                             if (!cancelled && title) {
                                 reporter.Update(i, text, title->FileName);
                                 cancelled = reporter.ShouldStop(io_.questions);
                             }
                             if (cancelled) {
                                 // Cancelling at i = 3 of 10 keeps titles 0 to 2 with their tags
                                 // and drops 3 to 9.
                                 DropNewTitlesFrom(i);  // the title just read goes too
                                 complete = false;
                                 return;
                             }
                         }
                     });
    // The reader is released here on both a finished and a cancelled job, before the commit in
    // FinishScan.
    reader_.reset();
    return complete;
}

void TFolderImport::DropNewTitlesFrom(int index)
{
    // The workers finish their files before the records go.
    if (reader_) reader_->Stop();
    io_.db.DropNewTitlesFrom(index);
}

void TFolderImport::CreateImportPlaylist()
{
    if (io_.db.NewTitleCount() == 0) return;
    auto playlist =
        io_.db.NewPlaylist(RunPlaylistName(QStringLiteral("__Imported"), io_.clock.Now()));
    for (int i = 0; i < io_.db.NewTitleCount(); ++i) {
        if (TPlayerTitle* title = io_.db.NewTitleAt(i)) playlist->AddTitle(title, false);
    }
    DMPlayList* added = playlist.get();
    // OnImportPlaylist runs only when AddPlaylist's result tests false; otherwise added must not
    // be used.
    if (io_.db.AddPlaylist(std::move(playlist))) return;  // an empty one comes back
    if (OnImportPlaylist) OnImportPlaylist(*added);
}

void TFolderImport::SaveInFull()
{
    saved_ = io_.db.Save();
}

void TFolderImport::RefreshAll()
{
    if (io_.questions.Question(
            QStringLiteral(" Frage "),
            QStringLiteral("Sollen wirklich alle Titelinformationen neu eingelesen werden?"),
            0) != kAnswerYes) {
        return;
    }
    // The references are collected before the progress job, so the loop runs over a fixed list of
    // the titles present when the refresh started.
    std::vector<TTitleRef> titles;
    titles.reserve(size_t(io_.db.Count()));
    for (int i = 0; i < io_.db.Count(); ++i) titles.push_back(io_.db.TitleAt(i));
    struct SaveAtEnd {
        TFolderImport& import;
        // Declared after the question, so a declined question saves nothing; from here on every
        // exit saves, including a stop in the middle and an exception.
        ~SaveAtEnd() { import.SaveInFull(); }
    } save{*this};
    const int count = int(titles.size());
    io_.progress.Run(count, QStringLiteral("Tags werden aktualisiert..."),
                     ProgressJob::UpdateAudioInfo, [&](ProgressReporter& reporter) {
                         for (int i = 0; i < count; ++i) {
                             // A reference that no longer yields a title is skipped, but the stop
                             // check below still runs for it.
                             TPlayerTitle* title = titles[size_t(i)].Get();
                             if (title) {
                                 reporter.Update(
                                     i, ProgressText(ProgressJob::UpdateAudioInfo, i, count),
                                     title->FileName);
                                 RefreshTitle(*title);
                             }
                             if (reporter.ShouldStop(io_.questions)) return;
                         }
                     });
    if (OnTitlesChanged) OnTitlesChanged();
    // Runs after OnTitlesChanged and resets the counter, so the count reported covers only this
    // refresh.
    TellKeptEdits();
}

void TFolderImport::RefreshTitle(TPlayerTitle& title)
{
    // An edit that has not reached the file yet: reading the file would put the old tags back.
    if (title.Changed) {
        ++keptEdits_;
        return;
    }
    title.TagsRead = false;
    ReadTitleTags(title, title.FileName);
}

void TFolderImport::TellKeptEdits()
{
    // Exchanged to 0 before the notice, so the next refresh counts from zero.
    const int kept = std::exchange(keptEdits_, 0);
    if (kept == 0) return;
    io_.questions.Notice(
        QStringLiteral(" Info "),
        QStringLiteral("%1 Titel wurden nicht neu eingelesen: ihre Änderungen sind noch nicht in "
                       "die Datei geschrieben und wären sonst verloren.")
            .arg(kept),
        QStringLiteral("Ok"), int(MessagePicture::Information));
}

void TFolderImport::RefreshTitles(const std::vector<TTitleRef>& titles, int job)
{
    const ProgressJob tag =
        job == 4 ? ProgressJob::UpdateAudioInfoSelected : ProgressJob::UpdateAudioInfoFolder;
    struct SaveAtEnd {
        TFolderImport& import;
        ~SaveAtEnd() { import.SaveInFull(); }
    } save{*this};
    const int count = int(titles.size());
    // The job runs over 100 steps and the position is scaled. For 3 titles the updates are 0, 33
    // and 66, and max(1, count) keeps an empty list from dividing by zero.
    io_.progress.Run(100, QStringLiteral("Tags werden aktualisiert..."), tag,
                     [&](ProgressReporter& reporter) {
                         for (int i = 0; i < count; ++i) {
                             if (TPlayerTitle* title = titles[size_t(i)].Get()) {
                                 reporter.Update(i * 100 / std::max(1, count),
                                                 ProgressText(tag, i, count), title->FileName);
                                 RefreshTitle(*title);
                             }
                             if (reporter.ShouldStop(io_.questions)) return;
                         }
                     });
    if (OnTitlesChanged) OnTitlesChanged();
    TellKeptEdits();
}
