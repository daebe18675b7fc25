/*
 * Records each started title as an item holding its start time and a copy of its four display
 * texts, appended in start order; every change of the list calls OnChanged. CellText refreshes
 * that copy from the live title whenever the title is still valid, so an item whose record went
 * invalid keeps showing its last texts.
 */
#include "THistory.h"

#include "TDeckPair.h"
#include "core/titles/RatingTexts.h"

#include <algorithm>

namespace {

void TakeTexts(THistory::Item& item, TPlayerTitle& title)
{
    // The slots follow the Column order after Time, so CellText indexes them by column minus one.
    item.texts[0] = title.GetInterpret();
    item.texts[1] = title.GetTitle();
    item.texts[2] = title.GetGenre();
    item.texts[3] = NoteListText(title);
}

}  // namespace

void THistory::Changed()
{
    if (OnChanged) OnChanged();
}

void THistory::AddToHistory(TPlayerTitle* title, const QString& time)
{
    // Null, invalid or Temporary titles are ignored silently, with no notice.
    if (!title || !title->HasValidMarker() || title->Temporary) return;
    Item item{time, title, {}};
    TakeTexts(item, *title);
    items_.push_back(std::move(item));
    Changed();
}

void THistory::RemoveFromHistory(const TPlayerTitle* title)
{
    // Compares addresses only, so every item of the title goes, even when its record is no longer
    // valid.
    const auto removed =
        std::erase_if(items_, [title](const Item& item) { return item.title.Address() == title; });
    if (removed) Changed();
}

void THistory::RemoveFilesFromHistory(const QStringList& paths)
{
    // Items whose record is already gone cannot be drawn either.
    const auto removed = std::erase_if(items_, [&paths](const Item& item) {
        const TPlayerTitle* t = item.title.Get();
        return !t || paths.contains(t->FileName, Qt::CaseInsensitive);
    });
    if (removed) Changed();
}

void THistory::Clear()
{
    items_.clear();
    // Notifies even when the list was already empty.
    Changed();
}

TPlayerTitle* THistory::TitleAt(int row) const
{
    if (row < 0 || row >= Count()) return nullptr;
    return items_[size_t(row)].title.Get();
}

QString THistory::CellText(int row, Column column)
{
    if (row < 0 || row >= Count()) return {};
    Item& item = items_[size_t(row)];
    if (column == Time) return item.time;
    if (TPlayerTitle* title = item.title.Get()) TakeTexts(item, *title);
    // Interpret (1) reads texts[0], and so on through Note (4) reading texts[3].
    return item.texts[int(column) - 1];
}

bool THistory::Play(int row, bool start, TDeckPair& decks)
{
    return decks.PlayFromList(TitleAt(row), start);
}
