/*
 * Holds the fixed facts of the database grid's columns and formats the texts of its cells and
 * footer. The table below is indexed by the enum's value, so its rows must keep the enum's order;
 * DataColumnInfo and DataColumnCaption read it, and TagFieldOf maps the tag-text columns onto tag
 * fields.
 */
#include "TDataColumns.h"

#include "core/base/DateTimeValue.h"
#include "core/titles/RatingTexts.h"

#include <QDateTime>

#include <cmath>

namespace {

// Each row gives layout name, caption, editable and filterable; length, file name and the hidden
// data column allow neither, while play count and last play can be filtered but not edited.
constexpr std::array<TDataColumnInfo, kDataColumnCount> kColumns = {{
    {"FavoritCol", "Favorit", true, true},
    {"DiscNumberCol", "CD-Nr", true, true},
    {"IndexCol", "Track", true, true},
    {"InterpretCol", "Interpret", true, true},
    {"TitleCol", "Titel", true, true},
    {"NoteCol", "Note", true, true},
    {"GenreCol", "Genre", true, true},
    {"LengthCol", "Länge", false, false},
    {"AlbumCol", "Album", true, true},
    {"PlayCountCol", "Gespielt", false, true},
    {"LastPlayCol", "Zuletzt gespielt", false, true},
    {"YearCol", "Jahr", true, true},
    {"CommentCol", "Kommentar", true, true},
    {"FilenameCol", "Dateiname", false, false},
    {"DataCol", "DATA", false, false},
}};

}  // namespace

const TDataColumnInfo& DataColumnInfo(TDataColumn column)
{
    return kColumns[size_t(column)];
}

QString DataColumnCaption(TDataColumn column)
{
    return QString::fromUtf8(DataColumnInfo(column).caption);
}

QString LastPlayText(double value, const QDateTime& now)
{
    // The never-played marker, nan and infinity all give an empty cell before any conversion.
    if (value == kNeverPlayed || !std::isfinite(value)) return {};
    const QDateTime moment = FromDateTimeValue(value);
    const QTime t = moment.time();
    // Only the calendar dates are compared, so a play late yesterday already shows its date.
    if (moment.date() == now.date())
        return QString::asprintf("%d:%02d:%02d", t.hour(), t.minute(), t.second());
    const QDate d = moment.date();
    return QString::asprintf("%02d.%02d.%04d / %d:%02d:%02d", d.day(), d.month(), d.year(),
                             t.hour(), t.minute(), t.second());
}

QString LengthSumText(double seconds)
{
    if (!std::isfinite(seconds)) return {};
    // Minutes come from what is left after whole hours: 3725.9 seconds gives 1 hour, 62.098 - 60 =
    // 2 minutes and 3725 % 60 = 5 seconds, so "1:02:05".
    const long long hours = static_cast<long long>(seconds / 3600);
    const long long minutes = static_cast<long long>(seconds / 60 - 60.0 * double(hours));
    const long long rest = static_cast<long long>(seconds) % 60;
    if (hours == 0) return QString::asprintf("%lld:%02lld", minutes, rest);
    return QString::asprintf("%lld:%02lld:%02lld", hours, minutes, rest);
}

std::optional<TTagField> TagFieldOf(TDataColumn column)
{
    switch (column) {
        case TDataColumn::InterpretCol:
            return TTagField::Interpret;
        case TDataColumn::TitleCol:
            return TTagField::Title;
        case TDataColumn::AlbumCol:
            return TTagField::Album;
        case TDataColumn::YearCol:
            return TTagField::Year;
        case TDataColumn::IndexCol:
            return TTagField::Track;
        case TDataColumn::GenreCol:
            return TTagField::Genre;
        case TDataColumn::CommentCol:
            return TTagField::Comment;
        case TDataColumn::DiscNumberCol:
            return TTagField::DiscNumber;
        default:
            return std::nullopt;
    }
}

int NoteRank(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // The first of the items 0..5 whose trimmed text matches wins; an unknown text gives 0, the
    // same as item 0.
    for (int note = 0; note <= 5; ++note) {
        if (trimmed.compare(QStringView(NoteGridItem(note)).trimmed(), Qt::CaseInsensitive) == 0)
            return note;
    }
    return 0;
}
