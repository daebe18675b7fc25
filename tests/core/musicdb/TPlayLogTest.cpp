#include "core/musicdb/TPlayLog.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TPlayLogEntry Entry(QDateTime start, QString title)
{
    return TPlayLogEntry{start,
                         QStringLiteral("Künstler"),
                         title,
                         QStringLiteral("Album"),
                         215,
                         200,
                         QStringLiteral("/musik/") + title + QStringLiteral(".mp3")};
}

// Texts from tags reach a spreadsheet: separators, quotes and line ends stay inside their field,
// and a text that would be read as a formula is guarded, and read back as it was.
TEST(TPlayLog, FieldsSurviveTheRoundTrip)
{
    const QDateTime start(QDate(2026, 12, 13), QTime(21, 4, 5));
    for (const QString& text :
         {QStringLiteral("Plain"), QStringLiteral("A;B"), QStringLiteral("Say \"hi\""),
          QStringLiteral("Zwei\nZeilen"), QStringLiteral("=HYPERLINK(\"x\")"),
          QStringLiteral("-Intro-"), QStringLiteral("'quoted"), QString()}) {
        TPlayLogEntry e = Entry(start, text);
        e.Interpret = text;
        const QString line = TPlayLog::Line(e);
        EXPECT_FALSE(line.startsWith(u'=')) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral(";=")) || line.contains(QStringLiteral(";-")))
            << "a formula lead is guarded: " << line.toStdString();
        const auto back = TPlayLog::Parse(line);
        ASSERT_TRUE(back) << line.toStdString();
        EXPECT_EQ(*back, e) << line.toStdString();
    }
    EXPECT_EQ(TPlayLog::Line(Entry(start, QStringLiteral("T"))),
              QStringLiteral("13.12.2026;21:04:05;Künstler;T;Album;3:35;3:20;/musik/T.mp3"));
    for (const QString& bad : {QStringLiteral("13.12.2026;21:04:05;a;b"),
                               QStringLiteral("31.02.2026;21:04:05;a;b;c;1:00;0:30;f"),
                               QStringLiteral("13.12.2026;21:04:05;\"open;b;c;1:00;0:30;f")})
        EXPECT_FALSE(TPlayLog::Parse(bad)) << bad.toStdString();
}

// Lines go into their month's file under one header; a period reads across months, oldest
// first, and a torn last line (a crash while writing it) is not taken.
TEST(TPlayLog, AppendsByMonthAndReadsAPeriod)
{
    QTemporaryDir dir;
    const TPlayLog log(dir.filePath(QStringLiteral("Log")));
    const std::vector<TPlayLogEntry> plays{
        Entry(QDateTime(QDate(2026, 11, 30), QTime(23, 58, 0)), QStringLiteral("Nov")),
        Entry(QDateTime(QDate(2026, 12, 1), QTime(0, 2, 0)), QStringLiteral("Dez1")),
        Entry(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0)), QStringLiteral("Dez31")),
        Entry(QDateTime(QDate(2027, 1, 1), QTime(0, 3, 0)), QStringLiteral("Jan"))};
    for (const TPlayLogEntry& e : plays) ASSERT_TRUE(log.Append(e));

    QFile december(log.FileOf(QDate(2026, 12, 1)));
    ASSERT_TRUE(december.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(december.readAll());
    december.close();
    EXPECT_EQ(text.count(TPlayLog::Header()), 1);
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 3);

    EXPECT_EQ(log.Read(QDate(2026, 11, 1), QDate(2027, 1, 31)), plays);
    EXPECT_EQ(log.Read(QDate(2026, 12, 1), QDate(2026, 12, 31)),
              (std::vector<TPlayLogEntry>{plays[1], plays[2]}));
    EXPECT_TRUE(log.Read(QDate(2026, 12, 2), QDate(2026, 12, 1)).empty());

    ASSERT_TRUE(december.open(QIODevice::Append));
    december.write("14.12.2026;20:00:00;Halb;geschrie");
    december.close();
    QStringList problems;
    EXPECT_EQ(log.Read(QDate(2026, 12, 1), QDate(2026, 12, 31), &problems).size(), 2u);
    // Issue 31: a torn line is named (the tool ends with 1), though the plays around it count.
    EXPECT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.value(0).endsWith(QStringLiteral("Zeile 4 ist unlesbar")))
        << problems.join(", ").toStdString();

    const QString csv = TPlayLog::CsvText({plays[1]});
    EXPECT_EQ(csv, TPlayLog::Header() + QStringLiteral("\r\n") + TPlayLog::Line(plays[1]) +
                       QStringLiteral("\r\n"));
}

// Issue 31, mend 9: a torn last line (a crash, a full disk) swallows no later play. The next
// append gives it its line end first; the reader names it and goes on at the next line, also when
// the torn line left a quote open.
TEST(TPlayLog, ATornLineSwallowsNoLaterPlay)
{
    const struct {
        const char* name;
        QByteArray torn;
    } cases[] = {
        {"plain", "14.12.2026;20:00:00;Halb;geschrie"},
        {"open quote", "14.12.2026;20:00:00;\"Halb;geschrie"},
        {"quote and separator", "14.12.2026;20:00:00;\"A;B\";\"C"},
        {"only a date", "14.12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const TPlayLog log(dir.filePath(QStringLiteral("Log")));
        const TPlayLogEntry before =
            Entry(QDateTime(QDate(2026, 12, 14), QTime(19, 0, 0)), QStringLiteral("Vorher"));
        ASSERT_TRUE(log.Append(before));
        QFile file(log.FileOf(QDate(2026, 12, 1)));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(c.torn);
        file.close();
        std::vector<TPlayLogEntry> after;
        for (int i = 0; i < 3; ++i) {
            after.push_back(Entry(QDateTime(QDate(2026, 12, 14), QTime(21, i, 0)),
                                  QStringLiteral("Nachher %1").arg(i)));
            ASSERT_TRUE(log.Append(after.back()));
        }
        // With a title that spans two lines after the torn one: still read whole.
        TPlayLogEntry twoLines =
            Entry(QDateTime(QDate(2026, 12, 14), QTime(22, 0, 0)), QStringLiteral("Zwei\nZeilen"));
        ASSERT_TRUE(log.Append(twoLines));
        QStringList problems;
        const auto read = log.Read(QDate(2026, 12, 1), QDate(2026, 12, 31), &problems);
        std::vector<TPlayLogEntry> expected{before};
        expected.insert(expected.end(), after.begin(), after.end());
        expected.push_back(twoLines);
        EXPECT_EQ(read, expected);
        EXPECT_EQ(problems,
                  QStringList{file.fileName() + QStringLiteral(", Zeile 3 ist unlesbar")});
    }
}

TEST(TPlayLog, AnUnwritableFolderIsToldNotSwallowed)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("Log")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    QString error;
    EXPECT_FALSE(TPlayLog(blocker.fileName())
                     .Append(Entry(QDateTime::currentDateTime(), QStringLiteral("x")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Log"))) << error.toStdString();
}

}  // namespace
