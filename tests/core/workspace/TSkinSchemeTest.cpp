/*
 * Tests TSkinScheme, TViewFonts and the contrast helpers. TSkinScheme::Of looks a name up in a
 * table of 14 rows, ignoring letter case, and an unknown name takes row 0. Indexing by Field gives
 * the table's raw colours, while DisplayColours, TitleColours, ClockColours, PlaylistColours and
 * GridColours give the colours to draw with. Those text colours meet the contrast ratios checked
 * here, and LegibleOn moves a colour that does not. The font tests cover the row height derived
 * from point size and screen dpi, and one font kept per view.
 */
#include "core/workspace/TSkinScheme.h"
#include "core/workspace/TViewFonts.h"

#include "core/settings/AppSettings.h"

#include <gtest/gtest.h>

namespace {

using F = TSkinScheme::Field;

TEST(TSkinScheme, NamesFindTheirRowsAndUnknownNamesTakeTheFirst)
{
    // Each case is a skin name, the table row expected and its colours; only a whole name matches,
    // so "Office2010" is no prefix of "Office2010Blue" and falls back to row 0.
    const struct {
        const char* name;
        int row;
        uint32_t background, playlistText, displayBack, bar, cap, headerLines;
    } cases[] = {
        {"Darkroom", 1, 0x000000, 0xFEE17A, 0x505050, 0xFEE17A, 0x00FFFF, 0x2D2D2D},
        {"DARKROOM", 1, 0x000000, 0xFEE17A, 0x505050, 0xFEE17A, 0x00FFFF, 0x2D2D2D},
        {"caramel", 2, 0xF3F1E5, 0xA55717, 0xF7F5F1, 0x6BBCFF, 0x808080, 0x8C7464},
        {"Office2010Blue", 12, 0xCFDDEE, 0x000000, 0xCFDDEE, 0x40679E, 0x008000, 0x849DBD},
        {"Office2010Silver", 13, 0xE9EDF1, 0x000000, 0xE9EDF1, 0x40679E, 0x008000, 0xA5ACB5},
        {"Seven", 5, 0xD7E6FF, 0x000000, 0xE3EFFF, 0x000080, 0xFF0000, 0xE5E5E5},
        // Not in the table: everything in the colours of "DARKSIDE".
        {"Lilac", 0, 0x222222, 0xFEE17A, 0x858585, 0xFEE17A, 0x00FF00, 0x000000},
        {"", 0, 0x222222, 0xFEE17A, 0x858585, 0xFEE17A, 0x00FF00, 0x000000},
        {"Office2010", 0, 0x222222, 0xFEE17A, 0x858585, 0xFEE17A, 0x00FF00, 0x000000},
    };
    for (const auto& c : cases) {
        const TSkinScheme s = TSkinScheme::Of(QString::fromLatin1(c.name));
        EXPECT_EQ(s.Row(), c.row) << c.name;
        EXPECT_EQ(s[F::Background], c.background) << c.name;
        EXPECT_EQ(s[F::PlaylistText], c.playlistText) << c.name;
        EXPECT_EQ(s[F::DisplayBack], c.displayBack) << c.name;
        EXPECT_EQ(s[F::FixedLines], c.headerLines) << c.name;
        // The spectrum takes the background from the table and the bar and cap colours from the
        // same row.
        const TSpectrumBars::TColours spectrum = s.Spectrum();
        EXPECT_EQ(spectrum.background, c.background) << c.name;
        EXPECT_EQ(spectrum.bar, c.bar) << c.name;
        EXPECT_EQ(spectrum.cap, c.cap) << c.name;
    }
    ASSERT_EQ(TSkinScheme::Names().size(), 14);
    // Each listed name maps back to its own row.
    for (int row = 0; row < 14; ++row)
        EXPECT_EQ(TSkinScheme::RowOf(TSkinScheme::Names()[row]), row);
    // The table holds its names in upper case, whatever case was asked for.
    EXPECT_EQ(TSkinScheme::Of("Darkside").TableName(), "DARKSIDE");
    // The stored default finds its own row.
    EXPECT_EQ(TSkinScheme::RowOf(TAppSettings::Defaults().Controls.Skin), 1);
    // Applies is false for an empty name and "0", but true for a name not in the table, which then
    // draws with row 0.
    EXPECT_FALSE(TSkinScheme::Applies(""));
    EXPECT_FALSE(TSkinScheme::Applies("0"));
    EXPECT_TRUE(TSkinScheme::Applies("Lilac"));
}

TEST(TSkinScheme, DisplaysTakeTheirFieldsByKind)
{
    // Darkroom's fields reach the contrast as they are: they pass unchanged.
    const TSkinScheme dark = TSkinScheme::Of("Darkroom");
    using D = TSkinScheme::Display;
    const auto time = dark.DisplayColours(D::Time);
    EXPECT_EQ(time.background, 0x505050u);
    EXPECT_EQ(dark.DisplayColours(D::Duration).value, 0xFEE17Au);
    const auto info = dark.DisplayColours(D::Info);
    EXPECT_EQ(info.value, 0xFEE17Au);
    const auto title = dark.TitleColours();
    EXPECT_EQ(title.background, 0x505050u);
    // The title's gradient runs from the display background 0x505050 to 0x707070.
    EXPECT_EQ(title.gradientEnd, 0x707070u);
    const auto clock = dark.ClockColours();
    // The clock is drawn on the skin's main background, not on the display background.
    EXPECT_EQ(clock.background, 0x000000u);
    EXPECT_EQ(clock.lit, 0xFEE17Au);
    const auto grid = TSkinScheme::Of("Caramel").PlaylistColours();
    EXPECT_EQ(grid.oddRow, 0xF3F1E5u);
    // The even rows are a slightly darker shade of the odd rows.
    EXPECT_EQ(grid.evenRow, 0xEDEBE0u);
    EXPECT_EQ(grid.lines, 0x6F7882u);
    EXPECT_EQ(grid.headerBackground, 0xF3F0E7u);
    EXPECT_EQ(grid.headerText, 0x000000u);
}

// Every text of every skin stands out from what it is drawn on, even where the table's own
// colours would not (lime on grey, a missing file grey on grey).
TEST(TSkinScheme, EveryTextIsLegibleInEverySkin)
{
    using D = TSkinScheme::Display;
    for (const QString& name : TSkinScheme::Names()) {
        const TSkinScheme s = TSkinScheme::Of(name);
        // Every display kind of every skin, with its name, value and unit text, checked against
        // its own background.
        for (D kind : {D::Time, D::Duration, D::Remaining, D::Info, D::Drive}) {
            const auto c = s.DisplayColours(kind);
            for (uint32_t text : {c.name, c.value, c.unit})
                EXPECT_GE(ContrastRatio(text, c.background), 4.5) << name.toStdString();
        }
        const auto title = s.TitleColours();
        EXPECT_GE(ContrastRatio(title.text, title.background), 4.0) << name.toStdString();
        EXPECT_GE(ContrastRatio(title.text, title.gradientEnd), 4.0) << name.toStdString();
        for (const auto& grid : {s.PlaylistColours(), s.GridColours()}) {
            for (uint32_t row : {grid.oddRow, grid.evenRow}) {
                EXPECT_GE(ContrastRatio(grid.text, row), 4.0) << name.toStdString();
                // Text for a missing file needs only a ratio of 2.8, below the 4.0 for ordinary
                // grid text.
                EXPECT_GE(ContrastRatio(grid.missingFile, row), 2.8) << name.toStdString();
            }
            EXPECT_GE(ContrastRatio(grid.headerText, grid.headerBackground), 4.5);
        }
        EXPECT_GE(ContrastRatio(s.ClockColours().lit, s.ClockColours().background), 4.5);
    }
    // Lime on Darkside's grey is moved, not swapped: it stays a green.
    const uint32_t lime = TSkinScheme::Of("Darkside").DisplayColours(D::Time).value;
    EXPECT_NE(lime, 0x00FF00u);
    EXPECT_GT((lime >> 8) & 0xFF, (lime >> 16) & 0xFF);
}

TEST(TSkinScheme, LegibleOnKeepsWhatReadsAndMovesWhatDoesNot)
{
    // Ratios run from 1 for equal colours to 21 for black on white.
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x808080, 0x808080), 1.0, 1e-9);
    // A colour that already reads on its ground is returned unchanged.
    EXPECT_EQ(LegibleOn(0xFEE17A, 0x000000), 0xFEE17Au);
    // The third argument is the ratio wanted; grey on the same grey is moved until it reaches 3.0.
    const uint32_t onGrey = LegibleOn(0x808080, 0x808080, 3.0);
    EXPECT_GE(ContrastRatio(onGrey, 0x808080), 3.0);
    // On a light ground the colour darkens, on a dark one it lightens.
    EXPECT_LT(LegibleOn(0x6BBCFF, 0xFFFFFF), 0x6BBCFFu);
    EXPECT_GT(LegibleOn(0x000080, 0x202020) & 0xFF, 0x80u);
}

TEST(TViewFonts, RowHeightIsTwiceTheSizeScaledByTheScreen)
{
    const struct {
        int size;
        double dpi;
        int height;
    } cases[] = {
        {12, 96, 24},  {12, 120, 30},       {10, 96, 20},
        {10, 120, 25}, {9, 120, 22},  // 22.5 truncated
        {8, 144, 24},  {11, 119.99999, 27},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaylistRowHeight(c.size, c.dpi), c.height) << c.size << " @ " << c.dpi;
}

TEST(TViewFonts, EachViewKeepsItsOwnFont)
{
    // A copy of the default settings, so the changes below stay local.
    SYSTEM_IMAGE system = TAppSettings::Defaults().Ini.System;
    // The designed start: size 10, only the current playlist bold.
    EXPECT_EQ(TViewFont::Of(system, FontView::ActPlaylist), (TViewFont{10, true, false}));
    EXPECT_EQ(TViewFont::Of(system, FontView::DirTree), (TViewFont{10, false, false}));
    // StoreInto writes size and italic into arrays indexed by the view; other views keep their own
    // values.
    TViewFont{14, false, true}.StoreInto(system, FontView::MusicDB);
    EXPECT_EQ(system.FontSize[size_t(FontView::MusicDB)], 14);
    EXPECT_TRUE(system.FontItalic[size_t(FontView::MusicDB)]);
    EXPECT_EQ(TViewFont::Of(system, FontView::WishlistView).size, 10);
    // A size of 0 is raised to a point size of 1.
    EXPECT_EQ((TViewFont{0, false, false}).PointSize(), 1);
}

}  // namespace
