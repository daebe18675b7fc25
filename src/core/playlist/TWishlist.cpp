/*
 * Keeps this run's wishlist as a vector of Wish entries and changes it on the operator's commands.
 * Every change that alters the list ends in Changed, which calls OnChanged when it is set.
 * AddSelection asks first and then hands over to AddToWishlist, which leaves out titles already
 * wished by comparing case-folded file names. Play loads a wish's title on a deck and then removes
 * the wish, unless the mode keeps it. CellText and CellLook give each row's text and colours,
 * taken from the values stored when the wish was added.
 */
#include "TWishlist.h"

#include "core/base/Clock.h"
#include "core/base/OperatorQuestions.h"
#include "core/settings/TIniImage.h"
#include "core/titles/PlayerTitleInfo.h"

#include <QSet>

#include <algorithm>

void TWishlist::Changed()
{
    if (OnChanged) OnChanged();
}

void TWishlist::AddToWishlist(const TTitleList& titles)
{
    // The case-folded file names of the current wishes, so a title whose file name differs only in
    // letter case counts as already wished.
    QSet<QString> wished;
    for (const Wish& wish : wishes_) {
        if (const TPlayerTitle* t = wish.record.Get()) wished.insert(t->FileName.toCaseFolded());
    }
    TTitleList kept;
    kept.reserve(titles.size());
    bool dropped = false;
    for (const TTitleRef& ref : titles) {
        const TPlayerTitle* t = ref.Get();
        if (t && wished.contains(t->FileName.toCaseFolded())) {
            dropped = true;
            continue;
        }
        kept.push_back(ref);
    }
    if (dropped) {
        // A reference into the system image, so the "do not ask again" box writes straight back
        // into the switch: ask becomes false once the operator ticks it.
        bool& ask = io_.system.Confirmation(ConfirmSwitch::TitleExistsWishlist);
        MessageRequest request;
        request.caption = QStringLiteral("Info");
        request.text = QStringLiteral(
            "Einige Titel sind bereits in der Wunschliste.\r\nDiese werden nicht nochmal "
            "eingefügt!");
        request.askFlag = ask;
        request.showCheck = true;
        request.showButton2 = false;
        request.button1Text = QStringLiteral("Ok");
        request.picture = 0;
        io_.questions.Ask(request);
        ask = !io_.questions.DoNotAskAgain();
    }
    // Every wish added in one call gets the same time stamp, for example "14:05:09".
    const QString time = io_.clock.Now().time().toString(QStringLiteral("HH:mm:ss"));
    bool added = false;
    for (const TTitleRef& ref : kept) {
        TPlayerTitle* t = ref.Get();
        if (!t) continue;
        Wish wish;
        wish.time = time;
        wish.interpret = t->Interpret;
        wish.title = t->Title;
        wish.playCount = t->PlayCount > 0 ? t->PlayCount : 0;
        // A title with a PlayCount of 0 or less, or with a zero LastPlay, stores kNeverPlayed, so
        // it sorts before every date.
        wish.lastPlay = t->PlayCount > 0 && int64_t(t->LastPlay) != 0 ? t->LastPlay : kNeverPlayed;
        wish.record = t;
        wishes_.push_back(std::move(wish));
        added = true;
    }
    if (added) Changed();
}

bool TWishlist::AddSelection(const TTitleList& titles, bool askWhenEmpty)
{
    // False here also means the wishlist panel does not come forward.
    if (titles.empty() && !askWhenEmpty) return false;
    bool& ask = io_.system.Confirmation(ConfirmSwitch::AddToWishlist);
    if (io_.questions.Confirm(QStringLiteral(" Info "),
                              QStringLiteral("Die Ausgewählten Titel werden zur Wunschliste "
                                             "hinzugefügt"),
                              ask, 1) != kAnswerYes)
        return false;
    AddToWishlist(titles);
    return true;
}

TPlayerTitle* TWishlist::WishAt(int row) const
{
    if (row < 0 || row >= Count()) return nullptr;
    return wishes_[size_t(row)].record.Get();
}

void TWishlist::RemoveWish(const TPlayerTitle* title)
{
    const auto it = std::find_if(wishes_.begin(), wishes_.end(), [title](const Wish& wish) {
        // Compares the record's address rather than its validity, and find_if stops at the first
        // match, so only one wish of that title goes.
        return wish.record.Address() == title;
    });
    if (it == wishes_.end()) return;
    wishes_.erase(it);
    Changed();
}

bool TWishlist::DeleteRows(std::vector<int> rows)
{
    // Out-of-range rows are dropped before the question, so no question comes when none is left.
    std::erase_if(rows, [this](int row) { return row < 0 || row >= Count(); });
    if (rows.empty()) return false;
    if (io_.questions.Question(
            QStringLiteral(" Info "),
            QStringLiteral("Sollen wirlich die selektierten Titel aus der Wunschliste entfernt "
                           "werden?"),
            0) != kAnswerYes)
        return false;
    // Rows are sorted and duplicates removed, then erased from the highest down so each erase
    // leaves the lower rows still to be erased in place; {3, 1, 3} becomes {1, 3}, and row 3 goes
    // before row 1.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) wishes_.erase(wishes_.begin() + *it);
    Changed();
    return true;
}

bool TWishlist::DeleteAll()
{
    if (io_.questions.Question(
            QStringLiteral(" Info "),
            QStringLiteral("Sollen wirlich alle Titel aus der Wunschliste entfernt werden?"),
            0) != kAnswerYes)
        return false;
    wishes_.clear();
    Changed();
    return true;
}

void TWishlist::Forget()
{
    wishes_.clear();
    Changed();
}

void TWishlist::RemoveFiles(const QStringList& paths)
{
    // Wishes whose record no longer resolves are dropped as well, and Changed fires only when at
    // least one wish went.
    const auto removed = std::erase_if(wishes_, [&paths](const Wish& wish) {
        const TPlayerTitle* t = wish.record.Get();
        return !t || paths.contains(t->FileName, Qt::CaseInsensitive);
    });
    if (removed) Changed();
}

bool TWishlist::Play(int row, TPlayMode mode, TDeckPair& decks)
{
    TPlayerTitle* title = WishAt(row);
    if (!title) return false;
    // Only Start passes true; if the deck refuses the load, the wish stays.
    if (!decks.PlayFromList(title, mode == TPlayMode::Start)) return false;
    if (mode != TPlayMode::QueueKeep) RemoveWish(title);
    return true;
}

QString TWishlist::CellText(int row, Column column, const QDateTime& now) const
{
    if (row < 0 || row >= Count()) return {};
    const Wish& wish = wishes_[size_t(row)];
    switch (column) {
        case Time:
            return wish.time;
        case Interpret:
            return TPlayerTitle::TagText(wish.interpret);
        case Title:
            return TPlayerTitle::TagText(wish.title);
        case Playcount:
            return wish.playCount > 0 ? QString::number(wish.playCount) : QString();
        case Lastplayed:
            return LastPlayedText(wish.record.Get(), now);
        default:
            return {};
    }
}

TCellLook TWishlist::CellLook(Column column, TDeckRowState deck)
{
    TCellLook look;
    // A row that no deck holds keeps the default look.
    if (deck == TDeckRowState::None) return look;
    look.background = DeckRowBackground(deck);
    if (column != Lastplayed) look.text = 0xFFFFFF;
    return look;
}
