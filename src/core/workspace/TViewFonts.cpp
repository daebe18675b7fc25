#include "TViewFonts.h"

#include <cmath>

TViewFont TViewFont::Of(const SYSTEM_IMAGE& system, FontView view)
{
    const size_t i = size_t(view);
    return {system.FontSize[i], system.FontBold[i], system.FontItalic[i]};
}

void TViewFont::StoreInto(SYSTEM_IMAGE& system, FontView view) const
{
    const size_t i = size_t(view);
    system.FontSize[i] = size;
    system.FontBold[i] = bold;
    system.FontItalic[i] = italic;
}

int PlaylistRowHeight(int fontSize, double dotsPerInch)
{
    // A tiny remainder of the division must not cost a whole pixel (120/96 is 1.25 exactly, but
    // a screen may report 119.99999).
    return int(std::floor(double(fontSize) * 2.0 * dotsPerInch / 96.0 + 1e-9));
}
