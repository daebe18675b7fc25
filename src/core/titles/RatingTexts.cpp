/*
 * Turns a rating into the words of the playlist, the database grid and the rating boxes through
 * one shared table lookup, and into an ID3v2 popularimeter value.
 */
#include "RatingTexts.h"

#include "TPlayerTitle.h"

#include <array>

namespace {

QString FromTable(const std::array<const char*, 6>& table, int note)
{
    // A note outside the scale, such as 7 or -2, shows its number instead of indexing past the
    // table's six entries.
    if (note < 0 || note > 5) return QString::number(note);
    return QString::fromUtf8(table[size_t(note)]);
}

}  // namespace

QString NoteName(int note)
{
    return FromTable({"--", "Schlecht", "Geht so", "OK", "Gut", "Top"}, std::max(0, note));
}

QString NoteListText(TPlayerTitle& title)
{
    if (title.Note < 0) title.Note = 0;
    return NoteName(title.Note);
}

QString NoteGridItem(int note)
{
    return FromTable({"  --", "  Schlecht", "  Geht so", "  Ok", "  Gut", "  Top"}, note);
}

QString NoteBoxItem(int note)
{
    return FromTable({" --", " Schlecht", " Geht so", " Ok", " Gut", " TOP"}, note);
}

int PopularimeterValue(int note)
{
    // Only notes 1 to 5 get a value, so 0 and any note outside the scale write 0.
    constexpr std::array<int, 6> values = {0, 19, 78, 137, 196, 255};
    return note >= 1 && note <= 5 ? values[size_t(note)] : 0;
}
