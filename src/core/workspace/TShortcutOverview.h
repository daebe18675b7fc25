#pragma once

#include <QString>

#include <vector>

// The key overview: category rows and rows of action and key text, in their order. The options
// dialog lists it and the help page is made from it.
struct TShortcutRow {
    QString category;  // set on a category row only
    QString action;
    QString key;
    bool IsCategory() const { return !category.isEmpty(); }
};

class TShortcutOverview {
public:
    static const std::vector<TShortcutRow>& Rows();
    // The overview as an HTML table, one section per category.
    static QString Html();
};
