#pragma once

#include "core/views/TSpectrumBars.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The colour scheme of one skin: 29 colours (0xRRGGBB) for everything the widgets' own look does
// not reach — grids, current playlist, value displays, title labels, charts, LED meters, clock
// and spectrum. A name is compared in upper case; a name not in the table takes the first row.
// Window thread only.
class TSkinScheme {
public:
    static constexpr int kFields = 29;

    enum class Field {
        Background = 0,  // grids, current playlist, picture viewers, clock, spectrum
        OddRow = 1,      // also the clock's unlit cells
        EvenRow = 2,
        GridText = 3,
        PlaylistText = 4,  // also the clock's lit cells
        IncSearch = 6,
        EqChart = 8,  // chart and curve frame
        FaderGrid = 9,
        EqArea = 10,
        GridLines = 11,
        MissingFile = 12,
        TimeName = 13,
        TimeValue = 14,
        DurationName = 15,
        DurationValue = 16,
        RemainName = 17,
        RemainValue = 18,
        InfoName = 19,
        InfoValue = 20,  // also the title labels' text and the drive displays
        InfoUnit = 21,
        TitleGradient = 22,
        DisplayBack = 23,  // value displays, title labels, fader chart, LED meters
        SpectrumBar = 24,
        SpectrumCap = 25,
        PlaylistSecondFont = 26,
        FixedCells = 27,
        FixedLines = 28,
    };

    // The fourteen skins, in the order of the table, as the skin choice shows them.
    static const QStringList& Names();
    // The row of a name; 0 for a name not in the table.
    static int RowOf(const QString& name);
    static TSkinScheme Of(const QString& name) { return TSkinScheme(RowOf(name)); }
    // An empty name or "0" only selects the present skin in the choice; nothing is applied.
    static bool Applies(const QString& name);

    int Row() const { return row_; }
    // The name as the table holds it (upper case).
    QString TableName() const;
    uint32_t operator[](Field field) const;

    TSpectrumBars::TColours Spectrum() const;

    // A value display's colours by kind, each kept legible on the display's background.
    enum class Display { Time, Duration, Remaining, Info, Drive };
    struct TDisplayColours {
        uint32_t background;
        uint32_t name;
        uint32_t value;
        uint32_t unit;
    };
    TDisplayColours DisplayColours(Display kind) const;

    // The four title labels: a gradient from background to end, text legible on both.
    struct TTitleColours {
        uint32_t background;
        uint32_t gradientEnd;
        uint32_t text;
    };
    TTitleColours TitleColours() const;

    // The current playlist and the other grids, texts legible on their rows.
    struct TGridColours {
        uint32_t background;
        uint32_t oddRow;
        uint32_t evenRow;
        uint32_t text;
        uint32_t lines;
        uint32_t missingFile;
        uint32_t incSearch;
        uint32_t headerBackground;
        uint32_t headerText;
        uint32_t headerLines;
    };
    TGridColours PlaylistColours() const;
    TGridColours GridColours() const;

    // The clock: background, unlit and lit cells.
    struct TClockColours {
        uint32_t background;
        uint32_t unlit;
        uint32_t lit;
    };
    TClockColours ClockColours() const;

private:
    explicit TSkinScheme(int row) : row_(row) {}
    int row_;
};

// The contrast of two colours (1 to 21) after the relative luminance of sRGB.
double ContrastRatio(uint32_t a, uint32_t b);
// The colour itself when it reaches the contrast on the background; else the colour moved
// towards black or white (whichever stands further from the background) until it does.
uint32_t LegibleOn(uint32_t colour, uint32_t background, double minimum = 4.5);
// The same for a text that stands on two grounds (row bands, gradient ends): it reads on both.
uint32_t LegibleOnBoth(uint32_t colour, uint32_t a, uint32_t b, double minimum = 4.5);
