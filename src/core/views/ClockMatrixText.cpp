/*
 * Places the time in row 0 and the date in row 1, each centred on a matrix of the given width.
 */
#include "ClockMatrixText.h"

#include <algorithm>

std::vector<ClockMatrixLine> ClockMatrixLayout(int columns, int rows, const QString& time,
                                               const QString& date)
{
    const auto startOf = [columns](const QString& text) {
        // Odd room rounds down: 20 columns and a 7-character text start at column 6, and a text
        // wider than the matrix starts at 0.
        return std::max(0, (columns - int(text.size())) / 2);
    };
    const int timeStart = startOf(time);
    const int room = std::max(0, columns - timeStart);
    std::vector<ClockMatrixLine> lines;
    if (rows < 1) return lines;
    lines.push_back({0, timeStart, time.left(room)});
    if (rows >= 2) {
        const QString cutDate = date.left(room);
        lines.push_back({1, startOf(cutDate), cutDate});
    }
    return lines;
}
