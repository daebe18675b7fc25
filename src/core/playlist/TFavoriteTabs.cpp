/*
 * Keeps the favourite tab strip as a vector of tabs plus the index of the current one, where -1
 * means none. InsertDefault and Reset put the default caption first, and InsertSorted places other
 * playlists by InsertPosition, which ranks names with the system locale's collator. Every mutator
 * shifts current_ to match the moved indexes and then goes through Changed, which calls OnChanged
 * unless a live TBatch holds it back. SetCurrent, SetCaption and RemoveAt return without a notice
 * when there is nothing to change.
 */
#include "TFavoriteTabs.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

const QString TFavoriteTabs::kDefaultCaption = QStringLiteral("Standard");

int TFavoriteTabs::InsertPosition(const QStringList& captions, const QString& name)
{
    // One case-insensitive collator in the system locale drives both the sort and the search, so
    // their ranks agree.
    QCollator collator{QLocale::system()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList sorted = captions;
    sorted.append(name);
    std::stable_sort(sorted.begin(), sorted.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    // The first of equal names, as a sorted list's search finds it.
    int position = int(std::lower_bound(sorted.begin(), sorted.end(), name,
                                        [&collator](const QString& a, const QString& b) {
                                            return collator.compare(a, b) < 0;
                                        }) -
                       sorted.begin());
    // Example with captions [Standard, Rock]: "Jazz" sorts to 0 among Jazz, Rock, Standard and,
    // sorting before Standard, is bumped to 1, after the default tab. "Tango" sorts to 2 among
    // Rock, Standard, Tango; Standard's own rank already pushed it past the default tab, so no
    // bump is needed.
    if (!captions.isEmpty() && collator.compare(name, captions.first()) <= 0) ++position;
    // The cap keeps the answer a valid insert position, at most one past the last tab.
    return std::min(position, int(captions.size()));
}

QStringList TFavoriteTabs::Captions() const
{
    QStringList out;
    for (const Tab& tab : tabs_) out.append(tab.caption);
    return out;
}

int TFavoriteTabs::IndexOf(const DMPlayList* playlist) const
{
    // The first matching tab wins; a null playlist matches none and gives -1.
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (playlist && tabs_[i].playlist.Address() == playlist) return int(i);
    }
    return -1;
}

DMPlayList* TFavoriteTabs::CurrentPlaylist() const
{
    // A current_ of -1 or beyond the strip yields nullptr instead of indexing.
    return current_ >= 0 && current_ < Count() ? tabs_[size_t(current_)].playlist.Get() : nullptr;
}

bool TFavoriteTabs::IsDefaultTab(int index) const
{
    // Only index 0 can be the default tab, and only while its playlist is present and named
    // "~~LAST~~" in any letter case.
    if (index != 0 || tabs_.empty()) return false;
    const DMPlayList* playlist = tabs_.front().playlist.Get();
    return playlist && playlist->Name().compare(u"~~LAST~~", Qt::CaseInsensitive) == 0;
}

DMPlayList* TFavoriteTabs::InsertDefault(DMPlayList& playlist)
{
    DMPlayList* displaced = nullptr;
    // Walks backwards so that erasing does not shift indexes still to visit; every tab captioned
    // exactly "Standard" goes, and current_ moves down one for each removed tab before it.
    for (int i = Count() - 1; i >= 0; --i) {
        if (tabs_[size_t(i)].caption != kDefaultCaption) continue;
        // Because the walk runs from the back, the playlist kept is the one held by the frontmost
        // removed tab.
        if (DMPlayList* held = tabs_[size_t(i)].playlist.Get()) displaced = held;
        tabs_.erase(tabs_.begin() + i);
        if (current_ > i) --current_;
    }
    tabs_.insert(tabs_.begin(), Tab{&playlist, kDefaultCaption});
    // The new front tab pushes every index up by one, so current_ follows it; -1 stays none.
    if (current_ >= 0) ++current_;
    Changed();
    // Re-inserting the playlist that already held the default tab reports no loss.
    return displaced == &playlist ? nullptr : displaced;
}

int TFavoriteTabs::InsertSorted(DMPlayList& playlist)
{
    const int position = InsertPosition(Captions(), playlist.Name());
    tabs_.insert(tabs_.begin() + position, Tab{&playlist, playlist.Name()});
    // A current tab at or after the insert point shifts right, so it keeps pointing at the same
    // tab.
    if (current_ >= position) ++current_;
    Changed();
    return position;
}

void TFavoriteTabs::RemoveAt(int index)
{
    if (index < 0 || index >= Count()) return;
    tabs_.erase(tabs_.begin() + index);
    // Example with three tabs: removing current tab 1 leaves current_ at 1, now the right
    // neighbour. Removing current tab 2 makes current_ equal Count, so it drops to 1, the left
    // one. Removing the only tab gives -1.
    if (current_ > index || current_ >= Count()) --current_;
    Changed();
}

void TFavoriteTabs::SetCurrent(int index)
{
    // -1 is accepted and means no current tab; setting the same index again sends no notice.
    if (index < -1 || index >= Count() || index == current_) return;
    current_ = index;
    Changed();
}

void TFavoriteTabs::SetCaption(int index, const QString& caption)
{
    if (index < 0 || index >= Count() || tabs_[size_t(index)].caption == caption) return;
    tabs_[size_t(index)].caption = caption;
    Changed();
}

void TFavoriteTabs::Reset()
{
    // A placeholder tab with an empty playlist reference, made current.
    tabs_.assign(1, Tab{{}, kDefaultCaption});
    current_ = 0;
    Changed();
}

void TFavoriteTabs::Changed()
{
    // hold_.Pass() decides whether the notice goes out now; while a batch holds it, the notice
    // waits for the batch's end.
    if (hold_.Pass() && OnChanged) OnChanged();
}
