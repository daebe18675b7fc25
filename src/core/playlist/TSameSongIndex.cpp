/*
 * Indexes titles by object and by collation keys of lower-cased artist and title, each key mapped
 * to lengths, so Contains finds the same object or a same-named title whose length differs by less
 * than 5.
 */
#include "TSameSongIndex.h"

#include <cmath>

// The default collator is the one QString::localeAwareCompare uses.
TSameSongIndex::TSameSongIndex() = default;

TSameSongIndex::Key TSameSongIndex::KeyOf(const TPlayerTitle& title) const
{
    return {collator_.sortKey(title.GetInterpret().toLower()),
            collator_.sortKey(title.GetTitle().toLower())};
}

void TSameSongIndex::Add(const TPlayerTitle* title)
{
    if (!title) return;
    objects_.insert(title);
    // The multimap keeps every length for the same key.
    lengths_.emplace(KeyOf(*title), double(title->Length));
}

bool TSameSongIndex::Contains(const TPlayerTitle* title) const
{
    if (!title) return false;
    if (objects_.count(title)) return true;
    const auto [first, last] = lengths_.equal_range(KeyOf(*title));
    for (auto it = first; it != last; ++it) {
        if (std::fabs(it->second - double(title->Length)) < 5.0) return true;
    }
    return false;
}
