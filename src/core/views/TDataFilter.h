#pragma once

#include "TDataColumns.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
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
    void SetOrGroup(std::vector<LikeCondition> conditions);
    const std::vector<LikeCondition>& OrGroup() const { return orGroup_; }
    // A filter row pick: "(Alle)" removes the column's condition, "(Alle mit Eintrag)" asks for
    // any text, everything else for that exact text.
    void SetRowValue(TDataColumn column, const QString& item);
    // The item shown in the column's filter cell.
    QString RowValue(TDataColumn column) const;
    const std::vector<RowCondition>& RowConditions() const { return rows_; }

    // Whether a row passes; cell(column) answers the column's display text of that row.
    template <typename Cell>
    bool Passes(const Cell& cell) const
    {
        return PassesRowConditions(cell) && PassesOrGroup(cell);
    }
    template <typename Cell>
    bool PassesRowConditions(const Cell& cell) const
    {
        for (const RowCondition& c : rows_) {
            if (!RowHolds(c, cell(c.column))) return false;
        }
        return true;
    }
    template <typename Cell>
    bool PassesOrGroup(const Cell& cell) const
    {
        if (compiled_.empty()) return true;
        for (const Pattern& p : compiled_) {
            if (p.Matches(cell(p.column))) return true;
        }
        return false;
    }
    // The search's group as one word per condition when every pattern is "*word*" with no inner
    // wildcard (a row passes when its column contains the word); none otherwise.
    std::optional<std::vector<std::pair<TDataColumn, QString>>> ContainsWords() const;
    // The filter in words, for the hint of the hit label.
    QString Text() const;

    // Case-insensitive match of a like pattern with "*" as the wildcard.
    static bool Like(QStringView text, QStringView pattern);
    // Words at blanks; a quoted part stays one word (without its quotes).
    static QStringList SplitWords(const QString& text);

private:
    // A like pattern split at its wildcards once, so rows only search.
    struct Pattern {
        TDataColumn column;
        QString whole;  // the pattern without wildcards at either end
        bool contains;  // "*text*" with no inner wildcard: a plain search
        bool Matches(QStringView text) const
        {
            return contains ? text.contains(whole, Qt::CaseInsensitive) : Like(text, whole);
        }
    };
    static bool RowHolds(const RowCondition& condition, QStringView text);

    std::vector<Pattern> compiled_;
    std::vector<LikeCondition> orGroup_;
    std::vector<RowCondition> rows_;
};
