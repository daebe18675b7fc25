/*
 * Converts between QDateTime and the files' day-count doubles, always in local time; whole days
 * count from the epoch and the fraction, the time of day, takes the sign of the day.
 */
#include "DateTimeValue.h"

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

}  // namespace

double ToDateTimeValue(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    const double days = double(kEpoch.daysTo(local.date()));
    const double fraction = double(local.time().msecsSinceStartOfDay()) / kMsPerDay;
    // Before the epoch the fraction counts forward from the (negative) day, as the files do.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime FromDateTimeValue(double value)
{
    const double whole = std::trunc(value);
    const double fraction = std::fabs(value - whole);
    // Rounding can reach a whole day: 2.9999999999 gives 86400000 ms, so the next lines turn it
    // into 0 ms of day 3.
    auto ms = qint64(std::llround(fraction * kMsPerDay));
    qint64 days = qint64(whole);
    if (ms >= qint64(kMsPerDay)) {
        ms -= qint64(kMsPerDay);
        days += value < 0 ? -1 : 1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}
