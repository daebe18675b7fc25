/*
 * Builds the name of the playlist a run or an import creates: group, year, month with its German
 * name, then day and time, joined by backslashes as parts of the playlist tree.
 */
#include "RunPlaylistName.h"

#include <array>

QString GermanMonthName(int month)
{
    static const std::array<QString, 12> names = {
        QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
        QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
        QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    // Months outside 1 to 12 give an empty name.
    return month >= 1 && month <= 12 ? names[size_t(month - 1)] : QString();
}

QString RunPlaylistName(const QString& group, const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    // Pads to two digits, so 5 becomes "05"; a four-digit year stays as it is.
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return group + QLatin1Char('\\') + two(d.year()) + QLatin1Char('\\') + two(d.month()) +
           QStringLiteral(" (") + GermanMonthName(d.month()) + QStringLiteral(")\\") +
           two(d.day()) + QStringLiteral(" (") + two(t.hour()) + QLatin1Char(':') +
           two(t.minute()) + QLatin1Char(':') + two(t.second()) + QLatin1Char(')');
}
