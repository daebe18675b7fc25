#pragma once

#include <QStringView>

#include <cstring>

// The database's order of paths: letter case ignored. Paths of one library share long prefixes
// ("/music/Artist/Album/"), so the equal part is skipped as plain memory first; where the first
// differing characters are ASCII their lower-case forms decide, and only the rest of other
// paths takes the full comparison without case.
inline int ComparePathsNoCase(QStringView a, QStringView b)
{
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same + 4 <= shorter) {
        quint64 wa = 0;
        quint64 wb = 0;
        std::memcpy(&wa, pa + same, sizeof wa);
        std::memcpy(&wb, pb + same, sizeof wb);
        if (wa != wb) break;
        same += 4;
    }
    while (same < shorter && pa[same] == pb[same]) ++same;
    if (same == shorter) return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const char16_t ca = pa[same];
    const char16_t cb = pb[same];
    if (ca < 0x80 && cb < 0x80 && lower(ca) != lower(cb)) return lower(ca) < lower(cb) ? -1 : 1;
    // Never split a surrogate pair: the rest starts at a whole character.
    if (same > 0 && QChar::isHighSurrogate(pa[same - 1])) --same;
    return a.sliced(same).compare(b.sliced(same), Qt::CaseInsensitive);
}

inline bool LessPathNoCase(QStringView a, QStringView b)
{
    return ComparePathsNoCase(a, b) < 0;
}
