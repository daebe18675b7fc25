#pragma once

#include <QIcon>
#include <QStyle>

// The standard pictures of tree nodes, made once per kind and shared by every node that shows
// them. A style makes a new icon on every request and reads and decodes its picture files for
// it, so a tree of thousands of folders asked thousands of times and kept thousands of copies of
// the same pixmaps. Window thread only.
class TTreeIcons {
public:
    // The application style's standard icon of that kind (a new style is asked again); copies
    // share one icon and its pixmaps.
    static QIcon Of(QStyle::StandardPixmap kind);
};
