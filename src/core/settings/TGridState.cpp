/*
 * Turns a grid's state into one settings text and back. ToText writes the "cols=…;sort=…;groups=…"
 * form, or the base64 header plus groups for a state of the former format. FromText reads either
 * form and bounds every column index by columnCount, so the file can only give back indexes that
 * the grid has.
 */
#include "TGridState.h"

#include "core/base/SettingsStore.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

const QString kColumns = QStringLiteral("cols");
const QString kSort = QStringLiteral("sort");
const QString kGroups = QStringLiteral("groups");
const QString kAscending = QStringLiteral("asc");
const QString kDescending = QStringLiteral("desc");
const QString kHidden = QStringLiteral("h");

std::optional<int> ColumnIndex(QStringView text, int columnCount)
{
    const auto value = ParseStoredInteger(text);
    // With columnCount 6, the texts "6", "-1" or "x" all give none.
    if (!value || *value < 0 || *value >= columnCount) return std::nullopt;
    return value;
}

std::vector<int> ReadGroups(const QString& text, int columnCount)
{
    std::vector<int> groups;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto column = ColumnIndex(item, columnCount);
        // A repeated column keeps its first place, so "3,5,3" reads as 3, 5.
        if (column && std::find(groups.begin(), groups.end(), *column) == groups.end())
            groups.push_back(*column);
    }
    return groups;
}

QString WriteGroups(const std::vector<int>& groups)
{
    QStringList items;
    for (int column : groups) items << QString::number(column);
    return items.join(QLatin1Char(','));
}

}  // namespace

QString TGridState::ToText() const
{
    // A state holding nothing gives the empty text, which GridState in the key table does not
    // write.
    if (columns.empty() && sortColumn < 0 && groups.empty() && legacyHeader.isEmpty())
        return QString();
    // A legacy header takes precedence: columns and sort are dropped, and only the groups follow
    // "|".
    if (!legacyHeader.isEmpty()) {
        return QString::fromLatin1(legacyHeader.toBase64()) + QLatin1Char('|') +
               WriteGroups(groups);
    }
    QStringList items;
    for (const Column& c : columns) {
        QString item = QStringLiteral("%1:%2").arg(c.index).arg(c.width);
        if (c.hidden) item += QLatin1Char(':') + kHidden;
        items << item;
    }
    const QString sort =
        sortColumn < 0
            ? QString()
            : QStringLiteral("%1:%2").arg(sortColumn).arg(sortAscending ? kAscending : kDescending);
    return QStringLiteral("%1=%2;%3=%4;%5=%6")
        .arg(kColumns, items.join(QLatin1Char(',')), kSort, sort, kGroups, WriteGroups(groups));
}

TGridState TGridState::FromText(const QString& text, int columnCount)
{
    TGridState state;
    if (text.isEmpty()) return state;
    // Any text that does not start with "cols=" is read as the former format.
    if (!text.startsWith(kColumns + QLatin1Char('='))) {
        // The former format: the header's own bytes, then the grouped columns.
        const QStringList parts = text.split(QLatin1Char('|'));
        state.legacyHeader = QByteArray::fromBase64(parts.value(0).toLatin1());
        state.groups = ReadGroups(parts.value(1), columnCount);
        return state;
    }
    for (const QString& part : text.split(QLatin1Char(';'))) {
        const QString name = part.section(QLatin1Char('='), 0, 0);
        const QString value = part.section(QLatin1Char('='), 1);
        // Parts with other names are ignored. A part without '=' gets an empty value.
        if (name == kColumns) {
            for (const QString& item : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QStringList fields = item.split(QLatin1Char(':'));
                const auto index = ColumnIndex(fields.value(0), columnCount);
                const auto width = ParseStoredInteger(fields.value(1));
                // An item needs a valid index and a readable width. A negative width becomes 0,
                // and a third field other than "h" leaves the column shown. With 6 columns,
                // "3:120,9:50,3:80" keeps only 3 at width 120.
                if (!index || !width) continue;
                const bool seen = std::any_of(state.columns.begin(), state.columns.end(),
                                              [&](const Column& c) { return c.index == *index; });
                if (seen) continue;
                state.columns.push_back({*index, std::max(0, *width), fields.value(2) == kHidden});
            }
        } else if (name == kSort) {
            const auto column = ColumnIndex(value.section(QLatin1Char(':'), 0, 0), columnCount);
            if (column) {
                // Anything but "desc" after the colon, nothing included, sorts ascending. An empty
                // or out-of-range column leaves the grid unsorted.
                state.sortColumn = *column;
                state.sortAscending = value.section(QLatin1Char(':'), 1) != kDescending;
            }
        } else if (name == kGroups) {
            state.groups = ReadGroups(value, columnCount);
        }
    }
    return state;
}
