#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One heard play for the music report: when it started, what it was, how long it sounded.
struct TPlayLogEntry {
    QDateTime Start;
    QString Interpret;
    QString Title;
    QString Album;
    int LengthS = 0;
    int PlayedS = 0;
    QString File;

    bool operator==(const TPlayLogEntry&) const = default;
};

// The play log: one CSV file per month, "Abspielprotokoll-YYYY-MM.csv" in the log folder, one line
// per play. A line is appended with a single write and synced, so a crash loses at most the line
// being written. Such a torn line gets its line end before the next play is appended, and the
// reader names it as unreadable and goes on at the next line, so no later play is lost with it.
class TPlayLog {
public:
    explicit TPlayLog(QString folder) : folder_(std::move(folder)) {}

    // Appends the line to its month's file (with the header when the file is new). False with a
    // German reason when the folder or file cannot be written.
    bool Append(const TPlayLogEntry& entry, QString* error = nullptr) const;
    // The plays of the days from..to (both included), oldest first. Unreadable month files and
    // lines are named in `problems`; what could be read is still returned.
    std::vector<TPlayLogEntry> Read(QDate from, QDate to, QStringList* problems = nullptr) const;

    QString FileOf(QDate month) const;
    static QString FileName(QDate month);  // "Abspielprotokoll-2026-12.csv"
    static QString Header();
    static QString Line(const TPlayLogEntry& entry);  // without the line end
    static std::optional<TPlayLogEntry> Parse(const QString& line);
    // Header and lines, CR LF ends, as the export writes them.
    static QString CsvText(const std::vector<TPlayLogEntry>& entries);

private:
    QString folder_;
};
