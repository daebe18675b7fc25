#pragma once

#include <QString>

#include <vector>

// Where the clock panel writes its time and date on a character matrix of the given size.
struct ClockMatrixLine {
    int row = 0;
    int column = 0;
    QString text;
};

// Time in row 0, date in row 1 when there is one, each centred; both cut to the columns left
// right of the time's start column.
std::vector<ClockMatrixLine> ClockMatrixLayout(int columns, int rows, const QString& time,
                                               const QString& date);
