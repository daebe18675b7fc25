#pragma once

#include <QDate>
#include <QLoggingCategory>
#include <QString>

// One logging category per folder of the program. Messages go to stderr and, once StartLogFile
// ran, to a daily file "Duomix-YYYY-MM-DD.log" in the log folder; files older than 14 days are
// removed when the log starts. Any thread but an audio callback may log; the file is written
// under a lock.
Q_DECLARE_LOGGING_CATEGORY(lcBase)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcTitles)
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
Q_DECLARE_LOGGING_CATEGORY(lcMusicDb)
Q_DECLARE_LOGGING_CATEGORY(lcPlaylist)
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
Q_DECLARE_LOGGING_CATEGORY(lcDecks)
Q_DECLARE_LOGGING_CATEGORY(lcViews)
Q_DECLARE_LOGGING_CATEGORY(lcExport)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace Logging {

inline constexpr int kKeepDays = 14;

// Installs the message handler that writes to stderr and to the day's file in the folder
// (created when missing). Files "Duomix-*.log" older than kKeepDays before today are removed.
// False when the folder cannot be made; messages then still reach stderr.
bool StartLogFile(const QString& folder, QDate today = QDate::currentDate());
// Back to Qt's own handler; the file is closed.
void StopLogFile();
// The file messages go to now; empty before StartLogFile.
QString CurrentLogFile();
// "Duomix-2026-12-13.log"
QString LogFileName(QDate day);

// Inside a catch block: the text of the exception being handled ("unbekannte Ausnahme" when it
// is not a std::exception).
QString CaughtText();
// Inside a catch block: logs "<where>: <exception text>" as a critical message of the category.
void LogCaught(const QLoggingCategory& category, const char* where);

}  // namespace Logging
