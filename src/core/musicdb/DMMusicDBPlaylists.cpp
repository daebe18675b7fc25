// The playlist store: the playlists the database owns and the playlist file behind them.
#include "DMMusicDB.h"

#include "TPlaylistFile.h"
#include "core/base/IniDocument.h"
#include "core/base/ProgressRunner.h"
#include "core/base/SettingsStore.h"
#include "core/base/TTextFile.h"

#include <QHash>

namespace {

// Section name of the default playlist. Load always marks it as a favourite, whatever its Favorite
// key says.
const QString kLastName = QStringLiteral("~~LAST~~");
const QString kJingleName = QStringLiteral("~~JINGLE~~");

}  // namespace

// The playlist is created for this database but is neither owned by it nor written to the playlist
// file until AddPlaylist or KeepPlaylist takes it.
std::unique_ptr<DMPlayList> DMMusicDB::NewPlaylist(const QString& name)
{
    auto playlist = std::make_unique<DMPlayList>(this);
    playlist->SetName(name);
    return playlist;
}

DMPlayList* DMMusicDB::PlaylistAt(int index) const
{
    // An index outside 0..PlaylistCount()-1 yields null instead of an out-of-range access.
    if (index < 0 || index >= PlaylistCount()) return nullptr;
    return playlists_[size_t(index)].get();
}

DMPlayList* DMMusicDB::FindPlaylist(QStringView name) const
{
    // Returns the first owned playlist whose name matches ignoring case. The statistics playlist
    // held outside playlists_ is never found here.
    for (const auto& playlist : playlists_) {
        if (QStringView(playlist->Name()).compare(name, Qt::CaseInsensitive) == 0)
            return playlist.get();
    }
    return nullptr;
}

int DMMusicDB::PlaylistIndex(const DMPlayList* playlist) const
{
    for (size_t i = 0; i < playlists_.size(); ++i) {
        // The match is by pointer identity; -1 means this database does not hold the playlist in
        // playlists_.
        if (playlists_[i].get() == playlist) return int(i);
    }
    return -1;
}

DMPlayList* DMMusicDB::CreateLastPlaylist()
{
    // Appended without looking for an existing one, so each call adds another playlist of this
    // name. It exists in memory only until it is saved elsewhere.
    playlists_.push_back(NewPlaylist(kLastName));
    // The default playlist is the tab "Standard": always a favourite.
    playlists_.back()->Favorite = true;
    return playlists_.back().get();
}

DMPlayList* DMMusicDB::JinglePlaylist()
{
    // Returns the existing jingle playlist, or creates one in memory only; nothing is written to
    // the playlist file here.
    if (DMPlayList* existing = FindPlaylist(kJingleName)) return existing;
    playlists_.push_back(NewPlaylist(kJingleName));
    return playlists_.back().get();
}

bool DMMusicDB::SetJingleTitles(const TTitleList* titles)
{
    // A null list is refused; otherwise the jingle playlist is created if needed before the titles
    // are assigned.
    if (!titles) return false;
    JinglePlaylist()->AssignTitles(*titles);
    return true;
}

// Reads the playlist file and merges sections whose names differ only in letter case. It turns
// entries into titles of the catalogue and drops playlists left with no known title. Those are
// erased from the file in one save, when allowed.
void DMMusicDB::LoadPlaylists(TPlaylistLoadReport* report, bool writeBack)
{
    TPlaylistLoadReport local;
    TPlaylistLoadReport& r = report ? *report : local;
    IniDocument doc;
    const FileReadStatus status = doc.Read(PlaylistPath);
    // A missing file still lets the rest run against an empty document; only a failed read stops
    // here.
    r.fileFound = status != FileReadStatus::Missing;
    r.readFailed = status == FileReadStatus::Failed;
    r.encoding = doc.Encoding();
    if (r.readFailed) return;
    // Without the titles of the database every entry would look unknown: the playlist file is
    // left exactly as it is for this run.
    const bool databaseUnreadable = FileGuard::IsUnreadable(DatabasePath);
    if (databaseUnreadable && r.fileFound && writeBack) {
        FileGuard::HoldUnchanged(
            PlaylistPath,
            QStringLiteral("die Musikdatenbank dazu kann nicht gelesen werden, ohne sie wären "
                           "alle Playlisten leer"));
    }
    QStringList emptied;
    int keysSinceYield = 0;
    // Section names ignore letter case: sections whose names differ only in it are one playlist
    // with the entries of all of them, in file order, under the first one's name.
    const QStringList names = doc.Sections();
    // Maps each folded name to its group index. For example, "Rock", "Pop", "ROCK" give the groups
    // {0,2} and {1}, and "ROCK" is reported as a duplicate of "Rock".
    QHash<QString, int> firstOf;  // folded name -> first position
    std::vector<std::vector<int>> groups;
    for (int i = 0; i < int(names.size()); ++i) {
        const QString folded = names[i].toCaseFolded();
        const auto it = firstOf.constFind(folded);
        if (it == firstOf.constEnd()) {
            firstOf.insert(folded, int(groups.size()));
            groups.push_back({i});
        } else {
            groups[size_t(*it)].push_back(i);
            r.duplicates.append(names[i] + QStringLiteral(" (wie \"") +
                                names[groups[size_t(*it)].front()] +
                                QStringLiteral("\", die Einträge werden zusammengelegt)"));
        }
    }
    // Counts every section in the file, including those merged into an earlier group.
    r.sections = int(names.size());
    for (const std::vector<int>& group : groups) {
        const QString& section = names[group.front()];
        std::vector<std::pair<QString, QString>> entries;
        for (int position : group) {
            for (auto& entry : doc.EntriesAt(position)) entries.push_back(std::move(entry));
        }
        // A group with no entries at all is reported and skipped. It is not added to emptied, so
        // it is never erased from the file.
        if (entries.empty()) {
            r.skipped.append(section + QStringLiteral(": keine Einträge"));
            continue;
        }
        std::unique_ptr<DMPlayList> playlist = NewPlaylist(section);
        // The Favorite key is read under the group's first name, with "0" as the default when it
        // is missing.
        playlist->Favorite =
            ParseStoredBool(doc.ReadString(section, u"Favorite", QStringLiteral("0")))
                .value_or(false) ||
            section.compare(kLastName, Qt::CaseInsensitive) == 0;
        for (const auto& [key, value] : entries) {
            // Each value is looked up as a title path. The Favorite key's value is not counted as
            // an unknown title when it matches none.
            if (TPlayerTitle* title = FindTitle(value)) {
                playlist->AddTitle(title, false);
                ++r.entries;
            } else if (key.compare(u"Favorite", Qt::CaseInsensitive) != 0) {
                ++r.unknownTitles;
                r.unknownEntries.append(section + QStringLiteral(": ") + value);
            }
            // Pending work is processed every 50 entries, counted across all playlists.
            if (++keysSinceYield >= 50) {
                keysSinceYield = 0;
                ProcessPending();
            }
        }
        // Entries were present but none matched a title: the playlist is not kept, and its name
        // becomes a candidate for erasing.
        if (playlist->TitleCount() == 0) {
            emptied.append(section);
            continue;
        }
        playlists_.push_back(std::move(playlist));
    }
    // Against an empty catalogue (no database file yet, or one being imported anew) every
    // playlist looks empty: none is erased then, they wait for their titles.
    if (Count() == 0) {
        // Reports how many playlists were held back instead of being listed as erased.
        r.keptForEmptyDatabase = int(emptied.size());
        return;
    }
    // erased lists the names even when writeBack or an unreadable database prevents the file from
    // being changed below.
    r.erased = emptied;
    if (!writeBack || emptied.isEmpty() || databaseUnreadable) return;
    // One write for all playlists whose titles left the database.
    for (const QString& section : emptied) {
        // Repeated until EraseSection returns false, so every section it matches for the name
        // goes, not only the first.
        while (doc.EraseSection(section)) {
        }
    }
    doc.Save(PlaylistPath);
}

std::unique_ptr<DMPlayList> DMMusicDB::AddPlaylist(std::unique_ptr<DMPlayList> playlist)
{
    // A null or empty playlist is handed straight back, unwritten and unowned. Otherwise its
    // section is appended to the file, it is taken over, and null is returned to signal that.
    if (!playlist || playlist->TitleCount() == 0) return playlist;
    TPlaylistFile(PlaylistPath).AppendSection(*playlist);
    playlist->Database = this;
    playlists_.push_back(std::move(playlist));
    return nullptr;
}

// Keeps the playlist in memory even when it is empty, but only a non-empty one is written to the
// file. The pointer returned stays valid as long as the database owns the playlist.
DMPlayList* DMMusicDB::KeepPlaylist(std::unique_ptr<DMPlayList> playlist)
{
    if (!playlist) return nullptr;
    DMPlayList* raw = playlist.get();
    if (auto empty = AddPlaylist(std::move(playlist))) {
        empty->Database = this;
        playlists_.push_back(std::move(empty));
    }
    return raw;
}

std::unique_ptr<DMPlayList> DMMusicDB::ErasePlaylist(DMPlayList* playlist)
{
    if (!playlist) return nullptr;
    // The section is erased from the file by name even when the playlist is not owned here.
    TPlaylistFile(PlaylistPath).EraseSection(playlist->Name());
    std::unique_ptr<DMPlayList> taken;
    const int index = PlaylistIndex(playlist);
    if (index >= 0) {
        taken = std::move(playlists_[size_t(index)]);
        playlists_.erase(playlists_.begin() + index);
    }
    // The statistics playlist is not in playlists_, so its ownership comes from statisticsOwned_.
    // Null is returned when neither place held it.
    if (playlist == StatisticsPlaylist) {
        StatisticsPlaylist = nullptr;
        if (!taken) taken = std::move(statisticsOwned_);
    }
    return taken;
}

void DMMusicDB::PurgeFilesFromPlaylists(const QStringList& paths)
{
    QSet<QString> folded;
    // Paths are case-folded before they are handed to the playlist file.
    for (const QString& path : paths) folded.insert(path.toCaseFolded());
    const auto removed = [this](const QString& path) {
        // Removes entries with this path from every playlist in memory.
        for (const auto& playlist : playlists_) playlist->RemoveEntryByPath(path);
    };
    const auto emptyAfter = [this] {
        QStringList names;
        // Collects the names of playlists with no entries left, from the last playlist to the
        // first.
        for (auto it = playlists_.rbegin(); it != playlists_.rend(); ++it) {
            if ((*it)->Entries.empty()) names.append((*it)->Name());
        }
        return names;
    };
    TPlaylistFile(PlaylistPath).Purge(folded, removed, emptyAfter);
}

void DMMusicDB::RemoveFromPlaylists(TPlayerTitle* title)
{
    // Walks backwards, so erasing the current index never skips the playlist after it.
    for (int i = PlaylistCount() - 1; i >= 0; --i) {
        DMPlayList* playlist = playlists_[size_t(i)].get();
        const int before = playlist->TitleCount();
        playlist->RemoveTitle(title, true);
        // Only a playlist this removal emptied is dropped; an empty new one stays.
        if (before == 0 || playlist->TitleCount() != 0) continue;
        bool allow = true;
        // The handler may veto the drop by clearing allow. An allowed drop only leaves memory;
        // nothing here touches the playlist file.
        if (OnDeletePlaylist) OnDeletePlaylist(*playlist, allow);
        if (!allow) continue;
        const int index = PlaylistIndex(playlist);
        if (index >= 0) playlists_.erase(playlists_.begin() + index);
    }
}
