#pragma once

#include <QString>

#include <functional>
#include <vector>

// Puts a day's backup ("Backup/YYYY-MM-DD" of the data folder, FileGuard) back in place of the
// operator's files, as one step: every file of the day is read and written beside its target
// first; only when all of them are there are they renamed over their targets, and a rename that
// fails puts back the files renamed before it. So a failure part-way leaves the files as they
// were, never a mix of two days. The files replaced go into today's backup first, as every
// write of the program's files does.
class TBackupRestore {
public:
    struct Item {
        QString source;  // in the day's folder
        QString target;
    };
    enum class Refusal {
        None,
        BadDayName,  // not "YYYY-MM-DD" (a path, "..", a date that does not exist)
        NoSuchDay,   // no such folder in the backup folder
        EmptyDay,    // the folder holds no file
    };

    // settingsFile: where a backed-up file of its name goes back to (the rest go to the data
    // folder).
    TBackupRestore(QString dataFolder, QString settingsFile);

    // Checks the day and lists what it would replace.
    Refusal Prepare(const QString& day);
    const std::vector<Item>& Items() const { return items_; }
    QString DayFolder() const { return dayFolder_; }
    // German: why Prepare refused.
    QString RefusalText(Refusal refusal, const QString& day) const;

    // All or nothing; false with a German reason when nothing was changed (or everything put
    // back).
    bool Run(QString* failure);

    // --- tests: decides whether the rename over a target fails.
    static void SetRenameFaultForTests(std::function<bool(const QString& target)> fails);

private:
    QString dataFolder_;
    QString settingsFile_;
    QString dayFolder_;
    std::vector<Item> items_;
};
