/*
 * Round-trips a grid's column layout, sort and grouping through its text form. That form has a
 * cols part (id:width, with :h for hidden), a sort part (column:asc or desc, empty when unsorted)
 * and a groups part. FromText takes the column count, here 14, and drops whatever doesn't fit it.
 */
#include "core/settings/TGridState.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TGridState, ColumnsSortAndGroupsRoundTrip)
{
    TGridState state;
    state.columns = {{3, 120, false}, {4, 200, false}, {0, 20, true}, {13, 0, false}};
    state.sortColumn = 4;
    state.sortAscending = false;
    state.groups = {3, 6};
    const QString text = state.ToText();
    EXPECT_EQ(text, QString("cols=3:120,4:200,0:20:h,13:0;sort=4:desc;groups=3,6"));
    EXPECT_EQ(TGridState::FromText(text, 14), state);

    TGridState unsorted;
    unsorted.columns = {{1, 50, false}};
    EXPECT_EQ(unsorted.ToText(), QString("cols=1:50;sort=;groups="));
    EXPECT_EQ(TGridState::FromText(unsorted.ToText(), 14), unsorted);
    // A default state has no columns and stores as an empty text.
    EXPECT_TRUE(TGridState().ToText().isEmpty()) << "nothing to store";
    EXPECT_EQ(TGridState::FromText(QString(), 14), TGridState());
}

TEST(TGridState, UnreadablePartsAreLeftOut)
{
    // With 14 columns: x and 7 have no readable id or width and are dropped, 14 is out of range,
    // the second 3 is a duplicate, and 5's negative width reads as 0. Sort 20 is out of range and
    // gives -1; groups lose the repeated 3, 99 and a; the unknown future part is ignored.
    const TGridState state = TGridState::FromText(
        "cols=3:120,x:5,14:10,3:99,5:-4,7;sort=20:asc;groups=3,3,99,a,5;future=1", 14);
    EXPECT_EQ(state.columns, (std::vector<TGridState::Column>{{3, 120, false}, {5, 0, false}}));
    EXPECT_EQ(state.sortColumn, -1);
    EXPECT_EQ(state.groups, (std::vector<int>{3, 5}));
    EXPECT_TRUE(state.legacyHeader.isEmpty());
}

TEST(TGridState, TheFormerFormatStillReads)
{
    // Text without a cols part is read as a base64 header, optionally followed by | and the
    // grouped columns, and ToText writes it back unchanged.
    const QByteArray header("\x00\x00\x00\xff header bytes", 17);
    const QString former = QString::fromLatin1(header.toBase64()) + "|3,7";
    const TGridState state = TGridState::FromText(former, 14);
    EXPECT_EQ(state.legacyHeader, header);
    EXPECT_EQ(state.groups, (std::vector<int>{3, 7}));
    EXPECT_TRUE(state.columns.empty());
    EXPECT_EQ(state.ToText(), former);
    EXPECT_EQ(TGridState::FromText(QString::fromLatin1(header.toBase64()), 14).legacyHeader, header)
        << "no grouped columns";
}

}  // namespace
