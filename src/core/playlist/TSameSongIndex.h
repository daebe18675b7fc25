#pragma once

#include "core/titles/TPlayerTitle.h"

#include <QCollator>

#include <map>
#include <unordered_set>

// The titles of a list, looked up by the same-song test in logarithmic time: artist and title
// by their collation keys of the lower-cased texts (equal exactly when the locale compares them
// equal), then the lengths. A batch of thousands checks each title against the list without
// comparing it with every row.
class TSameSongIndex {
public:
    TSameSongIndex();

    void Add(const TPlayerTitle* title);
    // True when the same-song test holds for the title and any title added.
    bool Contains(const TPlayerTitle* title) const;

private:
    struct Key {
        QCollatorSortKey interpret;
        QCollatorSortKey title;
    };
    struct KeyLess {
        bool operator()(const Key& a, const Key& b) const
        {
            const int first = a.interpret.compare(b.interpret);
            return first != 0 ? first < 0 : a.title.compare(b.title) < 0;
        }
    };
    Key KeyOf(const TPlayerTitle& title) const;

    QCollator collator_;
    std::multimap<Key, double, KeyLess> lengths_;
    std::unordered_set<const TPlayerTitle*> objects_;
};
