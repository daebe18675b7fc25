/*
 * Builds the text cells and colours of one playlist row from a title. Cells are indexed by
 * TPlaylistColumn cast to int, and kTags must list the tags in the same order, since ColumnTag and
 * ColumnOfHeader index it the same way. A header text begins with a hidden "<Z>TAG</Z>" marker
 * that names its column, and VisibleHeaderText strips that marker for display.
 */
#include "PlaylistCells.h"

#include "PlayerTitleInfo.h"
#include "RatingTexts.h"
#include "TPlayerTitle.h"

#include <QRegularExpression>

namespace {

constexpr const char* kTags[kPlaylistColumnCount] = {
    "INTERPRET",  "TITLE", "LENGTH", "GENRE", "NOTE", "PLAYED",
    "LASTPLAYED", "TRACK", "ALBUM",  "YEAR",  "FILE", "COMMENT"};

}  // namespace

QString ColumnTag(TPlaylistColumn column)
{
    return QString::fromLatin1(kTags[int(column)]);
}

int ColumnOfHeader(const QString& headerText)
{
    for (int i = 0; i < kPlaylistColumnCount; ++i) {
        // The marker must sit at the very start of the header. The first matching tag in table
        // order wins, and -1 means the header names no column.
        if (headerText.startsWith(QStringLiteral("<Z>%1</Z>").arg(QLatin1String(kTags[i]))))
            return i;
    }
    return -1;
}

QString VisibleHeaderText(const QString& headerText)
{
    QString text = headerText;
    // The greedy ".*" removes everything from the first <Z> to the last </Z>. The second pass then
    // drops any other tags, so "<Z>GENRE</Z><b>Genre</b>" shows as "Genre".
    text.remove(QRegularExpression(QStringLiteral("<Z>.*</Z>")));
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text;
}

QString LengthText(double seconds)
{
    // Seconds are truncated and minutes are not wrapped at 60, for example 185.9 gives "3:05".
    const int whole = int(seconds);
    return QString::asprintf("%d:%02d", whole / 60, whole % 60);
}

// Only the two play-dependent cells are rebuilt, so a row can be refreshed after a play without
// rebuilding all its cells. A play count below 1 leaves Played empty.
void RefreshPlayCells(TPlaylistCells& cells, const TPlayerTitle& t, const QDateTime& now)
{
    cells[int(TPlaylistColumn::Played)] =
        t.PlayCount >= 1 ? QString::number(t.PlayCount) : QString();
    cells[int(TPlaylistColumn::LastPlayed)] = LastPlayedText(&t, now);
}

TPlaylistCells PlaylistCellsOf(const TPlayerTitle& t, const QDateTime& now)
{
    TPlaylistCells cells;
    cells[int(TPlaylistColumn::Interpret)] = t.GetInterpret();
    cells[int(TPlaylistColumn::Title)] = t.GetTitle();
    cells[int(TPlaylistColumn::Length)] = LengthText(t.Length);
    cells[int(TPlaylistColumn::Genre)] = t.GetGenre();
    cells[int(TPlaylistColumn::Note)] = NoteName(t.Note);
    cells[int(TPlaylistColumn::Track)] = t.GetTrack();
    cells[int(TPlaylistColumn::Album)] = t.GetAlbum();
    cells[int(TPlaylistColumn::Year)] = t.GetYear();
    // Only the part after the last '/' is shown. A path without '/' stays whole.
    cells[int(TPlaylistColumn::File)] = t.FileName.section(QLatin1Char('/'), -1);
    cells[int(TPlaylistColumn::Comment)] = t.GetComment();
    RefreshPlayCells(cells, t, now);
    return cells;
}

int64_t DeckRowBackground(TDeckRowState deck)
{
    // Every state other than Playing and Paused gets the third colour.
    return deck == TDeckRowState::Playing  ? 0x00A400
           : deck == TDeckRowState::Paused ? 0x6F6F00
                                           : 0xB30000;
}

TCellLook PlaylistCellLook(const TPlayerTitle* title, TPlaylistColumn column, TDeckRowState deck,
                           int64_t missingFileColour)
{
    TCellLook look;
    // Without a title the look keeps its default colours.
    if (!title) return look;
    if (column == TPlaylistColumn::Note) {
        switch (title->Note) {
            case 0:
                look.text = 0x808080;
                break;  // gray
            case 3:
                look.text = 0xFF00FF;
                break;  // fuchsia
            case 4:
                look.text = 0xFFFF00;
                break;  // yellow
            case 5:
                look.text = 0x00FF00;
                break;  // lime
            // Notes without an entry here keep the default text colour.
            default:
                break;
        }
    }
    if (deck != TDeckRowState::None) {
        look.background = DeckRowBackground(deck);
        // Colours are applied in order. The deck state overrides the note colour with white except
        // in the Note and LastPlayed columns, and a missing file then overrides the text colour in
        // every column.
        if (column != TPlaylistColumn::Note && column != TPlaylistColumn::LastPlayed)
            look.text = 0xFFFFFF;
    }
    if (title->FileMissing) look.text = missingFileColour;
    return look;
}
