#pragma once

#include "TDataColumns.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The filter of the database grid: an "or" group of like-conditions made by the search, and the
// conditions of the filter row (one per column, all of which must hold). Letter case is ignored;
// "*" is the wildcard of a like pattern.
class TDataFilter {
public:
    struct LikeCondition {
        TDataColumn column;
        QString pattern;
    };
    enum class RowKind { Equals, NonEmpty };
    struct RowCondition {
        TDataColumn column;
        RowKind kind;
        QString value;  // display text, for Equals
    };
    // The items of a column's value list in the filter row.
    static QString AllItem() { return QStringLiteral("(Alle)"); }
    static QString NonEmptyItem() { return QStringLiteral("(Alle mit Eintrag)"); }

    void Clear();
    bool IsEmpty() const { return orGroup_.empty() && rows_.empty(); }
    // The search's group; an empty group filters nothing.
    void SetOrGroup(std::vector<LikeCondition> conditions) { orGroup_ = std::move(conditions); }
    const std::vector<LikeCondition>& OrGroup() const { return orGroup_; }
    // A filter row pick: "(Alle)" removes the column's condition, "(Alle mit Eintrag)" asks for
    // any text, everything else for that exact text.
    void SetRowValue(TDataColumn column, const QString& item);
    // The item shown in the column's filter cell.
    QString RowValue(TDataColumn column) const;
    const std::vector<RowCondition>& RowConditions() const { return rows_; }

    // Whether a row passes; cell answers a column's display text of that row.
    bool Passes(const std::function<QStringView(TDataColumn)>& cell) const;
    // The filter in words, for the hint of the hit label.
    QString Text() const;

    // Case-insensitive match of a like pattern with "*" as the wildcard.
    static bool Like(QStringView text, QStringView pattern);
    // Words at blanks; a quoted part stays one word (without its quotes).
    static QStringList SplitWords(const QString& text);

private:
    std::vector<LikeCondition> orGroup_;
    std::vector<RowCondition> rows_;
};
