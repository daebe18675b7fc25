#pragma once

#include <QDateTime>
#include <QString>

// German month name, 1 = "Januar".
QString GermanMonthName(int month);

// "<group>\2026\03 (März)\05 (14:05:09)": the playlist a run or an import creates under its group.
QString RunPlaylistName(const QString& group, const QDateTime& moment);
