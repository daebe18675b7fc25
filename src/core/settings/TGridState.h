#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The stored state of a grid (settings "DataView" and "WishlistView", key "State"): its columns
// in the order shown with width and visibility, the column it is sorted by, and the columns it
// is grouped by. Written as
//   cols=3:120,4:200,0:20:h;sort=4:asc;groups=3,5
// (column:width, ":h" for a hidden one; "sort=" empty when unsorted). Columns are the grid's
// own indexes; the grid applies what it finds and keeps its design for the rest.
//
// A state written before this format (the grid header's own bytes in base64, "|", the grouped
// columns) still reads: its bytes come back as legacyHeader for the grid to restore as it did.
struct TGridState {
    struct Column {
        int index = 0;
        int width = 0;  // 0: keep the grid's width
        bool hidden = false;
        bool operator==(const Column&) const = default;
    };

    std::vector<Column> columns;  // in the order shown
    int sortColumn = -1;          // -1: the rows keep the order they were shown in
    bool sortAscending = true;
    std::vector<int> groups;  // outermost first
    QByteArray legacyHeader;  // only from a state of the former format

    // The empty text stands for "nothing stored" (the grid keeps its design).
    QString ToText() const;
    // Columns outside 0 .. columnCount - 1, repeated ones and unreadable parts are left out.
    static TGridState FromText(const QString& text, int columnCount);

    bool operator==(const TGridState&) const = default;
};
