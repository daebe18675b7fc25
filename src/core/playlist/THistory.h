#pragma once

#include "core/titles/TPlayerTitle.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDeckPair;

// What was started in this run, newest last. Window thread only.
class THistory {
public:
    // The columns of the report list.
    enum Column { Time, Interpret, Title, Genre, Note, kColumnCount };

    struct Item {
        QString time;  // "hh:nn:ss" of the start
        TTitleRef title;
        // "Interpret", "Titel", "Genre", "Note" as last drawn.
        QString texts[4];
    };

    // Nothing for an invalid or a Temporary title.
    void AddToHistory(TPlayerTitle* title, const QString& time);
    void RemoveFromHistory(const TPlayerTitle* title);
    void RemoveFilesFromHistory(const QStringList& paths);
    // "Verlauf löschen": at once, without a question.
    void Clear();

    const std::vector<Item>& Items() const { return items_; }
    int Count() const { return int(items_.size()); }
    // The title of an item; none when there is none or it is not valid.
    TPlayerTitle* TitleAt(int row) const;
    // The text of a cell as it is drawn: the four title texts follow the title's current values
    // (later tag edits and ratings), and the item keeps what it showed last.
    QString CellText(int row, Column column);

    // Double-click (start; Ctrl held: only queue), Ctrl+Space (queue) and Ctrl+Enter (start):
    // as for a wish, but the item stays.
    bool Play(int row, bool start, TDeckPair& decks);

    std::function<void()> OnChanged;

private:
    void Changed();
    std::vector<Item> items_;
};
