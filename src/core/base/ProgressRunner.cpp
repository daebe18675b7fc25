/*
 * Maps each progress job to its progress template and cancel question from a fixed table. It fills
 * the two "%d" of a template with the item number and count, and splits a path into the dialog's
 * folder and file labels. ProgressReporter uses the cancel question to ask the operator whether a
 * pending cancel request should stop the work. Jobs not in the table, None and ExportFiles, get
 * empty texts.
 */
#include "ProgressRunner.h"

#include "OperatorQuestions.h"

#include <string_view>

namespace {

// An empty cancelQuestion marks a job that cannot be cancelled once it has started.
struct JobTexts {
    ProgressJob job;
    const char* progress;
    const char* cancelQuestion;
};

constexpr const char* kUpdateQuestion =
    "Soll das aktualisieren der Tag-Information wirklich abgebrochen werden?";
constexpr const char* kRemoveQuestion =
    "Soll das entfernen nicht vorhandener Dateien wirklich abgebrochen werden?";

constexpr JobTexts kJobs[] = {
    {ProgressJob::ReadTags, "Lese TAG-Information ... %d von %d",
     "Soll das Einlesen der Tag-Information wirklich abgebrochen werden?"},
    {ProgressJob::UpdateAudioInfo, "Aktualisiere Audio-Informationen ... %d von %d",
     kUpdateQuestion},
    {ProgressJob::UpdateAudioInfoSelected, "Aktualisiere Audio-Information ... %d von %d",
     kUpdateQuestion},
    {ProgressJob::UpdateAudioInfoFolder, "Aktualisiere Audio-Information ... %d von %d",
     kUpdateQuestion},
    {ProgressJob::RemoveMissingFiles, "Überprüfe Datei ...", kRemoveQuestion},
    {ProgressJob::RemoveMissingFilesFolder, "Überprüfe Datei ...", kRemoveQuestion},
    {ProgressJob::TrackNumbers, "Aktualisiere Titel-Nummerierung ... %d von %d",
     "Soll das generieren der Titel-Nummerierung wirklich abgebrochen werden?"},
    {ProgressJob::SaveTags, "Aktualisiere Titel-Informationen: %d von %d",
     "Soll das Speichern der TAGs wirklich abgebrochen werden?"},
    {ProgressJob::ExportDetails, "Exportiere Titel-Details ... %d von %d",
     "Soll das Exportieren der Titel-Details wirklich abgebrochen werden?"},
    {ProgressJob::ImportDetails, "Importiere Titel-Details ... %d von %d", ""},
    {ProgressJob::CheckDuplicates, "Überprüfe Playlist-Titel ... %d von %d",
     "Soll die Überprüfung auf doppelte Titel wirklich abgebrochen werden?"},
};

// Linear search over the table; null for any job that is not listed.
const JobTexts* Find(ProgressJob job)
{
    for (const auto& entry : kJobs) {
        if (entry.job == job) return &entry;
    }
    return nullptr;
}

}  // namespace

QString ProgressText(ProgressJob job, int index, int count)
{
    const JobTexts* texts = Find(job);
    if (!texts) return {};
    // Called once per item of long work: pieces of the template, no search and replace.
    const std::string_view text = texts->progress;
    // Example: "... %d von %d" with index 3 and count 10 gives "... 3 von 10". A template without
    // two "%d", such as "Überprüfe Datei ...", is returned unchanged.
    const size_t first = text.find("%d");
    const size_t second = first == text.npos ? text.npos : text.find("%d", first + 2);
    if (second == text.npos) return QString::fromUtf8(text.data(), qsizetype(text.size()));
    // Each piece is decoded as UTF-8 because the templates contain umlauts.
    const auto piece = [&text](size_t from, size_t to) {
        return QString::fromUtf8(text.data() + from, qsizetype(to - from));
    };
    return piece(0, first) + QString::number(index) + piece(first + 2, second) +
           QString::number(count) + piece(second + 2, text.size());
}

QString CancelQuestion(ProgressJob job)
{
    const JobTexts* texts = Find(job);
    // Empty for unlisted jobs and for ImportDetails, whose question is "".
    return texts ? QString::fromUtf8(texts->cancelQuestion) : QString();
}

ProgressLabels SplitProgressPath(const QString& path)
{
    if (path.isEmpty()) return {QStringLiteral("--"), QStringLiteral("--")};
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // Example: "/a/b.mp3" gives "/a/" and "b.mp3". A path without a slash gives -1 from
    // lastIndexOf, so the folder is empty and the file is the whole path.
    return {path.left(slash + 1), path.mid(slash + 1)};
}

bool ProgressReporter::ShouldStop(OperatorQuestions& questions)
{
    if (!cancel_) return false;
    const QString question = CancelQuestion(job_);
    if (question.isEmpty()) {
        cancel_ = false;  // this job has no way out once started
        return false;
    }
    // Question always shows the box; inside a QuietQuestions scope it answers "Nein", so the work
    // goes on.
    if (questions.Question(QStringLiteral(" Info "), question, 0) == kAnswerYes) return true;
    // Cleared so that the following items do not ask again until cancel is pressed again.
    cancel_ = false;
    return false;
}
