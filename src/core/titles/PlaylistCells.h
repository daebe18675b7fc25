#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

class TPlayerTitle;

// The twelve data columns of the current playlist, found by the tag at the start of their
// header text, never by position: the operator reorders them.
enum class TPlaylistColumn {
    Interpret,
    Title,
    Length,
    Genre,
    Note,
    Played,
    LastPlayed,
    Track,
    Album,
    Year,
    File,
    Comment
};
inline constexpr int kPlaylistColumnCount = 12;

// "INTERPRET", "TITLE", ... as in "<Z>INTERPRET</Z>...".
QString ColumnTag(TPlaylistColumn column);
// The column whose header begins with its tag; -1 when none does.
int ColumnOfHeader(const QString& headerText);
// The header text without the hidden tag, and without its paragraph markup.
QString VisibleHeaderText(const QString& headerText);

using TPlaylistCells = std::array<QString, kPlaylistColumnCount>;
TPlaylistCells PlaylistCellsOf(const TPlayerTitle& title, const QDateTime& now);
// The two play columns, refreshed after a counted play.
void RefreshPlayCells(TPlaylistCells& cells, const TPlayerTitle& title, const QDateTime& now);
// "%d:%02d" of the whole seconds.
QString LengthText(double seconds);

// How a deck holds a row's title, for the row colours.
enum class TDeckRowState { None, Playing, Paused, Loaded };

// Colours of one cell decided by the row's title, as 0xRRGGBB; -1 keeps the grid's colour.
struct TCellLook {
    int64_t text = -1;
    int64_t background = -1;
};
// Background of a row whose title a deck holds: green playing, olive paused, dark red loaded.
int64_t DeckRowBackground(TDeckRowState deck);
TCellLook PlaylistCellLook(const TPlayerTitle* title, TPlaylistColumn column, TDeckRowState deck,
                           int64_t missingFileColour);
