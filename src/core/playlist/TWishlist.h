#pragma once

#include "TDeckPair.h"
#include "core/titles/PlaylistCells.h"
#include "core/titles/TPlayerTitle.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Clock;
class OperatorQuestions;
struct SYSTEM_IMAGE;

// The wishlist ("Wunschliste"): titles the audience asked for, for this run only. A wish keeps
// the texts and play values its title had when it was added; the title record is its identity.
// Window thread only.
class TWishlist {
public:
    struct Services {
        OperatorQuestions& questions;
        SYSTEM_IMAGE& system;  // "AddToWishlist", "TitleExistsWishlist"
        const Clock& clock;
    };
    // The seven columns in their designed order.
    enum Column { Image, Time, Interpret, Title, Playcount, Lastplayed, Data, kColumnCount };
    // The stored value of "Zuletzt gespielt" for a title never played: sorts before all dates.
    static constexpr double kNeverPlayed = -700000.0;

    struct Wish {
        QString time;       // "hh:nn:ss" when the wish was added
        QString interpret;  // when added
        QString title;      // when added
        int playCount = 0;  // 0: the cell is empty
        double lastPlay = kNeverPlayed;
        TTitleRef record;
    };

    explicit TWishlist(Services services) : io_(services) {}

    // Adds the valid titles of the list, leaving out those already wished (letter case ignored);
    // when some were left out, the notice gated by "TitleExistsWishlist" says so.
    void AddToWishlist(const TTitleList& titles);
    // "Auswahl der Wunschliste hinzufügen": asks (gated by "AddToWishlist") and adds. From the
    // database view nothing happens without titles; from the current playlist (askWhenEmpty) the
    // question comes also then. True when the wishlist panel is to come forward.
    bool AddSelection(const TTitleList& titles, bool askWhenEmpty);

    int Count() const { return int(wishes_.size()); }
    const Wish& At(int row) const { return wishes_[size_t(row)]; }
    const std::vector<Wish>& Wishes() const { return wishes_; }
    // The title of the wish in that row; none when there is none or it is not valid.
    TPlayerTitle* WishAt(int row) const;
    // Deletes the first wish of the title.
    void RemoveWish(const TPlayerTitle* title);
    // "Selektierte Titel aus der Wunschliste entfernen" and "Alle Titel ...": ask, then delete.
    bool DeleteRows(std::vector<int> rows);
    bool DeleteAll();
    // The database was emptied: every wish goes, without a question.
    void Forget();
    // Titles left the database: their wishes go, and so do wishes whose record is gone.
    void RemoveFiles(const QStringList& paths);

    // "Ausgewählte Titel abspielen" / double-click (start), "Ausgewählten Titel vorladen"
    // (queue): the wish leaves the list after the load. Ctrl+double-click (keep) leaves it.
    enum class TPlayMode { Start, Queue, QueueKeep };
    bool Play(int row, TPlayMode mode, TDeckPair& decks);

    // The text shown in a cell; "Zuletzt gespielt" follows the title's current last play.
    QString CellText(int row, Column column, const QDateTime& now) const;
    // A wish whose title a deck holds wears that deck's row colours, with white text except in
    // "Zuletzt gespielt".
    static TCellLook CellLook(Column column, TDeckRowState deck);

    std::function<void()> OnChanged;

private:
    void Changed();

    Services io_;
    std::vector<Wish> wishes_;
};
