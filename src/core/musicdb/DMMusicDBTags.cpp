// Tag write-back and the maintenance of track numbers.
#include "DMMusicDB.h"

#include "AudioPayload.h"
#include "core/base/Logging.h"
#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"
#include "core/titles/TitleValues.h"

#include <QFileInfo>

// True only when the WriteTags switch and the WriteFileTags writer are both set and the title is
// not held by a deck; an unset InDeck counts as no deck holding it.
bool DMMusicDB::TagsWritable(const TPlayerTitle& title) const
{
    return WriteTags && WriteFileTags && !(InDeck && InDeck(title));
}

// The upper-cased suffix is the file type, and toldUnsupported_ keeps the types already reported,
// so a type reported by an earlier call is skipped and files without a suffix all share one empty
// type. Nothing is shown when no questions service is set or when no new type has unsupported
// fields.
void DMMusicDB::TellUnsupportedTagFields(const TTitleList& titles)
{
    if (!WriteTags || !WriteFileTags || !services_.questions) return;
    // Per file type, once per run: what its files cannot take.
    QStringList lines;
    for (const TTitleRef& ref : titles) {
        const TPlayerTitle* title = ref.Get();
        if (!title) continue;
        const QString type = QFileInfo(title->FileName).suffix().toUpper();
        if (toldUnsupported_.contains(type)) continue;
        const QStringList fields = UnsupportedTagFields(title->FileName);
        if (fields.isEmpty()) continue;
        toldUnsupported_.insert(type);
        // Nine or more unsupported fields give the short line; fewer are listed after the type,
        // joined by commas.
        lines << (fields.size() >= 9
                      ? QStringLiteral("%1: keine Angabe (sie bleiben nur in der Musikdatenbank)")
                            .arg(type)
                      : QStringLiteral("%1: %2").arg(type, fields.join(QStringLiteral(", "))));
    }
    if (lines.isEmpty()) return;
    services_.questions->Notice(
        QStringLiteral(" Info "),
        QStringLiteral("Nicht alles kann in die Audiodateien geschrieben werden:\n\n") +
            lines.join(QLatin1Char('\n')) +
            QStringLiteral("\n\nDiese Angaben bleiben in der Musikdatenbank."),
        QStringLiteral("Ok"), int(MessagePicture::Information));
}

// Answers how many files got their tags. Nothing happens, not even the notice, when no title is
// changed or the database file is missing. A failed section save still runs the progress job but
// writes no file, so every title stays changed; OnTagsSaved gets the whole changed list either
// way, also after a stop.
int DMMusicDB::WriteChangedTags()
{
    const TTitleList changed = ChangedTitles();
    if (changed.empty() || !QFileInfo::exists(DatabasePath)) return 0;
    // Said before the write: fields a file's format cannot take.
    TellUnsupportedTagFields(changed);
    // The sections first, in one write; the files follow title by title.
    const bool sectionsSaved = SaveSections(changed);
    if (!sectionsSaved)
        qCWarning(lcMusicDb()) << "Titel-Informationen nicht gespeichert:" << DatabasePath;
    int written = 0;
    const int count = int(changed.size());
    RunJob(count, QStringLiteral("Tags werden gespeichert..."), int(ProgressJob::SaveTags),
           [&](ProgressReporter& reporter) {
               for (int i = 0; i < count; ++i) {
                   TPlayerTitle* title = changed[size_t(i)].Get();
                   if (title) {
                       reporter.Update(i + 1, ProgressText(ProgressJob::SaveTags, i + 1, count),
                                       title->FileName);
                       // A title whose file could not take its tags stays changed and is tried
                       // again next time and at shutdown.
                       if (sectionsSaved && TagsWritable(*title) && WriteFileTags(*title)) {
                           title->Changed = false;
                           ++written;
                       }
                   }
                   // The stop check runs after each entry, null ones too; titles left after a stop
                   // keep their changed flag.
                   if (services_.questions && reporter.ShouldStop(*services_.questions)) return;
               }
           });
    if (OnTagsSaved) OnTagsSaved(changed);
    return written;
}

// Writes the file tags of every changed title with no section save, no deck check and no progress,
// and leaves the changed flags set. A title that throws is logged and the loop goes on, so one bad
// file does not stop the rest.
int DMMusicDB::WriteTagsOfChanged()
{
    if (!WriteTags || !WriteFileTags) return 0;
    int written = 0;
    for (const TTitleRef& ref : ChangedTitles()) {
        TPlayerTitle* title = ref.Get();
        try {
            if (title && WriteFileTags(*title)) ++written;
        } catch (...) {
            Logging::LogCaught(lcMusicDb(), "WriteTagsOfChanged");
        }
    }
    return written;
}

// Answers the number of titles renumbered; 0 without a questions service, when the answer is not
// yes, or when the database file is missing.
int DMMusicDB::CorrectTrackNumbers()
{
    if (!services_.questions ||
        services_.questions->Question(
            QStringLiteral(" Frage "),
            QStringLiteral("Wollen Sie wirklich die Nummerierung aller Titel korrigieren?"),
            0) != kAnswerYes) {
        return 0;
    }
    if (!QFileInfo::exists(DatabasePath)) return 0;
    TTitleList titles;
    titles.reserve(titles_.size());
    for (const auto& title : titles_) titles.push_back(title.get());
    int corrected = 0;
    const int count = int(titles.size());
    TTitleList edited;
    RunJob(count, QStringLiteral("Titel-Nummerierung wird aktualisiert..."),
           int(ProgressJob::TrackNumbers), [&](ProgressReporter& reporter) {
               for (int i = 0; i < count; ++i) {
                   TPlayerTitle* title = titles[size_t(i)].Get();
                   if (title) {
                       reporter.Update(i + 1, ProgressText(ProgressJob::TrackNumbers, i + 1, count),
                                       title->FileName);
                       const QString track = title->GetTrack();
                       const QString fixed = CorrectedTrack(track);
                       // A track of "0" is taken up even when CorrectedTrack returns it unchanged,
                       // so it is still counted, marked changed and written back.
                       if (fixed != track || track == QLatin1String("0")) {
                           title->Track = fixed;
                           title->Changed = true;
                           edited.push_back(title);
                           ++corrected;
                       }
                   }
                   if (services_.questions && reporter.ShouldStop(*services_.questions)) return;
               }
           });
    // The sections in one write, then the files of the titles no deck holds.
    if (SaveSections(edited)) {
        for (const TTitleRef& ref : edited) {
            TPlayerTitle* title = ref.Get();
            if (title && TagsWritable(*title) && WriteFileTags(*title)) title->Changed = false;
        }
    }
    // Reached also when the section save failed; then no file was written and the edited titles
    // stay changed, while OnTagsSaved and Save still run.
    if (OnTagsSaved) OnTagsSaved(edited);
    Save();
    return corrected;
}
