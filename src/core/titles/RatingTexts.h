#pragma once

#include <QString>

class TPlayerTitle;

// The rating scale 0..5 in words. Ratings outside the scale (only from an edited file) show
// their number.

// The rating name of a note ("--", "Schlecht", ... "Top"); a negative note reads as 0.
QString NoteName(int note);
// The text of the current playlist and the history ("--", "Schlecht", ... "Top"); a negative
// rating is first set to 0.
QString NoteListText(TPlayerTitle& title);
// The items of the database grid's rating column: two leading blanks ("  --", "  Ok", ...).
QString NoteGridItem(int note);
// The items of the deck's and the ribbon's rating boxes (" --", " Schlecht", ... " TOP").
QString NoteBoxItem(int note);
// The ID3v2 popularimeter value written for a rating: 1 -> 19 ... 5 -> 255, else 0.
int PopularimeterValue(int note);
