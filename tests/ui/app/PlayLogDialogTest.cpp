/*
 * Checks the play-log dialog against a log written to a temporary folder. Three plays are
 * appended, the dialog opens on a given date, and the count label, entry list and HTML are read
 * back as the period changes. The period is then saved to CSV and compared byte for byte with a
 * UTF-8 byte-order mark followed by TPlayLog::CsvText of the same entries. A save into a folder
 * that does not exist must raise exactly one question, and ScriptedQuestions records every
 * question so the silence of the good save can be checked.
 */
#include "ui/app/TPlayLogDialog.h"

#include "support/FakeOperator.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class PlayLogDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The period's plays are counted as the dates change and saved as the log's CSV; a save
    // that fails is told, and nothing is left half written.
    void exportsThePeriodAndTellsAFailedSave()
    {
        QTemporaryDir dir;
        const TPlayLog log(dir.filePath("Log"));
        // Plays on the 1st, 12th and 13th of December; the 12th-to-13th period set below keeps two
        // of them.
        for (int day : {1, 12, 13})
            QVERIFY(log.Append({QDateTime(QDate(2026, 12, day), QTime(21, 0)), "Queen",
                                "Titel " + QString::number(day), "Album", 200, 180,
                                "/m/" + QString::number(day) + ".mp3"}));
        ScriptedQuestions questions;
        TPlayLogDialog dialog(log, QDate(2026, 12, 13), questions);
        auto* count = dialog.findChild<QLabel*>("Count");
        // The dialog opened on the 13th counts all three plays, so its starting period reaches
        // back at least to the 1st.
        QCOMPARE(count->text(), QString("3 gespielte Titel im Zeitraum"));
        dialog.SetPeriod(QDate(2026, 12, 12), QDate(2026, 12, 13));
        QCOMPARE(dialog.Entries().size(), size_t(2));
        QVERIFY(dialog.Html().contains("Titel 12"));
        // "Titel 1" alone would also match "Titel 12" and "Titel 13"; the following "<" makes the
        // check hit only the 1st's title.
        QVERIFY(!dialog.Html().contains("Titel 1<"));

        const QString out = dir.filePath("export.csv");
        QVERIFY(dialog.SaveTo(out));
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "\xEF\xBB\xBF" + TPlayLog::CsvText(dialog.Entries()).toUtf8());
        QVERIFY(questions.asked.empty());

        // The missing folders make the save fail, and the dialog reports it through the questions
        // object as well as returning false.
        QVERIFY(!dialog.SaveTo(dir.filePath("missing/folder/export.csv")));
        QCOMPARE(questions.asked.size(), size_t(1));
        QVERIFY(questions.asked.front().text.contains("konnte nicht gespeichert werden"));

        // A start after the end puts a message in the count label instead of a count.
        dialog.SetPeriod(QDate(2026, 12, 14), QDate(2026, 12, 13));
        QCOMPARE(count->text(), QString("Das Ende liegt vor dem Anfang."));
        dialog.SetPeriod(QDate(2026, 12, 1), QDate(2026, 12, 13));
        // A picture of the dialog is saved only when DUOMIX_SHOT_DIR is set.
        const QByteArray shots = qgetenv("DUOMIX_SHOT_DIR");
        if (!shots.isEmpty()) {
            dialog.show();
            dialog.grab().save(QString::fromLocal8Bit(shots) + "/playlog-dialog.png");
        }
    }
};

QTEST_MAIN(PlayLogDialogTest)
#include "PlayLogDialogTest.moc"
