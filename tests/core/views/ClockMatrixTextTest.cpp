/*
 * Checks where the clock's time and date lines go on a character matrix of a given size.
 */
#include "core/views/ClockMatrixText.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(ClockMatrixLayout, CentresAndCuts)
{
    struct Case {
        int columns, rows;
        int timeColumn;
        QString timeText;
        int dateColumn;  // -1: no date line
        QString dateText;
    };
    // Each line is centred, rounding down: 12 columns put the 8-character time at (12-8)/2 = 2 and
    // the date at 1, and 11 columns give (11-8)/2 = 1. A line longer than the width is cut to it,
    // and a single row shows only the time.
    const Case cases[] = {
        {12, 2, 2, "14:05:09", 1, "05.03.2026"},
        {8, 2, 0, "14:05:09", 0, "05.03.20"},
        {11, 1, 1, "14:05:09", -1, ""},
        {5, 2, 0, "14:05", 0, "05.03"},
    };
    for (const Case& c : cases) {
        const auto lines = ClockMatrixLayout(c.columns, c.rows, "14:05:09", "05.03.2026");
        ASSERT_EQ(lines.size(), c.dateColumn < 0 ? 1u : 2u) << c.columns;
        EXPECT_EQ(lines[0].column, c.timeColumn);
        EXPECT_EQ(lines[0].text, c.timeText);
        if (c.dateColumn >= 0) {
            EXPECT_EQ(lines[1].row, 1);
            EXPECT_EQ(lines[1].column, c.dateColumn);
            EXPECT_EQ(lines[1].text, c.dateText);
        }
    }
}
