// Ratings, play counting and the title-details file (.eti).
#include "DMMusicDB.h"

#include "RunPlaylistName.h"
#include "core/base/DateTimeValue.h"
#include "core/base/TIniSectionReader.h"
#include "core/base/TTextFile.h"
#include "core/titles/TitleValues.h"

#include "core/base/OperatorQuestions.h"
#include "core/base/PathOrder.h"
#include "core/base/ProgressRunner.h"

#include <QFileInfo>

#include <algorithm>

// Runs the work through the progress service when there is one. Otherwise it runs the work at once
// with a reporter that discards every update, and maximum and caption go unused.
void DMMusicDB::RunJob(int maximum, const QString& caption, int job,
                       const std::function<void(ProgressReporter&)>& work)
{
    if (services_.progress) {
        services_.progress->Run(maximum, caption, ProgressJob(job), work);
        return;
    }
    struct Silent final : ProgressReporter {
        using ProgressReporter::ProgressReporter;
        void Update(int, const QString&, const QString&) override {}
        void SetMaximum(int) override {}
    } silent{ProgressJob(job)};
    work(silent);
}

void DMMusicDB::CountPlay(TPlayerTitle& record)
{
    // LastPlay and PlayCount change before the section is saved, so the save carries the new
    // values.
    record.LastPlay = ToDateTimeValue(Now());
    ++record.PlayCount;
    // A failed write keeps the counts in memory; the next full save carries them. A file played
    // from outside the catalogue gets no section: it would join the catalogue at the next start.
    if (!record.Temporary) SaveTitle(record);
    AddToStatistics(record);
    if (record.OnPlayed) record.OnPlayed(record);
}

void DMMusicDB::AddToStatistics(TPlayerTitle& record)
{
    // Created on the first play of a run. From then on it lives only in statisticsOwned_, outside
    // playlists_, and PlaylistIndex returns -1 for it.
    if (!StatisticsPlaylist) {
        std::unique_ptr<DMPlayList> created =
            NewPlaylist(RunPlaylistName(QStringLiteral("__Statistik"), Now()));
        StatisticsPlaylist = created.get();
        // Empty, so AddPlaylist hands it back: it stays out of the file and out of Playlists.
        statisticsOwned_ = AddPlaylist(std::move(created));
        if (OnPlaylistAdded) OnPlaylistAdded(*StatisticsPlaylist);
    }
    // Each play adds the title again, and the change handler fires after every play.
    StatisticsPlaylist->AddTitle(&record, true);
    if (OnPlaylistChanged) OnPlaylistChanged(*StatisticsPlaylist);
}

// Marks each listed title changed before editing it, then saves with file tags switched off and
// restores WriteTags afterwards. SaveChanged writes every changed title, not only these. The count
// covers non-null titles whatever the save's outcome, and progress is shown only when it is above
// zero.
int DMMusicDB::EditTitles(const TTitleList& titles, const std::function<void(TPlayerTitle&)>& edit)
{
    int changed = 0;
    for (const TTitleRef& ref : titles) {
        TPlayerTitle* title = ref.Get();
        if (!title) continue;
        title->Changed = true;
        edit(*title);
        ++changed;
    }
    // Only the database: a rating edit never reaches the audio files.
    const bool writeTags = WriteTags;
    WriteTags = false;
    SaveChanged(changed > 0);
    WriteTags = writeTags;
    return changed;
}

int DMMusicDB::SetNote(const TTitleList& titles, int note)
{
    // The note is narrowed to int8_t; InvertRatings only treats 1 to 5 as ratings.
    return EditTitles(titles, [note](TPlayerTitle& t) { t.Note = int8_t(note); });
}

int DMMusicDB::SetFavorit(const TTitleList& titles, bool favorit)
{
    return EditTitles(titles, [favorit](TPlayerTitle& t) { t.Favorit = favorit; });
}

// Builds a playlist of the valid titles in newTitles_, sorted by path ignoring case. The stable
// sort keeps equal paths in their original order. An empty newTitles_ yields null.
DMPlayList* DMMusicDB::CreateImportPlaylist()
{
    if (newTitles_.empty()) return nullptr;
    std::vector<TPlayerTitle*> sorted;
    for (const auto& title : newTitles_) {
        if (title->HasValidMarker()) sorted.push_back(title.get());
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TPlayerTitle* a, const TPlayerTitle* b) {
                         return LessPathNoCase(a->FileName, b->FileName);
                     });
    std::unique_ptr<DMPlayList> playlist =
        NewPlaylist(RunPlaylistName(QStringLiteral("__Imported"), Now()));
    for (TPlayerTitle* title : sorted) playlist->AddTitle(title, false);
    DMPlayList* raw = playlist.get();
    // An empty playlist comes back from AddPlaylist and is destroyed at the end of this statement,
    // so no handler hears of it.
    if (AddPlaylist(std::move(playlist))) return nullptr;  // nothing valid to list
    if (OnPlaylistAdded) OnPlaylistAdded(*raw);
    return raw;
}

void DMMusicDB::InvertRatings()
{
    for (const auto& title : titles_) {
        if (!title->HasValidMarker()) continue;
        // Mirrors a rating around 3: 1 and 5 swap, 2 and 4 swap, so a note of 2 becomes 6 - 2 = 4.
        // A 3 stays, and values outside 1 to 5 are left as they are.
        if (title->Note >= 1 && title->Note <= 5 && title->Note != 3)
            title->Note = int8_t(6 - title->Note);
    }
}

// Clears play counts and last-play values in memory, then writes the whole file; the result is
// that of the save.
bool DMMusicDB::ResetStatistics()
{
    for (const auto& title : titles_) {
        if (!title->HasValidMarker()) continue;
        title->PlayCount = 0;
        title->LastPlay = 0;
    }
    return Save();
}

// The notice only informs; whatever button is pressed, the ratings are inverted and saved. Because
// CorrectedNotes is saved as 1, the next Load does not migrate again.
void DMMusicDB::MigrateRatings()
{
    if (services_.questions) {
        MessageRequest notice;
        notice.caption = QStringLiteral(" Info ");
        notice.text = QStringLiteral(
            "Das Bewertungssystem der Musikdatenbank muß angepaßt werden.\r\n\r\nDie Anpassung "
            "wird jetzt durgeführt!");
        notice.button1Text = QStringLiteral("Ok");
        notice.button2Text = QStringLiteral("Abbruch");
        notice.picture = int(MessagePicture::Information);
        services_.questions->Ask(notice);  // the answer does not matter
    }
    InvertRatings();
    CorrectedNotes = true;
    Save();
}

bool DMMusicDB::ExportTitleDetails(const QString& path)
{
    // An existing file is overwritten only after a yes. Without a question service it is never
    // overwritten.
    if (QFileInfo::exists(path)) {
        if (!services_.questions ||
            services_.questions->Question(
                QStringLiteral(" Frage "),
                QStringLiteral("Die Datei existiert bereits! Wollen Sie diese überschreiben?"),
                int(MessagePicture::Question)) != kAnswerYes) {
            return false;
        }
    }
    const QLatin1StringView eol("\r\n");
    QString text;
    text.reserve(qsizetype(titles_.size()) * 120 + 60);
    // Each title gets a section holding only its DATA line, under the same header layout as the
    // database.
    text.append(QLatin1StringView("[~~HEADER~~]")).append(eol);
    text.append(QLatin1StringView("DateTime="))
        .append(FixedText(ToDateTimeValue(Now())))
        .append(eol);
    const auto work = [&](ProgressReporter& reporter) {
        const int count = Count();
        for (int i = 0; i < count; ++i) {
            const TPlayerTitle* title = TitleAt(i);
            // Null titles are skipped without an update, but they still use up an index.
            if (title) {
                reporter.Update(i + 1, ProgressText(ProgressJob::ExportDetails, i + 1, count),
                                title->FileName);
                text.append(QLatin1Char('['))
                    .append(title->FileName)
                    .append(QLatin1Char(']'))
                    .append(eol);
                text.append(QLatin1StringView("DATA=")).append(DataValue(*title)).append(eol);
            }
            // A cancelled export still writes what it collected.
            if (services_.questions && reporter.ShouldStop(*services_.questions)) break;
        }
    };
    RunJob(Count(), QStringLiteral("Erweiterte Titelinformationen werden Exportiert..."),
           int(ProgressJob::ExportDetails), work);
    return TTextFile(text).Write(path);
}

bool DMMusicDB::ImportTitleDetails(const QString& path)
{
    // The file is read before asking, so an unreadable file fails without a question.
    std::optional<TTextFile> file = TTextFile::Read(path);
    if (!file) return false;
    if (!services_.questions ||
        services_.questions->Question(
            QStringLiteral(" Frage "),
            QStringLiteral(
                "Wollen Sie wirklich alle bestehenden Zusatzinformationen überschreiben?"),
            int(MessagePicture::Question)) != kAnswerYes) {
        return false;
    }
    // File name -> first title of that name in Titles order.
    QHash<QString, TPlayerTitle*> byFileName;
    byFileName.reserve(Count());
    for (const auto& title : titles_) {
        if (!title->HasValidMarker()) continue;
        // Titles whose FileNamePart is equal share one key; only the earlier title in Titles order
        // receives the imported data.
        const QString name = FileNamePart(title->FileName).toString();
        if (!byFileName.contains(name)) byFileName.insert(name, title.get());
    }
    int sections = 0;
    // A first pass counts the sections to give the progress its maximum.
    for (TIniSectionReader counter(file->Text()); counter.Next();) ++sections;

    const auto work = [&](ProgressReporter& reporter) {
        TIniSectionReader reader(file->Text());
        int index = 0;
        while (reader.Next()) {
            ++index;
            // Sections without a name are skipped without a progress update.
            if (reader.Name().isEmpty()) continue;
            reporter.Update(index, ProgressText(ProgressJob::ImportDetails, index, sections),
                            reader.Name().toString());
            TPlayerTitle* title = byFileName.value(FileNamePart(reader.Name()).toString());
            if (!title) continue;
            const QStringView data = reader.Value(u"DATA").value_or(u"--");
            // The result of ReadDataValue is ignored, so a value that cannot be read changes
            // nothing and is not reported.
            if (data != u"--") ReadDataValue(*title, data);
        }
    };
    RunJob(sections, QStringLiteral("Erweiterte Titelinformationen werden Importiert..."),
           int(ProgressJob::ImportDetails), work);
    // The database is saved even when no section matched a title.
    return Save();
}
