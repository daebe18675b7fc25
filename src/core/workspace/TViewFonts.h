#pragma once

#include "core/settings/TIniImage.h"

// The font of one of the five list views (folder tree, playlist tree, database grid, current
// playlist, wishlist grid) as the settings keep it, and the row-height rule of the current
// playlist. Window thread only.
struct TViewFont {
    int size = 10;
    bool bold = false;
    bool italic = false;

    // The size a font can take: a stored 0 or less would be no font at all.
    int PointSize() const { return size < 1 ? 1 : size; }
    bool operator==(const TViewFont&) const = default;

    static TViewFont Of(const SYSTEM_IMAGE& system, FontView view);
    void StoreInto(SYSTEM_IMAGE& system, FontView view) const;
};

// The current playlist's header row and default row height for a font size: size × 2 × pixels
// per inch ÷ 96, truncated (12 gives 24 pixels at 96 dpi and 30 at 120).
int PlaylistRowHeight(int fontSize, double dotsPerInch);
