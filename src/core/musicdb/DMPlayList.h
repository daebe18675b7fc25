#pragma once

#include "core/titles/TPlayerTitle.h"

#include <QString>

#include <utility>
#include <vector>

class DMMusicDB;

// One saved playlist: a name (its path in the playlist tree, parts joined by "\"), entries that
// point to title records of the database without owning them, and the favourite-tab flag. Every
// change that asks for it is written to the playlist file at once.
class DMPlayList final : public TPlayerBase {
public:
    struct Entry {
        QString path;  // the title's FileName when it was added
        TTitleRef title;
    };

    explicit DMPlayList(DMMusicDB* database) : TPlayerBase(TKind::PlayList), Database(database) {}

    const QString& Name() const { return name_; }
    // Renames in the database's list and the section header of the file (when there was a name).
    void SetName(const QString& name);

    int TitleCount() const { return int(Entries.size()); }
    // The record at the index, or null when outside the list or no longer valid.
    TPlayerTitle* TitleAt(int index) const;

    // Appends; with writeThrough the entry goes into the file at once as "Title_<count>".
    void AddTitle(TPlayerTitle* title, bool writeThrough);
    // Removes the first entry of the title; with save the section is rewritten.
    void RemoveTitle(const TPlayerTitle* title, bool save);
    void RemoveTitles(const std::vector<TTitleRef>& titles, bool save);
    // Replaces the entries by the valid titles of the list and rewrites the section.
    void AssignTitles(const std::vector<TTitleRef>& titles);
    // favoriteOnly: writes the "Favorite" line alone; otherwise rewrites the section.
    bool Save(bool favoriteOnly);

    // Removes the first entry whose text is the path (letter case ignored); false when none.
    bool RemoveEntryByPath(QStringView path);

    DMMusicDB* Database;
    std::vector<Entry> Entries;
    bool Favorite = false;

private:
    QString PlaylistPath() const;

    QString name_;
};

using TPlayListRef = TWeakRef<DMPlayList>;
