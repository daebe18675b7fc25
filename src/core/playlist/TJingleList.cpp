/*
 * Keeps the jingle cards in a vector that mirrors the "~~JINGLE~~" playlist. LoadJingles fills it
 * from the database, while MoveCard, the deletions and RemoveFiles write the valid titles back
 * through StoreJingles before calling OnChanged. Each card copies interpret, title and length when
 * it is added, so its texts do not follow later tag edits. Both deletions ask the operator first
 * and change nothing unless the answer is yes.
 */
#include "TJingleList.h"

#include "core/base/OperatorQuestions.h"
#include "core/musicdb/DMMusicDB.h"

#include <algorithm>

void TJingleList::Changed()
{
    if (OnChanged) OnChanged();
}

void TJingleList::LoadJingles()
{
    // Starts from no cards, so loading twice does not double them; the notice at the end goes out
    // even when the playlist is empty.
    cards_.clear();
    TTitleList titles;
    for (const DMPlayList::Entry& entry : db_.JinglePlaylist()->Entries)
        titles.push_back(entry.title);
    AddJingles(titles, false);
    Changed();
}

void TJingleList::AddJingles(const TTitleList& titles, bool save)
{
    bool added = false;
    for (const TTitleRef& ref : titles) {
        TPlayerTitle* t = ref.Get();
        if (!t) continue;
        // Interpret, title and length are copied now, and the card keeps these values.
        cards_.push_back({t->Interpret, t->Title, t->Length, t});
        added = true;
    }
    if (save) StoreJingles();
    if (added) Changed();
}

void TJingleList::StoreJingles()
{
    TTitleList titles;
    for (const Card& card : cards_) {
        if (card.record) titles.push_back(card.record);
    }
    // Invalid records were left out above, so only valid titles are handed over, by pointer.
    db_.SetJingleTitles(&titles);
}

TPlayerTitle* TJingleList::TitleAt(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return cards_[size_t(index)].record.Get();
}

QString TJingleList::LengthText(const Card& card)
{
    if (!card.length) return {};
    // Truncates to whole seconds: 185.7 gives 185, shown as "3:05".
    const int whole = int(*card.length);
    return QString::asprintf("%d:%02d", whole / 60, whole % 60);
}

int TJingleList::MoveCard(int from, int onto)
{
    // onto may lie beyond the last card; that case moves the card to the end.
    if (from < 0 || from >= Count() || onto < 0 || from == onto) return -1;
    Card card = cards_[size_t(from)];
    cards_.erase(cards_.begin() + from);
    // Removing the dragged card moved the cards after it one place up.
    int at = onto > from ? onto - 1 : onto;
    // Example with five cards: from 1 onto 4 leaves four cards and inserts at 3, before the hit
    // card. Onto 9 gives 8, capped at 4, which is the end. From 3 onto 1 inserts at 1.
    at = std::min(at, Count());
    cards_.insert(cards_.begin() + at, std::move(card));
    StoreJingles();
    Changed();
    return at;
}

bool TJingleList::DeleteCards(std::vector<int> indexes)
{
    // Out-of-range indexes are dropped first, so the question is asked only when something can be
    // deleted.
    std::erase_if(indexes, [this](int i) { return i < 0 || i >= Count(); });
    if (indexes.empty()) return false;
    if (questions_.Question(QStringLiteral(" Frage "),
                            QStringLiteral("Selektierte Titel aus dem Jingleplayer entfernen?"),
                            0) != kAnswerYes)
        return false;
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // Sorting and unique above give a strictly rising list; erasing from the highest index down
    // keeps lower indexes pointing at their cards, and no card is erased twice.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) cards_.erase(cards_.begin() + *it);
    StoreJingles();
    Changed();
    return true;
}

bool TJingleList::DeleteAll()
{
    // An empty list answers false without asking.
    if (cards_.empty()) return false;
    if (questions_.Question(QStringLiteral(" Frage "),
                            QStringLiteral("Alle Titel aus dem Jingleplayer entfernen?"),
                            0) != kAnswerYes)
        return false;
    cards_.clear();
    StoreJingles();
    Changed();
    return true;
}

void TJingleList::RemoveFiles(const QStringList& paths)
{
    const auto removed = std::erase_if(cards_, [&paths](const Card& card) {
        const TPlayerTitle* t = card.record.Get();
        return !t || paths.contains(t->FileName, Qt::CaseInsensitive);
    });
    // When nothing was removed there is no store and no notice.
    if (!removed) return;
    StoreJingles();
    Changed();
}

void TJingleList::Forget()
{
    // Unlike the other removals, this one does not call StoreJingles.
    cards_.clear();
    Changed();
}
