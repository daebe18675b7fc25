#pragma once

#include "core/titles/TPlayerTitle.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What was started in this run, newest last. Window thread only.
class THistory {
public:
    struct Item {
        QString time;  // "hh:nn:ss" of the start
        TTitleRef title;
    };

    // Nothing for an invalid or a Temporary title.
    void AddToHistory(TPlayerTitle* title, const QString& time);
    void RemoveFromHistory(const TPlayerTitle* title);
    void RemoveFilesFromHistory(const QStringList& paths);
    void Clear();

    const std::vector<Item>& Items() const { return items_; }
    std::function<void()> OnChanged;

private:
    void Changed();
    std::vector<Item> items_;
};
