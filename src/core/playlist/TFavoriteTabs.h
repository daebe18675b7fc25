#pragma once

#include "TChangeBatch.h"

#include "core/musicdb/DMPlayList.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The row of favourite tabs above the current playlist: the default tab "Standard" first, then
// the favourite playlists by name. Window thread only.
class TFavoriteTabs {
public:
    struct Tab {
        TPlayListRef playlist;
        QString caption;
    };

    static const QString kDefaultCaption;  // "Standard"

    // Where a tab of the name goes among the captions (the default tab's first): its place in
    // the sorted names (user locale, letter case ignored), one further when it sorts before or
    // equal to the default tab's caption, which stays first whatever its rank.
    static int InsertPosition(const QStringList& captions, const QString& name);

    int Count() const { return int(tabs_.size()); }
    const Tab& At(int index) const { return tabs_[size_t(index)]; }
    QStringList Captions() const;
    int IndexOf(const DMPlayList* playlist) const;
    int Current() const { return current_; }
    DMPlayList* CurrentPlaylist() const;
    // The first tab is the default tab when it holds "~~LAST~~".
    bool IsDefaultTab(int index) const;

    // Takes away any tab captioned "Standard" and puts the playlist first under that caption;
    // answers the playlist that lost its tab, if any.
    DMPlayList* InsertDefault(DMPlayList& playlist);
    int InsertSorted(DMPlayList& playlist);
    // Removes the tab; the current tab stays the same one, or the right neighbour (else the left
    // one) when the removed tab was current.
    void RemoveAt(int index);
    void SetCurrent(int index);
    void SetCaption(int index, const QString& caption);
    // The strip as designed: one tab "Standard" without a playlist, until the default playlist
    // takes its place (so the first favourites sort beside it).
    void Reset();

    // Tabs added, removed, renamed or another made current: the tab strip follows.
    std::function<void()> OnChanged;

    // Holds OnChanged back while it lives and sends it once at its end when anything changed
    // (the start adds every favourite; the strip is laid out once).
    using TBatch = TChangeBatch<TFavoriteTabs>;

private:
    void Changed();

    std::vector<Tab> tabs_;
    int current_ = -1;
    TBatch::THold hold_;
    friend TBatch;
};
