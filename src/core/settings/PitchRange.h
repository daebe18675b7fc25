#pragma once

#include <QString>

#include <array>
#include <optional>

// One choice of the pitch bar's range ("System" "PichRange"), in hundredths of a semitone.
struct PitchRangeItem {
    int Index;
    int Min;
    int Max;
    int Ticks;
    const char* Text;

    QString DisplayText() const { return QString::fromUtf8(Text); }
};

inline constexpr std::array<PitchRangeItem, 7> kPitchRanges = {{
    {0, -50, 50, 10, "(Min: -0.5)  <-->  (Max: 0.5)"},
    {1, -100, 100, 20, "(Min: -1.0)  <-->  (Max: 1.0)"},
    {2, -200, 200, 40, "(Min: -2.0)  <-->  (Max: 2.0)"},
    {3, -300, 300, 60, "(Min: -3.0)  <-->  (Max: 3.0)"},
    {4, -400, 400, 80, "(Min: -4.0)  <-->  (Max: 4.0)"},
    {5, -500, 500, 100, "(Min: -5.0)  <-->  (Max: 5.0)"},
    {6, -600, 600, 120, "(Min: -6.0)  <-->  (Max: 6.0)"},
}};

// None for an index outside 0..6: the bar then stays as it is.
inline std::optional<PitchRangeItem> PitchRange(int index)
{
    if (index < 0 || index >= int(kPitchRanges.size())) return std::nullopt;
    return kPitchRanges[size_t(index)];
}
