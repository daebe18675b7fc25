#pragma once

#include "core/titles/PlaylistCells.h"
#include "core/titles/TPlayerTitle.h"
#include "core/titles/TitleValues.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class QDateTime;

// The columns of the database grid in design order; DataCol holds the record and is never shown.
enum class TDataColumn : int {
    FavoritCol,
    DiscNumberCol,
    IndexCol,
    InterpretCol,
    TitleCol,
    NoteCol,
    GenreCol,
    LengthCol,
    AlbumCol,
    PlayCountCol,
    LastPlayCol,
    YearCol,
    CommentCol,
    FilenameCol,
    DataCol,
};
inline constexpr int kDataColumnCount = 15;
// The grid's stand-in for "never counted" in the last-play column.
inline constexpr double kNeverPlayed = -700000;

struct TDataColumnInfo {
    const char* name;     // the column's name in layouts
    const char* caption;  // UTF-8
    bool editable;
    bool filterable;  // also groupable
};
const TDataColumnInfo& DataColumnInfo(TDataColumn column);
// The tag text a column shows; none for the columns that show no tag text.
std::optional<TTagField> TagFieldOf(TDataColumn column);
QString DataColumnCaption(TDataColumn column);

// Display texts of the grid's cells and footer; lengths as the playlist shows them (LengthText).
// Nothing for never; a moment of today's date as "%d:%02d:%02d", otherwise with the date in front.
QString LastPlayText(double value, const QDateTime& now);
// The footer's sum of lengths: "%d:%02d" below an hour, "%d:%02d:%02d" from an hour on.
QString LengthSumText(double seconds);

// The rank of a rating item text (trimmed, letter case ignored): 0..5, 0 when unknown.
int NoteRank(QStringView text);
