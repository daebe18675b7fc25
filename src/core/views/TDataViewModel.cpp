/*
 * Keeps a copy of each shown title's cells in rows_ and builds the grid's visible order from them.
 * ShowTitles fills the rows from the records. Rebuild then filters them into visible_, SortVisible
 * orders that list, and BuildGroups cuts it into nested groups over the same positions. Sort,
 * group and filter changes all end in Rebuild. Edits to records only refill the rows involved and
 * signal OnCellsChanged. The first word search after ShowTitles builds the folded copy of the
 * searchable columns, and Refill keeps it current until the next ShowTitles.
 */
#include "TDataViewModel.h"

#include "core/titles/RatingTexts.h"

#include "core/base/Clock.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

// The columns whose order SortVisible turns into collation ranks. CellView must answer each of
// them from the row's own storage, never from scratch, because SortVisible holds all their views
// at once. Every other column is compared pair by pair through Compare.
bool IsTextColumn(TDataColumn column)
{
    switch (column) {
        case TDataColumn::InterpretCol:
        case TDataColumn::TitleCol:
        case TDataColumn::GenreCol:
        case TDataColumn::AlbumCol:
        case TDataColumn::YearCol:
        case TDataColumn::CommentCol:
        case TDataColumn::FilenameCol:
            return true;
        default:
            return false;
    }
}

// Rating texts 0 to 5 are built once, so CellView can return a view of a static string instead of
// formatting into scratch. The index must lie in that range.
const QString& NoteItem(int note)
{
    static const std::array<QString, 6> items = {NoteGridItem(0), NoteGridItem(1), NoteGridItem(2),
                                                 NoteGridItem(3), NoteGridItem(4), NoteGridItem(5)};
    return items[size_t(note)];
}

}  // namespace

QString TDataGroup::Text() const
{
    return QStringLiteral("%1: %2 (%3 Titel)").arg(DataColumnCaption(column), value).arg(Count());
}

TDataViewModel::TDataViewModel(const Clock& clock)
    : clock_(clock), collator_(QLocale(QLocale::German, QLocale::Germany))
{
    // German, whatever the process locale: the program sets the C locale for its numbers, and
    // the C order put Ä, Ö and Ü after Z.
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

// Copies every shown field out of the record, so sorting and filtering read the row's strings and
// not the record. nameStart is one past the last slash, or 0 when the path has none, because
// lastIndexOf gives -1.
void TDataViewModel::FillRow(Row& row, const TPlayerTitle& title)
{
    row.valid = true;
    row.fileName = title.FileName;
    row.nameStart = title.FileName.lastIndexOf(QLatin1Char('/')) + 1;
    row.track = title.GetTrack();
    row.interpret = title.GetInterpret();
    row.titleText = title.GetTitle();
    row.genre = title.GetGenre();
    row.album = title.GetAlbum();
    row.year = title.GetYear();
    row.comment = title.GetComment();
    row.disc = title.GetDiscNumber();
    row.length = title.Length;
    row.note = title.Note;
    row.favorit = title.Favorit;
    row.playCount = 0;
    row.lastPlay = kNeverPlayed;
    // An uncounted title shows no last play even when the record holds a date.
    if (title.PlayCount > 0) {
        row.playCount = title.PlayCount;
        // A last-play value whose integer part is 0 (for example 0.4) counts as no date and leaves
        // kNeverPlayed.
        if (std::trunc(title.LastPlay) != 0) row.lastPlay = title.LastPlay;
    }
}

// Rows keep the list's order. Only entries whose record exists are filled, so a missing record
// leaves valid false and every cell empty. The folded copy is dropped because row indexes now
// stand for other titles; the next word search builds it again.
void TDataViewModel::ShowTitles(const TTitleList& titles)
{
    rows_.clear();
    rows_.resize(titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        rows_[i].title = titles[i];
        if (const TPlayerTitle* title = titles[i].Get()) FillRow(rows_[i], *title);
    }
    foldedKept_ = false;
    Rebuild();
}

// While the folded copy is kept, FoldRow appends the row's new texts and points its spans there.
// The old texts stay in the column unused.
void TDataViewModel::Refill(int row, const TPlayerTitle& title)
{
    FillRow(rows_[size_t(row)], title);
    if (foldedKept_) FoldRow(row);
}

void TDataViewModel::FoldRow(int row)
{
    std::array<QStringView, TFoldedColumns::kColumns.size()> texts;
    QString scratch;  // the searchable columns view the row's own texts
    for (size_t slot = 0; slot < texts.size(); ++slot)
        texts[slot] = CellView(row, TFoldedColumns::kColumns[slot], scratch);
    folded_.SetRow(row, texts);
}

// Folds each word of the filter's contains list once, for the slot of its column. There is no
// result when the filter has no such list, or when any word names a column outside the five
// searchable ones. Rebuild then falls back to PassesOrGroup over the cells.
std::optional<std::vector<std::pair<size_t, std::u16string>>> TDataViewModel::FoldedWords() const
{
    const auto words = filter_.ContainsWords();
    if (!words) return std::nullopt;
    std::vector<std::pair<size_t, std::u16string>> folded;
    for (const auto& [column, word] : *words) {
        const std::optional<size_t> slot = TFoldedColumns::SlotOf(column);
        if (!slot) return std::nullopt;
        std::u16string text;
        TFoldedColumns::AppendFolded(text, word);
        folded.emplace_back(*slot, std::move(text));
    }
    return folded;
}

// Rows are matched by address, so every row showing the record is refilled, duplicates included.
// Rebuild is not called, so a refilled row keeps its place even if its new texts would sort or
// filter differently.
void TDataViewModel::RefreshTitle(const TPlayerTitle* title)
{
    if (!title) return;
    bool any = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].title.Address() != title) continue;
        if (const TPlayerTitle* record = rows_[i].title.Get()) Refill(int(i), *record);
        any = true;
    }
    if (any) CellsChanged();
}

// The only row accessor here that checks the range; CellView, Length, Note and Favorit index rows_
// directly.
TPlayerTitle* TDataViewModel::TitleAt(int row) const
{
    if (row < 0 || row >= RowCount()) return nullptr;
    return rows_[size_t(row)].title.Get();
}

// A linear scan; when several rows hold the same record, the first one wins.
int TDataViewModel::RowOf(const TPlayerTitle* title) const
{
    if (!title) return -1;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].title.Address() == title) return int(i);
    }
    return -1;
}

// When the view points into scratch, scratch itself is returned, so a formatted text is not copied
// a second time; otherwise the view is copied.
QString TDataViewModel::CellText(int row, TDataColumn column) const
{
    QString scratch;
    const QStringView view = CellView(row, column, scratch);
    return view.data() == scratch.constData() ? scratch : view.toString();
}

// Answers a view into the row's own strings for stored texts, into a static table for ratings 0 to
// 5, or into scratch for texts built here. The view holds only until scratch or the row changes.
// An invalid row gives an empty view for every column.
QStringView TDataViewModel::CellView(int row, TDataColumn column, QString& scratch) const
{
    const Row& r = rows_[size_t(row)];
    if (!r.valid) return {};
    switch (column) {
        case TDataColumn::FavoritCol:
            scratch = r.favorit ? QStringLiteral("Ja") : QStringLiteral("Nein");
            return scratch;
        case TDataColumn::DiscNumberCol:
            return r.disc;
        case TDataColumn::IndexCol:
            return r.track;
        case TDataColumn::InterpretCol:
            return r.interpret;
        case TDataColumn::TitleCol:
            return r.titleText;
        case TDataColumn::NoteCol:
            if (r.note >= 0 && r.note <= 5) return NoteItem(r.note);
            scratch = NoteGridItem(r.note);
            return scratch;
        case TDataColumn::GenreCol:
            return r.genre;
        case TDataColumn::LengthCol:
            scratch = LengthText(r.length);
            return scratch;
        case TDataColumn::AlbumCol:
            return r.album;
        case TDataColumn::PlayCountCol:
            // Zero or negative counts leave the cell blank.
            if (r.playCount <= 0) return {};
            scratch = QString::number(r.playCount);
            return scratch;
        case TDataColumn::LastPlayCol:
            // Formatted against the clock's current time on each call, so the text can change
            // while the row stays the same.
            scratch = LastPlayText(r.lastPlay, clock_.Now());
            return scratch;
        case TDataColumn::YearCol:
            return r.year;
        case TDataColumn::CommentCol:
            return r.comment;
        case TDataColumn::FilenameCol:
            return QStringView(r.fileName).mid(r.nameStart);
        case TDataColumn::DataCol:
            return {};
    }
    return {};
}

// Only rows whose title a deck holds are coloured. The default look stays when DeckStateOf is
// unset or answers None. The text colour is set on every column except LastPlayCol.
TCellLook TDataViewModel::CellLook(int row, TDataColumn column) const
{
    TCellLook look;
    if (!DeckStateOf) return look;
    const TDeckRowState deck = DeckStateOf(TitleAt(row));
    if (deck == TDeckRowState::None) return look;
    look.background = DeckRowBackground(deck);
    if (column != TDataColumn::LastPlayCol) look.text = 0xFFFFFF;
    return look;
}

// A linear search of the visible order, so each call costs up to one pass over the visible rows.
int TDataViewModel::PositionOf(int row) const
{
    const auto it = std::find(visible_.begin(), visible_.end(), row);
    return it == visible_.end() ? -1 : int(it - visible_.begin());
}

// Rebuild runs first, so OnFilterChanged listeners read the new visible count for the hit and
// status texts.
void TDataViewModel::ApplyFilter()
{
    Rebuild();
    if (OnFilterChanged) OnFilterChanged();
}

// A column that cannot be filtered is ignored: no condition is set and nothing is rebuilt.
void TDataViewModel::SetFilterRowValue(TDataColumn column, const QString& item)
{
    if (!DataColumnInfo(column).filterable) return;
    filter_.SetRowValue(column, item);
    ApplyFilter();
}

// Duplicates are found by their case-folded text, so "ABBA" and "abba" give one item: the text of
// the earliest row. The values are taken from all rows, not from visible_, so texts hidden by the
// current filter are offered too. stable_sort keeps row order among texts that Compare calls
// equal.
QStringList TDataViewModel::FilterValues(TDataColumn column) const
{
    QStringList items{TDataFilter::AllItem(), TDataFilter::NonEmptyItem()};
    if (!DataColumnInfo(column).filterable) return items;
    std::vector<int> distinct;
    QSet<QString> seen;
    QString scratch;
    for (int row = 0; row < RowCount(); ++row) {
        const QStringView text = CellView(row, column, scratch);
        if (text.isEmpty()) continue;
        const QString folded = text.toString().toCaseFolded();
        if (seen.contains(folded)) continue;
        seen.insert(folded);
        distinct.push_back(row);
    }
    std::stable_sort(distinct.begin(), distinct.end(),
                     [&](int a, int b) { return Compare(column, a, b) < 0; });
    for (int row : distinct) items << CellText(row, column);
    return items;
}

void TDataViewModel::SetSortColumn(TDataColumn column, bool ascending)
{
    sortColumn_ = column;
    sortAscending_ = ascending;
    sorted_ = true;
    Rebuild();
}

// Returning to the ShowTitles order works because Rebuild refills visible_ in row order before
// SortVisible. Grouped columns still sort.
void TDataViewModel::ClearSort()
{
    if (!sorted_) return;
    sorted_ = false;
    Rebuild();
}

// Keeps the first occurrence of each filterable column, in the given order, which is also the
// nesting order. For example, {Genre, Genre, Interpret} becomes {Genre, Interpret}.
void TDataViewModel::SetGroupColumns(const std::vector<TDataColumn>& columns)
{
    groupColumns_.clear();
    for (TDataColumn column : columns) {
        if (DataColumnInfo(column).filterable &&
            std::find(groupColumns_.begin(), groupColumns_.end(), column) == groupColumns_.end()) {
            groupColumns_.push_back(column);
        }
    }
    Rebuild();
}

// Repeats the checks of SetGroupColumns so it can answer false without a rebuild.
bool TDataViewModel::AddGroupColumn(TDataColumn column)
{
    if (!DataColumnInfo(column).filterable) return false;
    if (std::find(groupColumns_.begin(), groupColumns_.end(), column) != groupColumns_.end())
        return false;
    std::vector<TDataColumn> columns = groupColumns_;
    columns.push_back(column);
    SetGroupColumns(columns);
    return true;
}

TGridState TDataViewModel::StoredGridState(TGridState shown) const
{
    shown.groups.clear();
    for (TDataColumn column : groupColumns_) {
        shown.groups.push_back(int(column));
        for (TGridState::Column& c : shown.columns) {
            if (c.index == int(column)) c.hidden = false;
        }
    }
    return shown;
}

// Indexes outside 0 to kDataColumnCount - 1 are dropped before conversion; SetGroupColumns then
// drops the non-filterable columns and the duplicates. With grouping off, the current grouping is
// left as it is, not cleared.
void TDataViewModel::RestoreGroupColumns(const std::vector<int>& columns, bool grouping)
{
    if (!grouping) return;
    std::vector<TDataColumn> restored;
    for (int column : columns) {
        if (column >= 0 && column < kDataColumnCount) restored.push_back(TDataColumn(column));
    }
    SetGroupColumns(restored);
}

// Numeric columns answer -1, 0 or 1; text columns answer the collator's sign. Track and disc
// compare by their leading integers and ratings by the NoteRank of their texts. Every other
// column, DataCol included, falls through to the German collation of the cell texts.
int TDataViewModel::Compare(TDataColumn column, int rowA, int rowB) const
{
    const Row& a = rows_[size_t(rowA)];
    const Row& b = rows_[size_t(rowB)];
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (column) {
        case TDataColumn::IndexCol:
            return order(LeadingInteger(a.track), LeadingInteger(b.track));
        case TDataColumn::DiscNumberCol:
            return order(LeadingInteger(a.disc), LeadingInteger(b.disc));
        case TDataColumn::NoteCol: {
            QString sa, sb;
            return order(NoteRank(CellView(rowA, column, sa)),
                         NoteRank(CellView(rowB, column, sb)));
        }
        case TDataColumn::FavoritCol:
            return order(a.favorit, b.favorit);
        case TDataColumn::LengthCol:
            return order(a.length, b.length);
        case TDataColumn::PlayCountCol:
            return order(a.playCount, b.playCount);
        case TDataColumn::LastPlayCol:
            return order(a.lastPlay, b.lastPlay);
        default:
            break;
    }
    QString sa, sb;
    return collator_.compare(CellView(rowA, column, sa), CellView(rowB, column, sb));
}

// Without a filter every row is visible, in row order. Otherwise a row must pass the row
// conditions and then either contain one of the folded words in its slot or, when FoldedWords
// gives nothing, pass the filter's OR group. The cell lambda reads current, so the loop must
// advance that same variable.
void TDataViewModel::Rebuild()
{
    visible_.clear();
    visible_.reserve(rows_.size());
    if (filter_.IsEmpty()) {
        for (int row = 0; row < RowCount(); ++row) visible_.push_back(row);
    } else {
        QString scratch;
        int current = 0;
        const auto cell = [&](TDataColumn column) { return CellView(current, column, scratch); };
        // The search's words look through the folded columns, not through every cell.
        const auto words = FoldedWords();
        // The folded copy costs one pass over all rows. It is built only by the first word search
        // after ShowTitles, and later searches reuse it.
        if (words && !foldedKept_) {
            folded_.Clear(RowCount());
            for (int row = 0; row < RowCount(); ++row) FoldRow(row);
            foldedKept_ = true;
        }
        const auto anyWord = [&](int row) {
            // An empty word list lets through every row that passed the row conditions.
            if (words->empty()) return true;
            for (const auto& [slot, word] : *words) {
                if (folded_.Contains(row, slot, word)) return true;
            }
            return false;
        };
        for (; current < RowCount(); ++current) {
            if (!filter_.PassesRowConditions(cell)) continue;
            if (words ? anyWord(current) : filter_.PassesOrGroup(cell)) visible_.push_back(current);
        }
    }
    // Sorting and grouping come after filtering, so the groups always cover the filtered, sorted
    // order.
    SortVisible();
    BuildGroups();
    Changed();
}

// The group columns come first as keys, each ascending, then the sort column in its own direction,
// so each group stays contiguous and its rows sort inside it. With no keys, the row order from
// Rebuild stays.
void TDataViewModel::SortVisible()
{
    std::vector<std::pair<TDataColumn, bool>> keys;
    for (TDataColumn column : groupColumns_) keys.emplace_back(column, true);
    if (sorted_) keys.emplace_back(sortColumn_, sortAscending_);
    if (keys.empty() || visible_.size() < 2) return;

    // Text columns compare by rank: each distinct text gets its collation key once and its place
    // among the others; rows then compare numbers. The rest compare the values the rows hold.
    std::vector<std::vector<int>> ranks(keys.size());
    // Maps a row index to its position in visible_ before sorting, which is where ranks[k] keeps
    // that row's rank; sorting moves rows but not ranks.
    std::vector<int> slot(rows_.size(), 0);
    for (size_t i = 0; i < visible_.size(); ++i) slot[size_t(visible_[i])] = int(i);
    QString scratch;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (!IsTextColumn(keys[k].first)) continue;
        // The hash tells texts apart exactly, so "Abba" and "abba" get separate ids that the
        // collation below merges into one place.
        QHash<QStringView, int> distinct;
        std::vector<QStringView> texts;
        std::vector<int>& rank = ranks[k];
        rank.reserve(visible_.size());
        for (int row : visible_) {
            const QStringView text = CellView(row, keys[k].first, scratch);
            const auto it = distinct.constFind(text);
            if (it != distinct.constEnd()) {
                rank.push_back(*it);
                continue;
            }
            distinct.insert(text, int(texts.size()));
            rank.push_back(int(texts.size()));
            texts.push_back(text);
        }
        std::vector<QCollatorSortKey> sortKeys;
        sortKeys.reserve(texts.size());
        // Each distinct text gets one sort key, so the sort below compares keys and does not
        // collate strings on every comparison.
        for (const QStringView text : texts) sortKeys.push_back(collator_.sortKey(text.toString()));
        std::vector<int> order(texts.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return sortKeys[size_t(a)].compare(sortKeys[size_t(b)]) < 0;
        });
        // Texts with equal keys share the first one's place, and the next text takes its own
        // index. With the German case-insensitive collator, "Abba", "abba" and "Ärzte" get places
        // 0, 0 and 2. Only the sign of a rank difference is used.
        std::vector<int> place(texts.size());
        for (size_t i = 0; i < order.size(); ++i) {
            const bool same =
                i > 0 && sortKeys[size_t(order[i])].compare(sortKeys[size_t(order[i - 1])]) == 0;
            place[size_t(order[i])] = same ? place[size_t(order[i - 1])] : int(i);
        }
        for (int& r : rank) r = place[size_t(r)];
    }
    // stable_sort keeps the ShowTitles order among rows that are equal on every key. Keys without
    // ranks go through Compare for each pair.
    std::stable_sort(visible_.begin(), visible_.end(), [&](int a, int b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::vector<int>& rank = ranks[k];
            const int c = rank.empty()
                              ? Compare(keys[k].first, a, b)
                              : rank[size_t(slot[size_t(a)])] - rank[size_t(slot[size_t(b)])];
            if (c != 0) return keys[k].second ? c < 0 : c > 0;
        }
        return false;
    });
}

// The groups hold positions in visible_, not row indexes, so they must be rebuilt after every
// sort.
void TDataViewModel::BuildGroups()
{
    groups_.clear();
    rootGroups_.clear();
    if (groupColumns_.empty()) return;
    BuildGroupLevel(-1, 0, 0, VisibleCount());
}

// Cuts [begin, end) into runs of rows that Compare calls equal to the run's first row. The runs
// are contiguous because SortVisible sorted by the group columns first. Each run is named by its
// first row's text and split again by the next column. For example, interprets "A", "a", "B" at
// positions 0 to 2 give "A" [0,2) and "B" [2,3).
void TDataViewModel::BuildGroupLevel(int parent, size_t level, int begin, int end)
{
    const TDataColumn column = groupColumns_[level];
    int start = begin;
    while (start < end) {
        int stop = start + 1;
        while (stop < end && Compare(column, visible_[size_t(start)], visible_[size_t(stop)]) == 0)
            ++stop;
        TDataGroup group;
        group.parent = parent;
        group.level = int(level);
        group.column = column;
        group.value = CellText(visible_[size_t(start)], column);
        group.begin = start;
        group.end = stop;
        const int index = int(groups_.size());
        groups_.push_back(std::move(group));
        (parent < 0 ? rootGroups_ : groups_[size_t(parent)].children).push_back(index);
        if (level + 1 < groupColumns_.size()) BuildGroupLevel(index, level + 1, start, stop);
        start = stop;
    }
}

// Sums only the visible, valid rows, so the footer follows the filter; the float lengths add up in
// a double.
double TDataViewModel::LengthSum() const
{
    double sum = 0;
    for (int row : visible_) {
        if (rows_[size_t(row)].valid) sum += rows_[size_t(row)].length;
    }
    return sum;
}

QString TDataViewModel::StatusText(int databaseCount) const
{
    return QString::asprintf("%d/%d Titel", VisibleCount(), databaseCount);
}

QString TDataViewModel::HitText() const
{
    return filter_.IsEmpty() ? QString() : QString::asprintf(" [%d Treffer]", VisibleCount());
}

// Rows without a record are skipped, so the list can be shorter than rows. The ".mp3" test ignores
// letter case.
TTitleList TDataViewModel::Titles(const std::vector<int>& rows, bool onlyMp3) const
{
    TTitleList titles;
    for (int row : rows) {
        TPlayerTitle* title = TitleAt(row);
        if (!title) continue;
        if (onlyMp3 && !title->FileName.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
            continue;
        titles.push_back(title);
    }
    return titles;
}

int TDataViewModel::SetNote(DMMusicDB& database, const std::vector<int>& rows, int note)
{
    return EditRows(rows, [&](const TTitleList& titles) { return database.SetNote(titles, note); });
}

int TDataViewModel::SetFavorit(DMMusicDB& database, const std::vector<int>& rows, bool favorit)
{
    return EditRows(rows,
                    [&](const TTitleList& titles) { return database.SetFavorit(titles, favorit); });
}

// The edit receives only the valid records. Every given row is then refilled from its record, so
// the cells show what the database now holds. The visible order is left unchanged even when the
// sort column is affected. Answers the edit's count.
int TDataViewModel::EditRows(const std::vector<int>& rows,
                             const std::function<int(const TTitleList&)>& edit)
{
    const int changed = edit(Titles(rows));
    for (int row : rows) {
        if (const TPlayerTitle* title = TitleAt(row)) Refill(row, *title);
    }
    CellsChanged();
    return changed;
}

// Columns without a tag field change nothing. Each title is compared and set on its own. Only when
// at least one changed are the cells repainted and the changed tags written, once for all of them.
int TDataViewModel::EditCell(DMMusicDB& database, const std::vector<int>& rows, TDataColumn column,
                             const QString& text)
{
    const std::optional<TTagField> field = TagFieldOf(column);
    if (!field) return 0;
    int changed = 0;
    for (int row : rows) {
        TPlayerTitle* title = TitleAt(row);
        // Read through the accessor: a stored "(null)" equals an empty edit.
        if (!title || title->GetField(*field) == text) continue;
        title->Changed = true;
        title->Field(*field) = text;
        CleanTagTexts(*title);  // a " | " would split the stored line
        Refill(row, *title);
        ++changed;
    }
    if (changed == 0) return 0;
    CellsChanged();
    database.WriteChangedTags();
    return changed;
}

void TDataViewModel::Changed()
{
    if (OnChanged) OnChanged();
}

void TDataViewModel::CellsChanged()
{
    if (OnCellsChanged)
        OnCellsChanged();
    else
        Changed();
}
