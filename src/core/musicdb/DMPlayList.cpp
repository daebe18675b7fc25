/*
 * Keeps a playlist's entries in memory and mirrors the asked-for changes into the playlist file
 * through TPlaylistFile, at the path the owning database gives. With no database or an empty path
 * every file step is skipped and only memory changes.
 */
#include "DMPlayList.h"

#include "TPlaylistFile.h"

#include "DMMusicDB.h"

QString DMPlayList::PlaylistPath() const
{
    return Database ? Database->PlaylistPath : QString();
}

void DMPlayList::SetName(const QString& name)
{
    // A first name (name_ still empty) touches no file.
    if (!name_.isEmpty() && Database) {
        // The database's list finds playlists by the name they carry, so only the file changes.
        // A header that is not found leaves the file as it is; only memory changes.
        if (!PlaylistPath().isEmpty()) TPlaylistFile(PlaylistPath()).RenameSection(name_, name);
    }
    name_ = name;
}

TPlayerTitle* DMPlayList::TitleAt(int index) const
{
    if (index < 0 || index >= TitleCount()) return nullptr;
    return Entries[size_t(index)].title.Get();
}

void DMPlayList::AddTitle(TPlayerTitle* title, bool writeThrough)
{
    if (!title || !title->HasValidMarker()) return;
    // The count is taken after the push, so an entry appended to a list of two is written with
    // number 3.
    Entries.push_back({title->FileName, title});
    if (writeThrough && !PlaylistPath().isEmpty()) {
        TPlaylistFile(PlaylistPath()).WriteTitle(name_, TitleCount(), title->FileName);
    }
}

void DMPlayList::RemoveTitle(const TPlayerTitle* title, bool save)
{
    for (auto it = Entries.begin(); it != Entries.end(); ++it) {
        // Matched by address, so a record no longer valid can still be removed; only the first
        // matching entry goes.
        if (it->title.Address() == title) {
            Entries.erase(it);
            if (save) Save(false);
            return;
        }
    }
}

void DMPlayList::RemoveTitles(const std::vector<TTitleRef>& titles, bool save)
{
    // Each removal skips the save, so the section is rewritten once at the end.
    for (const TTitleRef& title : titles)
        RemoveTitle(static_cast<const TPlayerTitle*>(title.Address()), false);
    if (save) Save(false);
}

void DMPlayList::AssignTitles(const std::vector<TTitleRef>& titles)
{
    Entries.clear();
    for (const TTitleRef& title : titles) {
        if (TPlayerTitle* record = title.Get()) Entries.push_back({record->FileName, record});
    }
    Save(false);
}

bool DMPlayList::Save(bool favoriteOnly)
{
    if (PlaylistPath().isEmpty()) return false;
    const TPlaylistFile file(PlaylistPath());
    return favoriteOnly ? file.WriteFavorite(*this) : file.Rewrite(*this);
}

bool DMPlayList::RemoveEntryByPath(QStringView path)
{
    for (auto it = Entries.begin(); it != Entries.end(); ++it) {
        // Only memory changes; the caller saves.
        if (QStringView(it->path).compare(path, Qt::CaseInsensitive) == 0) {
            Entries.erase(it);
            return true;
        }
    }
    return false;
}
