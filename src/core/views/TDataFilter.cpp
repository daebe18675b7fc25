/*
 * Keeps the database grid's filter: the search's or-group of like patterns and at most one row
 * condition per column. SetOrGroup compiles each pattern once, so Passes only searches rows;
 * ContainsWords offers the group as plain words when every pattern is a containment search. Like
 * matches wildcard patterns, SplitWords breaks search text into words, and Text puts both kinds of
 * condition into words.
 */
#include "TDataFilter.h"

void TDataFilter::Clear()
{
    orGroup_.clear();
    compiled_.clear();
    rows_.clear();
}

void TDataFilter::SetOrGroup(std::vector<LikeCondition> conditions)
{
    orGroup_ = std::move(conditions);
    compiled_.clear();
    for (const LikeCondition& c : orGroup_) {
        const QString& p = c.pattern;
        // Example: "*rock*" becomes a containment search for "rock", while "rock*" or "*a*b*" stay
        // whole patterns for Like.
        const bool wrapped =
            p.size() >= 2 && p.startsWith(QLatin1Char('*')) && p.endsWith(QLatin1Char('*'));
        const QString inner = wrapped ? p.mid(1, p.size() - 2) : p;
        if (wrapped && !inner.contains(QLatin1Char('*')))
            compiled_.push_back({c.column, inner, true});
        else
            compiled_.push_back({c.column, p, false});
    }
}

std::optional<std::vector<std::pair<TDataColumn, QString>>> TDataFilter::ContainsWords() const
{
    std::vector<std::pair<TDataColumn, QString>> words;
    for (const Pattern& p : compiled_) {
        // One pattern of another form rules out the word form for the whole group; an empty group
        // gives an empty list.
        if (!p.contains) return std::nullopt;
        words.emplace_back(p.column, p.whole);
    }
    return words;
}

bool TDataFilter::RowHolds(const RowCondition& condition, QStringView text)
{
    if (condition.kind == RowKind::NonEmpty) return !text.isEmpty();
    return text.compare(condition.value, Qt::CaseInsensitive) == 0;
}

void TDataFilter::SetRowValue(TDataColumn column, const QString& item)
{
    // Dropping the column's earlier condition first keeps at most one condition per column.
    std::erase_if(rows_, [column](const RowCondition& c) { return c.column == column; });
    if (item == AllItem()) return;
    if (item == NonEmptyItem())
        rows_.push_back({column, RowKind::NonEmpty, {}});
    else
        rows_.push_back({column, RowKind::Equals, item});
}

QString TDataFilter::RowValue(TDataColumn column) const
{
    for (const RowCondition& c : rows_) {
        if (c.column == column) return c.kind == RowKind::NonEmpty ? NonEmptyItem() : c.value;
    }
    return AllItem();
}

QString TDataFilter::Text() const
{
    // Example: "(Interpret like '*a*' or Titel like '*a*') and Genre = 'Pop'".
    QStringList parts;
    QStringList any;
    for (const LikeCondition& c : orGroup_)
        any << QStringLiteral("%1 like '%2'").arg(DataColumnCaption(c.column), c.pattern);
    if (!any.isEmpty()) parts << QStringLiteral("(%1)").arg(any.join(QStringLiteral(" or ")));
    for (const RowCondition& c : rows_) {
        parts << (c.kind == RowKind::NonEmpty
                      ? QStringLiteral("%1 is not blank").arg(DataColumnCaption(c.column))
                      : QStringLiteral("%1 = '%2'").arg(DataColumnCaption(c.column), c.value));
    }
    return parts.join(QStringLiteral(" and "));
}

bool TDataFilter::Like(QStringView text, QStringView pattern)
{
    // Segments between wildcards must appear in order; the ends are anchored unless a wildcard
    // stands there.
    qsizetype from = 0;
    qsizetype start = 0;
    bool first = true;
    while (true) {
        const qsizetype star = pattern.indexOf(QLatin1Char('*'), start);
        const QStringView segment = pattern.mid(start, star < 0 ? -1 : star - start);
        const bool last = star < 0;
        // Without any wildcard the text must equal the pattern as a whole.
        if (first && last) return text.compare(segment, Qt::CaseInsensitive) == 0;
        // A leading or trailing "*" yields an empty first or last segment, which leaves that end
        // of the text unanchored.
        if (!segment.isEmpty()) {
            if (first) {
                if (!text.startsWith(segment, Qt::CaseInsensitive)) return false;
                from = segment.size();
            } else if (last) {
                // The last segment must fit after the text already used: "abc" fails "ab*bc",
                // since only one character is left for "bc".
                return text.size() - from >= segment.size() &&
                       text.endsWith(segment, Qt::CaseInsensitive);
            } else {
                const qsizetype at = text.indexOf(segment, from, Qt::CaseInsensitive);
                if (at < 0) return false;
                from = at + segment.size();
            }
        }
        if (last) return true;
        first = false;
        start = star + 1;
    }
}

QStringList TDataFilter::SplitWords(const QString& text)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool any = false;
    for (const QChar ch : text) {
        // Quotes are dropped and toggle whether blanks split; a lone pair of quotes still makes an
        // empty word, and runs of blanks make none, so a, two blanks and "b c" in quotes give "a"
        // and "b c".
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (ch == QLatin1Char(' ') && !quoted) {
            if (any) words << word;
            word.clear();
            any = false;
        } else {
            word += ch;
            any = true;
        }
    }
    if (any) words << word;
    return words;
}
