/*
 * Provides colour schemes for the program's skins from one fixed table, with a row per skin and a
 * colour per Field stored as 0xRRGGBB. A TSkinScheme refers to one row by row_, and its getters
 * pick fields and bundle them for particular widgets. Text colours pass through LegibleOn or
 * LegibleOnBoth. These keep a colour that already reaches the required contrast against its
 * background and otherwise blend it toward white or black until it does. Contrast follows WCAG's
 * relative-luminance and contrast-ratio formulas.
 */
#include "TSkinScheme.h"

#include <algorithm>
#include <cmath>

namespace {

// tableName is the upper-case key RowOf matches; shownName is what Names lists.
struct SkinRow {
    const char* tableName;
    const char* shownName;
    // Indexed by Field through operator[].
    std::array<uint32_t, TSkinScheme::kFields> colours;
};

// One row per skin, fields 0 to 28; the first row is the fallback for unknown names.
// clang-format off
constexpr SkinRow kRows[] = {
    {"DARKSIDE", "Darkside", {0x222222, 0x222222, 0x282828, 0xFFFFFF, 0xFEE17A, 0xFEE17A, 0x0080FF, 0xFEE17A, 0x2D2D2D, 0x000000, 0x353535, 0x313131, 0x808080, 0x000080, 0x00FF00, 0x000080, 0x202020, 0x000080, 0x202020, 0x000080, 0x202020, 0x000000, 0xA0A0A0, 0x858585, 0xFEE17A, 0x00FF00, 0xE6E6E6, 0x333333, 0x000000}},
    {"DARKROOM", "Darkroom", {0x000000, 0x000000, 0x050505, 0xFFFFFF, 0xFEE17A, 0xFEE17A, 0xFEE17A, 0xFEE17A, 0x000000, 0x000000, 0x000000, 0x313131, 0x808080, 0xFF8000, 0x00FF00, 0xFF8000, 0xFEE17A, 0xFF8000, 0xFEE17A, 0xFF8000, 0xFEE17A, 0x000000, 0x707070, 0x505050, 0xFEE17A, 0x00FFFF, 0xB4B4B4, 0x373737, 0x2D2D2D}},
    {"CARAMEL", "Caramel", {0xF3F1E5, 0xF3F1E5, 0xEDEBE0, 0x000000, 0xA55717, 0xFEE17A, 0xFEE17A, 0x000000, 0xDBD7BF, 0x808080, 0xEDEBE0, 0x6F7882, 0x808080, 0x0000FF, 0x008000, 0x800000, 0x0000FF, 0x800000, 0x0000FF, 0x800000, 0x1A79D4, 0x000000, 0xFFFFFF, 0xF7F5F1, 0x6BBCFF, 0x808080, 0x000000, 0xF3F0E7, 0x8C7464}},
    {"COFFEE", "Coffee", {0xFBF8F0, 0xFBF8F0, 0xF6F3EA, 0x000000, 0x703838, 0xFEE17A, 0xFEE17A, 0x000000, 0xD2CDB0, 0x808080, 0xC5BE98, 0x6F7882, 0x808080, 0x0000FF, 0x000000, 0x004080, 0x703838, 0x004080, 0x703838, 0x004080, 0x703838, 0x000000, 0xFFFFFF, 0xFBF8F0, 0x000000, 0x0000FF, 0x000000, 0xE8E2D1, 0xBBAE8D}},
    {"PUMPKIN", "Pumpkin", {0x808080, 0x808080, 0x757575, 0x000000, 0x800000, 0xFEE17A, 0xFEE17A, 0xFEE17A, 0x202020, 0x000000, 0x151515, 0x313131, 0x808080, 0x000080, 0x00FF00, 0x800000, 0xFFFF00, 0x800000, 0xFFFF00, 0x000080, 0xFFFFFF, 0x000000, 0xA0A0A0, 0x858585, 0xFDA219, 0x00FF00, 0xE6E6E6, 0x343434, 0x000000}},
    {"SEVEN", "Seven", {0xD7E6FF, 0xD7E6FF, 0xE3EFFF, 0x000000, 0x000000, 0xFEE17A, 0x0080FF, 0x000000, 0xE3EFFF, 0x808080, 0xFFFFFF, 0xA69C8A, 0x808080, 0x0000FF, 0x008000, 0x800000, 0x000080, 0x800000, 0x000080, 0x800000, 0x000080, 0x000000, 0xFFFFFF, 0xE3EFFF, 0x000080, 0xFF0000, 0x000000, 0xF5F7F9, 0xE5E5E5}},
    {"SHARP", "Sharp", {0xBEC0CF, 0xBEC0CF, 0xB4B4C8, 0x000000, 0x000080, 0xFEE17A, 0xFEE17A, 0x000000, 0xBEC0CF, 0x808080, 0xD8D9E2, 0xD6D0C9, 0x808080, 0x0000FF, 0x008000, 0x800000, 0x000080, 0x800000, 0x000080, 0x800000, 0x000080, 0x000000, 0xD8D9E2, 0xBEC0CF, 0x000000, 0xFF0000, 0xE6E8F2, 0x626677, 0x626677}},
    {"STARDUST", "Stardust", {0xEFF2F8, 0xEFF2F8, 0xF5F7FD, 0x000000, 0x000000, 0xFEE17A, 0xFEE17A, 0x000080, 0xEFF2F8, 0x000080, 0xFFFFFF, 0xA2998C, 0x808080, 0x0000FF, 0x008000, 0x800000, 0x000080, 0x800000, 0x000080, 0x800000, 0x000080, 0x000000, 0xFFFFFF, 0xEFF2F8, 0x000080, 0xC0C0C0, 0x000000, 0xA5B4D8, 0xACB3DB}},
    {"OFFICE2007BLACK", "Office2007Black", {0xF0F0F0, 0xF0F0F0, 0xF5F5F5, 0x000000, 0x000000, 0xFEE17A, 0xFEE17A, 0x000000, 0xB1B1B1, 0x808080, 0xC0C0C0, 0xAE9A89, 0x808080, 0x0000FF, 0x000000, 0x000080, 0x575757, 0x000080, 0x575757, 0x000080, 0x000000, 0x000000, 0xFFFFFF, 0xF0F1F2, 0xA37633, 0x808080, 0x000000, 0xE3E5E8, 0x6F7074}},
    {"OFFICE2007BLUE", "Office2007Blue", {0xE3EFFF, 0xE3EFFF, 0xE8F5FF, 0x000000, 0x000000, 0xFEE17A, 0xFEE17A, 0x000080, 0xE3EFFF, 0x808080, 0xFFFFFF, 0xA59890, 0x808080, 0x0000FF, 0x000000, 0x000080, 0x575757, 0x000080, 0x575757, 0x000080, 0x808080, 0x000000, 0xFFFFFF, 0xE3EFFF, 0x808080, 0xFF0000, 0x000000, 0xD9E9FF, 0x6593CF}},
    {"OFFICE2007SILVER", "Office2007Silver", {0xF0F1F2, 0xF0F1F2, 0xF5F6F7, 0x000000, 0x000000, 0xFEE17A, 0xFEE17A, 0x000000, 0xF0F1F2, 0x808080, 0xFFFFFF, 0x808080, 0x808080, 0x0000FF, 0x000000, 0x000080, 0x575757, 0x000080, 0x575757, 0x000080, 0x000000, 0x000000, 0xFFFFFF, 0xF0F1F2, 0x808080, 0xFF0000, 0x000000, 0xE0E2E6, 0x6F7074}},
    {"OFFICE2010BLACK", "Office2010Black", {0x838383, 0x838383, 0x7E7E7E, 0x000000, 0x000000, 0xFEE17A, 0xFEE17A, 0x000000, 0x707070, 0x000000, 0x838383, 0xAE9A89, 0x808080, 0x000080, 0x00FF00, 0x800000, 0xFFFF00, 0x800000, 0xFFFF00, 0x000080, 0x000000, 0x000000, 0xA3A3A3, 0x838383, 0xFA9B0A, 0x00FFFF, 0xFFFFFF, 0x6F6F6F, 0x484848}},
    {"OFFICE2010BLUE", "Office2010Blue", {0xCFDDEE, 0xCFDDEE, 0xDFEDFE, 0x000000, 0x000000, 0xFEE17A, 0xFEE17A, 0x000080, 0xCFDDEE, 0x808080, 0xDFEDFE, 0xA59890, 0x808080, 0x0000FF, 0x000000, 0x000080, 0x575757, 0x000080, 0x575757, 0x000080, 0x808080, 0x000000, 0xDFEDFE, 0xCFDDEE, 0x40679E, 0x008000, 0x1E395B, 0xE6EFFB, 0x849DBD}},
    {"OFFICE2010SILVER", "Office2010Silver", {0xE9EDF1, 0xE9EDF1, 0xEEF3F6, 0x000000, 0x000000, 0xFEE17A, 0xFEE17A, 0x000000, 0xE9EDF1, 0x808080, 0xFFFFFF, 0x808080, 0x808080, 0x0000FF, 0x000000, 0x000080, 0x575757, 0x000080, 0x575757, 0x000080, 0x000000, 0x000000, 0xFFFFFF, 0xE9EDF1, 0x40679E, 0x008000, 0x3B3B3B, 0xF1F3F7, 0xA5ACB5}},
};
// clang-format on

// Texts thinner than a letter (seven segments, dot cells) need the contrast of small text; a
// missing file's row is meant to look dimmed and needs only that of large text.
constexpr double kSmallText = 4.5;
constexpr double kDimmedText = 3.0;

// Takes the 8-bit channel at shift, scales it to 0..1 and linearises it; e.g. 0xFF gives 1.0 and
// 0x00 gives 0.
double Channel(uint32_t colour, int shift)
{
    const double c = double((colour >> shift) & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t colour)
{
    // Shift 16 is weighted as red and shift 0 as blue, which is why colours are read as 0xRRGGBB;
    // white gives 1 and black 0.
    return 0.2126 * Channel(colour, 16) + 0.7152 * Channel(colour, 8) + 0.0722 * Channel(colour, 0);
}

// Blends each channel separately and rounds. Share 0 returns from and share 1 returns to, while
// 0.5 between 0x000000 and 0xFFFFFF gives 0x808080, as lround rounds 127.5 up.
uint32_t Mix(uint32_t from, uint32_t to, double share)
{
    uint32_t mixed = 0;
    for (int shift : {16, 8, 0}) {
        const double a = double((from >> shift) & 0xFF);
        const double b = double((to >> shift) & 0xFF);
        mixed |= uint32_t(std::lround(a + (b - a) * share)) << shift;
    }
    return mixed;
}

}  // namespace

double ContrastRatio(uint32_t a, uint32_t b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The order of a and b does not matter; the result runs from 1 for equal colours to 21 for
    // black against white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t LegibleOn(uint32_t colour, uint32_t background, double minimum)
{
    // The one background is passed as both grounds.
    return LegibleOnBoth(colour, background, background, minimum);
}

uint32_t LegibleOnBoth(uint32_t colour, uint32_t a, uint32_t b, double minimum)
{
    // The top byte is dropped from all three so it takes no part in the mixing or the comparisons.
    colour &= 0xFFFFFF;
    a &= 0xFFFFFF;
    b &= 0xFFFFFF;
    const auto worst = [a, b](uint32_t c) {
        return std::min(ContrastRatio(c, a), ContrastRatio(c, b));
    };
    // Example with minimum 4.5: 0x808080 on black reaches about 5.3 and is returned unchanged.
    if (worst(colour) >= minimum) return colour;
    // The pole further from the grounds gives the most room; the hue stays as long as it can.
    const uint32_t pole = worst(0xFFFFFF) >= worst(0x000000) ? 0xFFFFFF : 0x000000;
    // Twenty steps of 5 percent, and step 20 is the pole itself. Example: 0x404040 on black scores
    // about 2.0 and white is the pole. Step 5 gives 0x707070 at about 4.2, and step 6 gives
    // 0x797979 at about 4.8, which is returned.
    for (int step = 1; step <= 20; ++step) {
        const uint32_t moved = Mix(colour, pole, step / 20.0);
        if (worst(moved) >= minimum) return moved;
    }
    // Reached only when even the pole falls short of minimum.
    return pole;
}

const QStringList& TSkinScheme::Names()
{
    // Built once, in table order, so an index into Names matches a row of the table.
    static const QStringList names = [] {
        QStringList list;
        for (const SkinRow& row : kRows) list << QString::fromLatin1(row.shownName);
        return list;
    }();
    return names;
}

int TSkinScheme::RowOf(const QString& name)
{
    // Case and leading or trailing blanks are ignored, e.g. " office2010blue " finds
    // OFFICE2010BLUE; an unknown name gives row 0.
    const QString upper = name.trimmed().toUpper();
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (upper == QLatin1String(kRows[i].tableName)) return int(i);
    return 0;
}

bool TSkinScheme::Applies(const QString& name)
{
    // An empty name or "0" means no skin applies; any other text applies, even one RowOf does not
    // know and maps to row 0.
    return !name.isEmpty() && name != QLatin1String("0");
}

QString TSkinScheme::TableName() const
{
    return QString::fromLatin1(kRows[row_].tableName);
}

uint32_t TSkinScheme::operator[](Field field) const
{
    return kRows[row_].colours[size_t(field)];
}

TSpectrumBars::TColours TSkinScheme::Spectrum() const
{
    const TSkinScheme& s = *this;
    return {s[Field::Background], s[Field::SpectrumBar], s[Field::SpectrumCap]};
}

TSkinScheme::TDisplayColours TSkinScheme::DisplayColours(Display kind) const
{
    const TSkinScheme& s = *this;
    const uint32_t back = s[Field::DisplayBack];
    Field name = Field::InfoName;
    Field value = Field::InfoValue;
    Field unit = Field::InfoUnit;
    // Info keeps the three Info fields. The time displays use their Value field for both value and
    // unit, and Drive uses InfoValue for all three.
    switch (kind) {
        case Display::Time:
            name = Field::TimeName;
            value = unit = Field::TimeValue;
            break;
        case Display::Duration:
            name = Field::DurationName;
            value = unit = Field::DurationValue;
            break;
        case Display::Remaining:
            name = Field::RemainName;
            value = unit = Field::RemainValue;
            break;
        case Display::Info:
            break;
        case Display::Drive:
            name = value = unit = Field::InfoValue;
            break;
    }
    // Each text colour is made legible on DisplayBack at the small-text minimum.
    return {back, LegibleOn(s[name], back, kSmallText), LegibleOn(s[value], back, kSmallText),
            LegibleOn(s[unit], back, kSmallText)};
}

TSkinScheme::TTitleColours TSkinScheme::TitleColours() const
{
    const TSkinScheme& s = *this;
    const uint32_t back = s[Field::DisplayBack];
    const uint32_t end = s[Field::TitleGradient];
    const uint32_t text = s[Field::InfoValue];
    // The title text must read on both ends of the gradient, DisplayBack and TitleGradient.
    return {back, end, LegibleOnBoth(text, back, end, kSmallText)};
}

TSkinScheme::TGridColours TSkinScheme::PlaylistColours() const
{
    // Starts from the grid set and replaces only its text colour.
    TGridColours c = GridColours();
    const TSkinScheme& s = *this;
    // The text stands on both row bands.
    const uint32_t text = s[Field::PlaylistText];
    c.text = LegibleOnBoth(text, c.oddRow, c.evenRow, kSmallText);
    return c;
}

TSkinScheme::TGridColours TSkinScheme::GridColours() const
{
    const TSkinScheme& s = *this;
    const uint32_t odd = s[Field::OddRow];
    const uint32_t even = s[Field::EvenRow];
    const uint32_t header = s[Field::FixedCells];
    // The brace order must follow TGridColours' member order. The missing-file colour is held only
    // to the dimmed minimum, and the header text is measured on FixedCells alone.
    return {s[Field::Background],
            odd,
            even,
            LegibleOnBoth(s[Field::GridText], odd, even, kSmallText),
            s[Field::GridLines],
            LegibleOnBoth(s[Field::MissingFile], odd, even, kDimmedText),
            s[Field::IncSearch],
            header,
            LegibleOn(s[Field::PlaylistSecondFont], header, kSmallText),
            s[Field::FixedLines]};
}

TSkinScheme::TClockColours TSkinScheme::ClockColours() const
{
    const TSkinScheme& s = *this;
    // The text is measured only against Background, not against OddRow.
    return {s[Field::Background], s[Field::OddRow],
            LegibleOn(s[Field::PlaylistText], s[Field::Background], kSmallText)};
}
