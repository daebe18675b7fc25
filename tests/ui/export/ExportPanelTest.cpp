/*
 * Tests the export panel and its progress dialog. TExportPanel shows the target folder as a tree
 * and the selected folder's files in FileList; ExportFiles copies into that folder. Drops on
 * FileList copy titles and write one .m3u8 per playlist, taking each playlist's titles from the
 * PlaylistFiles callback. Questions go to a ScriptedQuestions object whose answers are set ahead
 * with Script. TExportFiles runs its work function off the window thread, and TThreadQuestions
 * carries a question from there back to the window's questions object.
 */
#include "core/export/TExportJob.h"
#include "support/FakeOperator.h"
#include "support/TestFiles.h"
#include "ui/export/TExportFiles.h"
#include "ui/export/TExportPanel.h"
#include "ui/export/TThreadQuestions.h"
#include "ui/widgets/TValueView.h"

#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <thread>

class ExportPanelTest : public QObject {
    Q_OBJECT
private slots:
    void TreeFilesAndDriveValuesOfTheTarget()
    {
        QTemporaryDir dir;
        WriteAll(dir.filePath(QStringLiteral("stick/Rock/Live/a.mp3")), QByteArray(2048, 'a'));
        WriteAll(dir.filePath(QStringLiteral("stick/Rock/notes.txt")), "x");
        ScriptedQuestions questions;
        QString last;
        TExportPanel panel(questions, last);
        panel.SetExportFolder(dir.filePath(QStringLiteral("stick")));

        QTreeWidgetItem* root = panel.ExportTree->topLevelItem(0);
        QVERIFY(root);
        // The root is labelled with the folder and a trailing slash and has one child, Rock, whose
        // first child is Live.
        QCOMPARE(root->text(0),
                 QStringLiteral("Export [%1/]").arg(dir.filePath(QStringLiteral("stick"))));
        QCOMPARE(root->childCount(), 1);
        QTreeWidgetItem* live = root->child(0)->child(0);
        QVERIFY(live);
        QCOMPARE(live->text(0), QStringLiteral("Live"));
        panel.ExportTree->setCurrentItem(live);
        QCOMPARE(panel.FileList->topLevelItemCount(), 1);
        // The 2048-byte file shows as "2.0 k" in the size column.
        QCOMPARE(panel.FileList->topLevelItem(0)->text(1), QStringLiteral("2.0 k"));
        QVERIFY(panel.DriveMemValue->ValueText() != QStringLiteral("--"));

        // An export into the selected folder lists the new file once, also when repeated.
        const QString source = dir.filePath(QStringLiteral("music/b.mp3"));
        WriteAll(source, QByteArray(100, 'b'));
        // The second export of the same file asks whether to overwrite; the scripted yes lets it
        // through, and the list still holds two entries, a.mp3 and b.mp3.
        questions.Script(kAnswerYes);  // the overwrite question of the second run
        QVERIFY(panel.ExportFiles({source}));
        QVERIFY(panel.ExportFiles({source}));
        QCOMPARE(panel.FileList->topLevelItemCount(), 2);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("stick/Rock/Live/b.mp3"))));
    }

    void EveryDroppedPlaylistGetsItsM3u8()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("stick")));
        QStringList files;
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
            files << dir.filePath(QStringLiteral("music/") + QLatin1String(name));
            WriteAll(files.back(), QByteArray(64, 'x'));
        }
        ScriptedQuestions questions;
        QString last;
        TExportPanel panel(questions, last);
        panel.SetExportFolder(dir.filePath(QStringLiteral("stick")));
        // Party lists b before a and Ruhig only c; that order is checked in the written playlist.
        panel.PlaylistFiles = [&files](const QString& name) {
            return name == "Party" ? QStringList{files[1], files[0]} : QStringList{files[2]};
        };
        panel.show();  // drops reach only a shown drop site
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QMimeData mime;
        // One drop carries both formats: the title paths joined by newlines and the playlist names
        // joined the same way.
        mime.setData(TExportPanel::kTitlesMime, files.join('\n').toUtf8());
        mime.setData(TExportPanel::kPlaylistsMime, QByteArray("Party\nRuhig"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Sent to the viewport, where the tree widget receives its drag and drop events.
        QCoreApplication::sendEvent(panel.FileList->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel.FileList->viewport(), &drop);
        const QString party = dir.filePath(QStringLiteral("stick/Party.m3u8"));
        const QString calm = dir.filePath(QStringLiteral("stick/Ruhig.m3u8"));
        // Polled with QTRY, so the files may appear after the drop event has returned.
        QTRY_VERIFY(QFile::exists(party) && QFile::exists(calm));
        QFile partyFile(party);
        QVERIFY(partyFile.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(partyFile.readAll());
        QVERIFY2(text.indexOf("b.mp3") >= 0 && text.indexOf("b.mp3") < text.indexOf("a.mp3") &&
                     !text.contains("c.mp3"),
                 qPrintable(text));
    }

    void DialogStaysResponsiveAndQuestionsReachTheWindowThread()
    {
        ScriptedQuestions window;
        // The window answers No; the work function must get that answer back through
        // TThreadQuestions.
        window.Script(kAnswerNo);
        TExportFiles dialog;
        TThreadQuestions questions(window, &dialog);
        int answer = 0;
        bool askedOffThread = false;
        int ticks = 0;
        // A 5 ms timer on the window thread; it can only tick if that thread keeps running its
        // event loop during Run.
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(5);
        dialog.Run(100, {}, ProgressJob::ExportFiles, [&](ProgressReporter& progress) {
            askedOffThread = QThread::currentThread() != dialog.thread();
            // 101 updates of about 2 ms each leave the timer time to tick several times while the
            // work runs.
            for (int i = 0; i <= 100; ++i) {
                progress.UpdateItem(i, 100);
                progress.Update(i, QStringLiteral("a.mp3"), {});
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            answer = questions.Question(QStringLiteral(" Frage "), QStringLiteral("?"));
        });
        QVERIFY(askedOffThread);
        QCOMPARE(answer, kAnswerNo);
        QCOMPARE(int(window.asked.size()), 1);
        QVERIFY(ticks > 2);  // the window thread ran its timers during the copy
        // After Run the bar and the file label keep the last update's values, 100 and a.mp3.
        QCOMPARE(dialog.MajorProgress->value(), 100);
        QCOMPARE(dialog.Filename->text(), QStringLiteral("a.mp3"));
    }
};

QTEST_MAIN(ExportPanelTest)
#include "ExportPanelTest.moc"
