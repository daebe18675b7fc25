#include "THistory.h"

#include <algorithm>

void THistory::Changed()
{
    if (OnChanged) OnChanged();
}

void THistory::AddToHistory(TPlayerTitle* title, const QString& time)
{
    if (!title || !title->HasValidMarker() || title->Temporary) return;
    items_.push_back({time, title});
    Changed();
}

void THistory::RemoveFromHistory(const TPlayerTitle* title)
{
    const auto removed =
        std::erase_if(items_, [title](const Item& item) { return item.title.Address() == title; });
    if (removed) Changed();
}

void THistory::RemoveFilesFromHistory(const QStringList& paths)
{
    const auto removed = std::erase_if(items_, [&paths](const Item& item) {
        const TPlayerTitle* t = item.title.Get();
        return t && paths.contains(t->FileName, Qt::CaseInsensitive);
    });
    if (removed) Changed();
}

void THistory::Clear()
{
    items_.clear();
    Changed();
}
