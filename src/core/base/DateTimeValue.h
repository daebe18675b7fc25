#pragma once

#include <QDateTime>

// Date-time values as the files store them: days since 30 Dec 1899, the fraction being the
// time of day, in local time.
double ToDateTimeValue(const QDateTime& moment);
QDateTime FromDateTimeValue(double value);
