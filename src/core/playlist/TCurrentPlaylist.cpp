/*
 * Holds the current playlist as rows_, each a title reference with its display cells, addressed by
 * 1-based row numbers where row n is rows_[n - 1]. Every edit emits its own row signal, then
 * RowsChanged through Changed, and most edits end with SaveCurrentTab, which hands all titles to
 * SaveTab while autoSave_ is on. Duplicate checks use TSameSongIndex or SameSong only while
 * checkEntries_ is set. They ask the operator with a remember box whose answer BatchEnd clears
 * when the batch ends.
 */
#include "TCurrentPlaylist.h"

#include "TSameSongIndex.h"

#include "core/base/Clock.h"
#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Ends a batch on every path: clears the batch flag and resets the status progress.
struct BatchEnd {
    OperatorQuestions& questions;
    WaitIndicator& wait;
    ~BatchEnd()
    {
        // The remember-box answer lasts for one batch only, so the next batch asks again.
        questions.ClearDoNotAskAgain();
        wait.SetStatusMaximum(0);
    }
};

}  // namespace

bool TCurrentPlaylist::SameSong(const TPlayerTitle* a, const TPlayerTitle* b)
{
    // Two null titles are not the same song, while one object always is.
    if (!a || !b) return false;
    if (a == b) return true;
    // Artist and title must match case-insensitively, and the lengths must differ by under 5 s:
    // 180 and 184.9 match, 180 and 185 do not.
    return QString::localeAwareCompare(a->GetInterpret().toLower(), b->GetInterpret().toLower()) ==
               0 &&
           QString::localeAwareCompare(a->GetTitle().toLower(), b->GetTitle().toLower()) == 0 &&
           std::fabs(double(a->Length) - double(b->Length)) < 5.0;
}

std::unique_ptr<TSameSongIndex> TCurrentPlaylist::ListedSongs() const
{
    // Without the check flag nothing is a duplicate.
    if (!checkEntries_) return nullptr;
    auto index = std::make_unique<TSameSongIndex>();
    // AppendTitles and InsertTitles add each title they take to this index, so duplicates within
    // one batch are found too.
    for (const Row& row : rows_) index->Add(row.title.Get());
    return index;
}

bool TCurrentPlaylist::IsInCurrentPlaylist(const TPlayerTitle* title) const
{
    if (!checkEntries_ || !title) return false;
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const Row& r) { return SameSong(r.title.Get(), title); });
}

int TCurrentPlaylist::TitleRow(const TPlayerTitle* title) const
{
    if (!title) return -1;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Matches by object, not by SameSong; the first such row wins, returned as a 1-based
        // number.
        if (rows_[i].title.Get() == title) return int(i) + 1;
    }
    return -1;
}

void TCurrentPlaylist::FillRow(int row, TPlayerTitle& title)
{
    // An inserted row never becomes "next": the title that was next stays next.
    rows_.insert(rows_.begin() + (row - 1), Row{&title, PlaylistCellsOf(title, io_.clock.Now())});
    emit RowInserted(row);
}

void TCurrentPlaylist::DeleteRow(int row)
{
    rows_.erase(rows_.begin() + (row - 1));
    emit RowDeleted(row);
}

bool TCurrentPlaylist::AskDuplicate(const TPlayerTitle& title, int& lastAnswer)
{
    MessageRequest request;
    request.caption = QStringLiteral("Frage");
    request.text = QStringLiteral(
                       "Der Titel \"%1\" von \"%2\" ist bereits in der Playliste! Soll er trotzdem "
                       "eingefügt werden?")
                       .arg(title.GetTitle(), title.GetInterpret());
    request.showCheck = true;
    request.picture = 0;
    // The answer is kept in lastAnswer so that the batch loop can reuse it for later duplicates
    // once the remember box is ticked.
    lastAnswer = io_.questions.Ask(request);
    return lastAnswer == kAnswerYes;
}

void TCurrentPlaylist::Changed()
{
    emit RowsChanged();
}

void TCurrentPlaylist::AppendTitles(const TTitleList& titles, bool check, bool save)
{
    int firstAdded = -1;
    {
        BatchEnd end{io_.questions, io_.wait};
        io_.wait.SetStatusMaximum(int(titles.size()));
        int lastAnswer = kAnswerYes;
        // The check runs only when the caller asks for it and checkEntries_ is on, because
        // ListedSongs returns null otherwise.
        const std::unique_ptr<TSameSongIndex> listed = check ? ListedSongs() : nullptr;
        for (size_t i = 0; i < titles.size(); ++i) {
            TPlayerTitle* title = titles[i].Get();
            if (!title) continue;
            bool add = true;
            if (listed && listed->Contains(title)) {
                // With the remember box set, no question is asked and the last answer decides:
                // after "no" with the box ticked, every further duplicate in this batch is
                // skipped. lastAnswer starts at yes.
                if (!io_.questions.DoNotAskAgain()) AskDuplicate(*title, lastAnswer);
                add = lastAnswer == kAnswerYes;
            }
            if (add) {
                FillRow(RowCount(), *title);
                // Added titles join the index, so appending A twice to an empty list adds the
                // first A and asks about the second.
                if (listed) listed->Add(title);
                if (firstAdded < 0) firstAdded = RowCount() - 1;
            }
            io_.wait.SetStatusPosition(int(i) + 1);
        }
    }
    // firstAdded holds the row of the first title added, or -1 when none was, in which case there
    // is no scroll.
    if (firstAdded > 0) emit ScrollTo(firstAdded);
    Changed();
    if (save) SaveCurrentTab();
}

void TCurrentPlaylist::InsertTitles(const TTitleList& titles)
{
    {
        BatchEnd end{io_.questions, io_.wait};
        io_.wait.SetStatusMaximum(int(titles.size()));
        // Titles go in at currentRow_ when it is a data row, otherwise at RowCount(). position
        // climbs so they keep their order: inserting X and Y at row 3 puts X at 3, Y at 4, and
        // moves the old row 3 to 5. currentRow_ is left unchanged.
        int position = IsDataRow(currentRow_) ? currentRow_ : RowCount();
        int lastAnswer = kAnswerYes;
        const std::unique_ptr<TSameSongIndex> listed = ListedSongs();
        for (size_t i = 0; i < titles.size(); ++i) {
            TPlayerTitle* title = titles[i].Get();
            if (!title) continue;
            bool add = true;
            if (listed && listed->Contains(title)) {
                if (!io_.questions.DoNotAskAgain()) AskDuplicate(*title, lastAnswer);
                add = lastAnswer == kAnswerYes;
            }
            if (add) {
                FillRow(position, *title);
                if (listed) listed->Add(title);
                ++position;
            }
            io_.wait.SetStatusPosition(int(i) + 1);
        }
    }
    Changed();
    SaveCurrentTab();
}

void TCurrentPlaylist::ShowPlaylist(const TTitleList& titles)
{
    rows_.clear();
    emit Emptied();
    // No duplicate check and no save: the rows shown are taken as given.
    AppendTitles(titles, false, false);
    emit Restarted();
    // currentRow_ starts at row 1, or at 0 when the list is empty.
    currentRow_ = rows_.empty() ? 0 : 1;
}

void TCurrentPlaylist::ReplaceWithPlaylist(const TTitleList& titles)
{
    ShowPlaylist(titles);
    SaveCurrentTab();
}

TTitleList TCurrentPlaylist::GridTitles() const
{
    TTitleList titles;
    titles.reserve(rows_.size());
    for (const Row& r : rows_) {
        if (r.title) titles.push_back(r.title);
    }
    return titles;
}

TTitleList TCurrentPlaylist::TitlesOfRows(std::vector<int> rows) const
{
    // Rows are read in ascending order whatever order the caller gave, and each file (by
    // case-folded path) is taken once: rows 5, 2, 5 with distinct files give row 2's title, then
    // row 5's.
    std::sort(rows.begin(), rows.end());
    QSet<QString> paths;
    TTitleList titles;
    for (int row : rows) {
        TPlayerTitle* t = TitleAt(row);
        if (!t) continue;
        const QString path = t->FileName.toCaseFolded();
        if (paths.contains(path)) continue;
        paths.insert(path);
        titles.push_back(t);
    }
    return titles;
}

void TCurrentPlaylist::SaveCurrentTab()
{
    if (autoSave_) emit SaveTab(GridTitles());
}

bool TCurrentPlaylist::RemoveSelected(std::vector<int> selectedRows)
{
    std::sort(selectedRows.begin(), selectedRows.end());
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    std::erase_if(selectedRows, [this](int r) { return !IsDataRow(r); });
    if (selectedRows.empty()) return false;
    // Selecting every data row becomes ClearAll, which asks its own question.
    if (int(selectedRows.size()) == DataRowCount()) return ClearAll();
    if (io_.questions.Question(QStringLiteral(" Info "),
                               QStringLiteral("Wollen Sie die selektierten Titel wirklich aus der "
                                              "aktuellen Playliste entfernen?"),
                               0) != kAnswerYes) {
        return false;
    }
    {
        BatchEnd end{io_.questions, io_.wait};
        io_.wait.SetStatusMaximum(int(selectedRows.size()));
        int done = 0;
        // Deleting from the highest row down keeps the numbers of the rows still to delete: for
        // rows 2 and 5, deleting 2 first would leave the old row 5 at 4.
        for (auto it = selectedRows.rbegin(); it != selectedRows.rend(); ++it) {
            DeleteRow(*it);
            if (++done % 10 == 0) io_.wait.SetStatusPosition(done);
        }
    }
    // A currentRow_ that fell past the end moves to the last data row.
    if (!IsDataRow(currentRow_)) currentRow_ = DataRowCount();
    Changed();
    SaveCurrentTab();
    return true;
}

bool TCurrentPlaylist::ClearAll()
{
    if (io_.questions.Question(
            QStringLiteral(" Info "),
            QStringLiteral("Sollen wirlich alle Titel aus der Playliste entfernt werden?"),
            0) != kAnswerYes) {
        return false;
    }
    rows_.clear();
    currentRow_ = 0;
    emit Emptied();
    Changed();
    SaveCurrentTab();
    return true;
}

void TCurrentPlaylist::MoveRow(int from, int to)
{
    // `to` is the final row number: the row is taken out first and then inserted into the shorter
    // list, so moving 2 to 5 lands it at row 5 and rows 3 to 5 move up one.
    Row moved = std::move(rows_[size_t(from - 1)]);
    rows_.erase(rows_.begin() + (from - 1));
    rows_.insert(rows_.begin() + (to - 1), std::move(moved));
    emit RowMovedTo(from, to);
}

void TCurrentPlaylist::RowMoved(int from, int to)
{
    // Only a move between two different data rows changes anything.
    if (!IsDataRow(from) || !IsDataRow(to) || from == to) return;
    MoveRow(from, to);
    Changed();
    SaveCurrentTab();
}

std::vector<int> TCurrentPlaylist::MoveSelectedUp(std::vector<int> selected)
{
    std::sort(selected.begin(), selected.end());
    std::erase_if(selected, [this](int r) { return !IsDataRow(r); });
    // Nothing moves while currentRow_ is 1 or less.
    if (selected.empty() || currentRow_ <= 1) return selected;
    // autoSave_ is off during the moves, so a SaveCurrentTab reached meanwhile does nothing; one
    // save follows at the end.
    autoSave_ = false;
    bool atBorder = false;
    // The loop runs in ascending order, so adjacent selected rows move up together: 3 and 4 become
    // 2 and 3. A selected row 1 comes first and stops everything, and the selection and
    // currentRow_ then stay as they were.
    for (int row : selected) {
        if (row <= 1) {
            atBorder = true;
            break;
        }
        MoveRow(row, row - 1);
    }
    autoSave_ = true;
    if (!atBorder) {
        for (int& row : selected) --row;
        // currentRow_ moves up with the selection whether or not it was selected.
        --currentRow_;
    }
    Changed();
    SaveCurrentTab();
    return selected;
}

std::vector<int> TCurrentPlaylist::MoveSelectedDown(std::vector<int> selected)
{
    std::sort(selected.begin(), selected.end());
    std::erase_if(selected, [this](int r) { return !IsDataRow(r); });
    if (selected.empty() || currentRow_ >= RowCount() - 1) return selected;
    autoSave_ = false;
    bool atBorder = false;
    // This mirrors MoveSelectedUp in descending order: the highest selected row is checked first,
    // so one at RowCount() - 1 or beyond stops all moves.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (*it >= RowCount() - 1) {
            atBorder = true;
            break;
        }
        MoveRow(*it, *it + 1);
    }
    autoSave_ = true;
    if (!atBorder) {
        for (int& row : selected) ++row;
        ++currentRow_;
    }
    Changed();
    SaveCurrentTab();
    return selected;
}

void TCurrentPlaylist::Shuffle()
{
    TTitleList a = GridTitles();
    rows_.clear();  // NextIndex stays: the refill pushes it past the end
    QRandomGenerator random(quint32(io_.clock.NowMs() ^ QDateTime::currentMSecsSinceEpoch()));
    TTitleList b;
    b.reserve(a.size());
    // Each round moves one random remaining title to b, so every order of the titles can come out.
    while (!a.empty()) {
        const size_t pick = random.bounded(quint32(a.size()));
        b.push_back(a[pick]);
        a.erase(a.begin() + qsizetype(pick));
    }
    // Unlike ShowPlaylist, this sends no Emptied and keeps currentRow_ as it was; the new order is
    // saved.
    AppendTitles(b, false, true);
}

void TCurrentPlaylist::RemoveDuplicates()
{
    const TTitleList source = GridTitles();
    if (source.empty()) return;
    TTitleList result;
    bool finished = true;
    io_.progress.Run(
        DataRowCount(), QStringLiteral("Doppelte Titel aus der Aktuellen Playliste entfernen..."),
        ProgressJob::CheckDuplicates, [&](ProgressReporter& reporter) {
            const int count = int(source.size());
            for (int i = 0; i < count; ++i) {
                const TPlayerTitle* title = source[size_t(i)].Get();
                // Only the lowercased title text is compared, not artist or length, so "Song"
                // followed by "song" keeps the first. Rows without a title, or with an empty title
                // text, are dropped.
                if (title && !title->GetTitle().isEmpty()) {
                    const QString text = title->GetTitle().toLower();
                    const bool seen =
                        std::any_of(result.begin(), result.end(), [&](const TTitleRef& r) {
                            return r.Get() && r->GetTitle().toLower() == text;
                        });
                    if (!seen) result.push_back(source[size_t(i)]);
                }
                reporter.Update(i, ProgressText(ProgressJob::CheckDuplicates, i, count),
                                title ? title->FileName : QString());
                // A stop leaves finished false, and the playlist is then left untouched.
                if (reporter.ShouldStop(io_.questions)) {
                    finished = false;
                    return;
                }
            }
        });
    if (finished) ReplaceWithPlaylist(result);
}

void TCurrentPlaylist::RemovePlayedTitle(const TPlayerTitle* title)
{
    // The row is found by object, first row only; PlayedRowRemoved is sent instead of RowDeleted,
    // and no save follows.
    const int row = TitleRow(title);
    if (row < 0) return;
    rows_.erase(rows_.begin() + (row - 1));
    emit PlayedRowRemoved(row);
    if (currentRow_ >= RowCount()) currentRow_ = DataRowCount();
    Changed();
}

void TCurrentPlaylist::RefreshPlayColumns(const TPlayerTitle* title)
{
    const int row = TitleRow(title);
    if (row < 0) return;
    // Only the play cells of the first row holding the title are refreshed, whereas RefreshTitle
    // rebuilds every matching row.
    RefreshPlayCells(rows_[size_t(row - 1)].cells, *title, io_.clock.Now());
    Changed();
}

void TCurrentPlaylist::RefreshTitle(const TPlayerTitle* title)
{
    if (!title) return;
    bool changed = false;
    for (Row& r : rows_) {
        if (r.title.Get() != title) continue;
        r.cells = PlaylistCellsOf(*title, io_.clock.Now());
        changed = true;
    }
    if (changed) Changed();
}

QString TCurrentPlaylist::SummaryText() const
{
    double sum = 0;
    for (const Row& r : rows_) {
        if (const TPlayerTitle* t = r.title.Get()) sum += double(t->Length);
    }
    // For 3725.4 s: hours is 1, minutes is int(62.09 - 60) = 2, and seconds is 3725 % 60 = 5.
    // Under an hour, the hours part is left out.
    const int hours = int(sum / 3600);
    const int minutes = int(sum / 60 - hours * 60);
    const int seconds = int(qint64(sum) % 60);
    if (hours > 0) {
        return QStringLiteral("%1 Titel -> Länge: %2 Std, %3 Min, %4 s")
            .arg(DataRowCount())
            .arg(hours)
            .arg(minutes)
            .arg(seconds);
    }
    return QStringLiteral("%1 Titel -> Länge: %2 Min, %3 s")
        .arg(DataRowCount())
        .arg(minutes)
        .arg(seconds);
}
