/*
 * Picks the largest unit the byte count exceeds and prints the quotient with the style's decimals;
 * counts up to 1024 stay whole bytes.
 */
#include "ExportSizeText.h"

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1048576;
constexpr qint64 kGiB = 1073741824;

struct Formats {
    int gigaDecimals;
    int megaDecimals;
    int kiloDecimals;
};

Formats FormatsOf(TSizeTextStyle style)
{
    switch (style) {
        case TSizeTextStyle::Drive:
            return {1, 1, 2};
        case TSizeTextStyle::Scan:
            return {2, 2, 1};
        case TSizeTextStyle::Added:
            break;
    }
    // Added uses one decimal for every unit.
    return {1, 1, 1};
}

QString Scaled(qint64 bytes, qint64 unit, int decimals, const char* suffix)
{
    return QString::number(double(bytes) / double(unit), 'f', decimals) + QLatin1Char(' ') +
           QLatin1String(suffix);
}

}  // namespace

QString SizeText(qint64 bytes, TSizeTextStyle style)
{
    const Formats formats = FormatsOf(style);
    // The thresholds are strict: exactly 1048576 bytes shows as "1024.00 k" in Drive style, and
    // exactly 1024 as "1024 b".
    if (bytes > kGiB) return Scaled(bytes, kGiB, formats.gigaDecimals, "G");
    if (bytes > kMiB) return Scaled(bytes, kMiB, formats.megaDecimals, "M");
    if (bytes <= kKiB) return QString::number(bytes) + QStringLiteral(" b");
    return Scaled(bytes, kKiB, formats.kiloDecimals, "k");
}
