#pragma once

#include "core/titles/TPlayerTitle.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class DMMusicDB;
class OperatorQuestions;

// The jingle player's cards: a mirror of the system playlist "~~JINGLE~~" (same titles, same
// order). Every change is stored at once through the database's SetJingleTitles. Window thread
// only.
class TJingleList {
public:
    struct Card {
        QString interpret;
        QString title;
        std::optional<float> length;  // seconds; none: the "Länge" row is empty
        TTitleRef record;
    };

    TJingleList(DMMusicDB& database, OperatorQuestions& questions)
        : db_(database), questions_(questions)
    {
    }

    // At start, after the current playlist is restored: the cards of "~~JINGLE~~" (created when
    // absent), without storing.
    void LoadJingles();
    // One card per valid title, in list order; with save, stored afterwards.
    void AddJingles(const TTitleList& titles, bool save);
    // The valid titles of all cards in card order become "~~JINGLE~~"; none erases it.
    void StoreJingles();

    int Count() const { return int(cards_.size()); }
    const Card& At(int index) const { return cards_[size_t(index)]; }
    // The title of a card, or none.
    TPlayerTitle* TitleAt(int index) const;
    // "Länge": "%d:%02d" of the whole seconds; empty without a length.
    static QString LengthText(const Card& card);

    // Drops the card `from` onto the card `onto` (not itself): it moves before the card hit, to
    // the end when the hit lies beyond the last card. Answers the card's new index (-1: nothing
    // moved); the new order is stored.
    int MoveCard(int from, int onto);
    // "Selektierte Titel aus dem Jingleplayer entfernen" / "Alle Titel ...": ask, delete, store.
    bool DeleteCards(std::vector<int> indexes);
    bool DeleteAll();
    // Titles left the database: their cards go (and cards whose record is gone), then stored.
    void RemoveFiles(const QStringList& paths);
    // The database was emptied: the cards go without touching "~~JINGLE~~" in the file.
    void Forget();

    std::function<void()> OnChanged;

private:
    void Changed();

    DMMusicDB& db_;
    OperatorQuestions& questions_;
    std::vector<Card> cards_;
};
