/*
 * Keeps the catalogue's title lists: titles_ in path order without letter case, each path once,
 * and newTitles_ staging new records with their case-folded paths in newKeys_. AddTitle stages,
 * SortNewTitles and DropNewTitlesFrom adjust the staging, and CommitNewTitles merges it into
 * titles_. Lookups binary-search titles_ and hide records whose marker is not valid; removals ask
 * OnDeleteTitle and look the record up again after it.
 */
#include "DMMusicDB.h"

#include "core/titles/TitleValues.h"

#include "core/base/Clock.h"
#include "core/base/Logging.h"
#include "core/base/PathOrder.h"
#include "core/base/ProgressRunner.h"

#include <algorithm>

namespace {

bool LessPath(const std::unique_ptr<TPlayerTitle>& a, const std::unique_ptr<TPlayerTitle>& b)
{
    return LessPathNoCase(a->FileName, b->FileName);
}

}  // namespace

QString EncodingName(TextEncoding encoding)
{
    switch (encoding) {
        case TextEncoding::Utf8:
            return QStringLiteral("UTF-8");
        case TextEncoding::Utf8Bom:
            return QStringLiteral("UTF-8 mit BOM");
        case TextEncoding::Utf16LE:
            return QStringLiteral("UTF-16 LE");
        case TextEncoding::Utf16BE:
            return QStringLiteral("UTF-16 BE");
        case TextEncoding::Windows1252:
            return QStringLiteral("Windows-1252");
    }
    return {};
}

bool DMMusicDB::StorablePath(const QString& path)
{
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

DMMusicDB::DMMusicDB(TMusicDBServices services) : TPlayerBase(TKind::MusicDB), services_(services)
{
}

DMMusicDB::~DMMusicDB()
{
    Clear(true);
    newTitles_.clear();
}

void DMMusicDB::Beep() const
{
    if (services_.pump) services_.pump->Beep();
}

void DMMusicDB::ProcessPending() const
{
    if (services_.pump) services_.pump->ProcessPending();
}

QDateTime DMMusicDB::Now() const
{
    return services_.clock ? services_.clock->Now() : QDateTime::currentDateTime();
}

TPlayerTitle* DMMusicDB::TitleAt(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    TPlayerTitle* title = titles_[size_t(index)].get();
    // A record without a valid marker reads as missing, though it keeps its slot in Count.
    return title->HasValidMarker() ? title : nullptr;
}

DMMusicDB::TitleVector::const_iterator DMMusicDB::LowerBound(QStringView path) const
{
    return std::lower_bound(titles_.begin(), titles_.end(), path,
                            [](const std::unique_ptr<TPlayerTitle>& t, QStringView p) {
                                return LessPathNoCase(t->FileName, p);
                            });
}

TPlayerTitle* DMMusicDB::FindTitle(QStringView path) const
{
    const auto it = LowerBound(path);
    // The lower bound is a match only when equal ignoring case: "B.mp3" among "a.mp3" and "c.mp3"
    // lands on "c.mp3" and gives null.
    if (it == titles_.end() || ComparePathsNoCase((*it)->FileName, path) != 0) return nullptr;
    return (*it)->HasValidMarker() ? it->get() : nullptr;
}

int DMMusicDB::IndexOfRecord(const TPlayerTitle* record) const
{
    if (!record) return -1;
    const auto it = LowerBound(record->FileName);
    // Paths are unique in titles_, so a held record sits exactly at its own path's lower bound;
    // one still in newTitles_ gives -1.
    if (it == titles_.end() || it->get() != record) return -1;
    return int(it - titles_.begin());
}

bool DMMusicDB::AddTitle(std::unique_ptr<TPlayerTitle>& record)
{
    if (!record) return false;
    if (!StorablePath(record->FileName)) {
        qCWarning(lcMusicDb).noquote()
            << "Zeilenumbruch im Dateinamen, nur als temporärer Titel spielbar:"
            << record->FileName.simplified();
        return false;
    }
    // FindTitle hides records without a valid marker, so such a path passes here and
    // CommitNewTitles refuses it against titles_.
    if (FindTitle(record->FileName)) return false;
    QString key = record->FileName.toCaseFolded();
    // Refuses a second new record whose path differs only in letter case.
    if (newKeys_.contains(key)) return false;
    newKeys_.insert(std::move(key));
    newTitles_.push_back(std::move(record));
    return true;
}

void DMMusicDB::SortNewTitles()
{
    // Stable, so equal paths keep the order the scan found them in.
    std::stable_sort(newTitles_.begin(), newTitles_.end(), LessPath);
}

TPlayerTitle* DMMusicDB::NewTitleAt(int index) const
{
    if (index < 0 || index >= NewTitleCount()) return nullptr;
    return newTitles_[size_t(index)].get();
}

std::vector<std::unique_ptr<TPlayerTitle>> DMMusicDB::DropNewTitlesFrom(int index)
{
    std::vector<std::unique_ptr<TPlayerTitle>> dropped;
    // From the end, so pop_back removes the entry just moved; the records come back last first,
    // and a negative index drops all.
    for (int i = NewTitleCount() - 1; i >= std::max(index, 0); --i) {
        newKeys_.remove(newTitles_[size_t(i)]->FileName.toCaseFolded());
        dropped.push_back(std::move(newTitles_[size_t(i)]));
        newTitles_.pop_back();
    }
    return dropped;
}

void DMMusicDB::CommitNewTitles(QStringList* refused)
{
    TitleVector incoming = std::move(newTitles_);
    newTitles_.clear();
    newKeys_.clear();
    // A file written by the full save is in order already, without repeated paths: then an empty
    // catalogue takes the list as it is, with one comparison per title.
    const auto notBefore = [](const auto& a, const auto& b) { return !LessPath(a, b); };
    if (std::adjacent_find(incoming.begin(), incoming.end(), notBefore) == incoming.end()) {
        if (titles_.empty()) {
            titles_ = std::move(incoming);
            return;
        }
    } else if (!std::is_sorted(incoming.begin(), incoming.end(), LessPath)) {
        std::stable_sort(incoming.begin(), incoming.end(), LessPath);
    }
    TitleVector merged;
    merged.reserve(titles_.size() + incoming.size());
    auto old = titles_.begin();
    // Example: titles_ a, c and incoming b, c, c give a, b, c, and both incoming c records are
    // refused.
    for (auto& record : incoming) {
        while (old != titles_.end() && LessPath(*old, record)) merged.push_back(std::move(*old++));
        // A path that reached Titles meanwhile is refused; the record is freed.
        const bool known = (old != titles_.end() && !LessPath(record, *old)) ||
                           (!merged.empty() && !LessPath(merged.back(), record));
        // merged.back() catches a record equal to one just taken, old or new; old catches the next
        // old title.
        if (known) {
            if (refused) refused->append(record->FileName);
            continue;
        }
        merged.push_back(std::move(record));
    }
    while (old != titles_.end()) merged.push_back(std::move(*old++));
    titles_ = std::move(merged);
}

void DMMusicDB::Clear(bool notify)
{
    // OnClear runs first, while playlists and titles still exist.
    if (notify && OnClear) OnClear();
    playlists_.clear();
    statisticsOwned_.reset();
    // Cleared with its owner so it never points at a freed playlist.
    StatisticsPlaylist = nullptr;
    titles_.clear();
}

TFolderMap DMMusicDB::FolderMap() const
{
    TFolderMap map;
    // Titles of one folder mostly follow each other in path order: the map is searched only
    // when the folder changes.
    TTitleList* list = nullptr;
    QStringView listFolder;
    for (const auto& title : titles_) {
        if (!title->HasValidMarker()) continue;
        const QString& path = title->FileName;
        // The path minus its file name part, so the folder keeps its closing separator.
        const QStringView folder = QStringView(path).left(path.size() - FileNamePart(path).size());
        // This check keeps letter case while the map ignores it: a folder spelt another way costs
        // one more lookup that lands on the same list. listFolder views the title's own path,
        // alive through the loop.
        if (!list || folder != listFolder) {
            list = &map[folder.toString()];
            listFolder = folder;
        }
        list->push_back(title.get());
    }
    return map;
}

bool DMMusicDB::AnyChanged() const
{
    return std::any_of(titles_.begin(), titles_.end(),
                       [](const auto& t) { return t->HasValidMarker() && t->Changed; });
}

TTitleList DMMusicDB::ChangedTitles() const
{
    TTitleList out;
    for (const auto& t : titles_) {
        if (t->HasValidMarker() && t->Changed) out.push_back(t.get());
    }
    return out;
}

TTitleList DMMusicDB::MarkedTitles() const
{
    TTitleList out;
    for (const auto& t : titles_) {
        if (t->HasValidMarker() && t->RemovalMark) out.push_back(t.get());
    }
    return out;
}

std::unique_ptr<TPlayerTitle> DMMusicDB::TakeAt(int index)
{
    std::unique_ptr<TPlayerTitle> record = std::move(titles_[size_t(index)]);
    titles_.erase(titles_.begin() + index);
    return record;
}

bool DMMusicDB::RemoveTitle(TPlayerTitle* record, bool notify)
{
    const int index = IndexOfRecord(record);
    if (index < 0) return false;
    // Consent is asked only with notify, AskOnDelete and a handler, and the handler is told
    // alsoFromPlaylists is true.
    if (notify && AskOnDelete && OnDeleteTitle) {
        bool allow = true;
        OnDeleteTitle(*record, true, allow);
        if (!allow) return false;
    }
    // The handler may have changed the list.
    const int now = IndexOfRecord(record);
    if (now < 0) return false;
    // The record taken out is freed here.
    TakeAt(now);
    return true;
}

std::vector<std::unique_ptr<TPlayerTitle>> DMMusicDB::RemoveTitles(TTitleList& titles,
                                                                   bool alsoFromPlaylists)
{
    std::vector<std::unique_ptr<TPlayerTitle>> removed;
    QSet<QString> names;
    // Backwards, so erasing entry i leaves the entries still to visit in place.
    for (int i = int(titles.size()) - 1; i >= 0; --i) {
        TPlayerTitle* record = titles[size_t(i)].Get();
        // A reference whose record is gone is taken out of the caller's list.
        if (!record) {
            titles.erase(titles.begin() + i);
            continue;
        }
        // Marked before the handler is asked, so the handler sees the title as marked.
        record->RemovalMark = true;
        bool allow = true;
        if (AskOnDelete && OnDeleteTitle) OnDeleteTitle(*record, alsoFromPlaylists, allow);
        const int index = IndexOfRecord(record);
        if (!allow || index < 0) {
            titles.erase(titles.begin() + i);
            continue;
        }
        names.insert(record->FileName.toCaseFolded());
        removed.push_back(TakeAt(index));
    }
    // The backward walk gathered the records last first; reversing puts them in list order.
    std::reverse(removed.begin(), removed.end());
    // The file sections go in one call, with progress, only when a title was taken.
    if (!names.isEmpty()) RemoveSectionsFromFile(names, true);
    return removed;
}
