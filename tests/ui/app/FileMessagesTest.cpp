// Issue 31: what the operator sees of the files' mends, in the real window. A failed write is
// told once and stays in the status bar until the file is written (mend 5); a layout name that
// would leave its folder is refused (mend 10); the missing-files check gives both counts (mend
// 8); the cover dialog names the titles it could not write (mend 11); a refresh tells how many
// edits it kept. With DUOMIX_SCREENSHOTS set to a folder, each is also saved as a picture there.
#include "support/TestFiles.h"
#include "ui/MainWindowRig.h"
#include "ui/UiTestSupport.h"
#include "ui/app/TDMMain.h"
#include "ui/app/TDMMessageBox.h"
#include "ui/app/TDmOperatorUi.h"
#include "ui/musicdb/TCreateCover.h"

#include "core/base/FileGuard.h"

#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The screen (on an X server) or the window, into DUOMIX_SCREENSHOTS/name.png when asked.
void Picture(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("DUOMIX_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    QPixmap shot;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (shot.isNull() && window) shot = window->grab();
    shot.save(QDir(folder).filePath(name + ".png"));
}

// Answers the next message box with its first button ("Ok", "Ja") once it is painted; its text
// goes to `text`, its picture to the screenshots. Call before what opens the box.
void TakeNextBox(QString& text, const QString& picture, std::function<void()> then = {})
{
    OnNextMessageBox(
        [&text, picture, then](TDMMessageBox* box) {
            QTest::qWait(250);  // painted
            text = box->Info->text();
            Picture(box, picture);
            if (then) then();
            box->Btn_1->click();
        },
        1000);
}

QByteArray LargeDatabase()
{
    QByteArray text = "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n";
    for (int i = 0; i < 1200; ++i) {
        text +=
            QStringLiteral("[/musik/Band %1/Titel %1.mp3]\r\n").arg(i, 4, 10, QChar('0')).toUtf8();
        text += "TAG=0 | Band | Titel | 0 | 0 | 0 | 0 | 0\r\nDATA=200 | 0 | 0 | 0 | 0\r\n";
    }
    return text;
}

}  // namespace

class FileMessagesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FileGuard::ResetForTests(); }
    void cleanup() { FileGuard::ResetForTests(); }

    void aFailedWriteIsToldOnceAndShownUntilWritten()
    {
        QTemporaryDir dir;
        const TEnvironment env = TestEnv(dir);
        WriteAll(dir.filePath("data/Duomix/3.0/DM_DB.dmd"), LargeDatabase());
        TDMMain w({}, env);
        QVERIFY(StartActive(w));
        auto* status = w.findChild<QLabel*>("StatusFileFailure");
        QVERIFY(status);
        QVERIFY(!status->isVisible());
        DMMusicDB& db = w.Core().MusicDB();
        TPlayerTitle* title = db.TitleAt(5);
        WithFullDisk([&] {
            db.SetNote({title}, 4);
            return true;
        });
        QVERIFY(title->Changed);
        // The disk is full for the day's backup too: both are told, the backup first.
        QString backup, text;
        TakeNextBox(backup, "mend4-backup", [&text] { TakeNextBox(text, "mend5-message"); });
        QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), 15000);
        QVERIFY2(backup.startsWith("Die tägliche Sicherung der Datei"), qPrintable(backup));
        QVERIFY2(text.contains("DM_DB.dmd\" konnte nicht gespeichert werden: Schreibfehler (kein "
                               "Speicherplatz)"),
                 qPrintable(text));
        QTRY_VERIFY(status->isVisible());
        QCOMPARE(status->text(), QString("Nicht gespeichert: DM_DB.dmd"));
        QVERIFY(status->toolTip().contains("kein Speicherplatz"));
        QTest::qWait(300);
        Picture(&w, "mend5-statusbar");
        // Told once: the next ticks show no second box.
        QTest::qWait(1200);
        QVERIFY(!qobject_cast<TDMMessageBox*>(QApplication::activeModalWidget()));
        // Written at the next save: the status goes.
        QCOMPARE(db.SetNote({title}, 4), 1);
        QTRY_VERIFY(!status->isVisible());
        QVERIFY(!title->Changed);
    }

    void aLayoutNameThatWouldLeaveItsFolderIsRefused()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        QVERIFY(StartActive(w));
        w.Core().Layouts().OnAskName = [](const QStringList&) {
            return std::optional<QString>(QStringLiteral("../Draussen"));
        };
        QString text;
        TakeNextBox(text, "mend10-layoutname");
        w.Core().Layouts().SaveCommand();
        QVERIFY2(text.contains("ist als Layoutname nicht möglich"), qPrintable(text));
        QVERIFY(!QFile::exists(dir.filePath("data/Duomix/3.0/Draussen.dml")));
    }

    void theMissingFilesCheckGivesBothCounts()
    {
        QTemporaryDir dir;
        QTemporaryDir disk;
        const QString gone = disk.filePath("Musik/weg.mp3");
        const QString absent = disk.filePath("media/user/USB-DISK/b.mp3");
        QDir().mkpath(disk.filePath("Musik"));
        QDir().mkpath(disk.filePath("media/user/STICK"));
        WriteAll(dir.filePath("data/Duomix/3.0/DM_DB.dmd"),
                 ("[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[" + gone +
                  "]\r\nTAG=0 | A | B\r\n[" + absent + "]\r\nTAG=0 | C | D\r\n")
                     .toUtf8());
        TDMMain w({}, TestEnv(dir));
        QVERIFY(StartActive(w));
        w.Core().SetMountContainers({disk.filePath("media")});
        w.Core().SetMountTable({});
        TTitleList all;
        for (int i = 0; i < w.Core().MusicDB().Count(); ++i)
            all.push_back(w.Core().MusicDB().TitleAt(i));
        QString text;
        TakeNextBox(text, "mend8-missing");
        w.Core().RemoveMissing(all, false);
        QCOMPARE(text, QString("1 Titel wurden entfernt, weil ihre Datei nicht mehr vorhanden "
                               "ist.\r\n1 Titel wurden nicht entfernt, weil ihr Laufwerk nicht "
                               "angeschlossen ist."));
    }

    void theCoverDialogNamesTheTitlesItCouldNotWrite()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        QVERIFY(StartActive(w));
        const QString wma = dir.filePath("anders.wma");
        WriteAll(wma, "keine Bilder");
        TPlayerTitle a, b;
        a.FileName = wma;
        b.FileName = dir.filePath("fehlt.mp3");
        TCreateCover dialog(w.OperatorUi(), TTitleList{&a, &b}, &w);
        dialog.show();
        QString text;
        TakeNextBox(text, "mend11-covers");
        dialog.Save();
        QVERIFY2(text.startsWith("Die Bilder konnten in 2 Titel nicht gespeichert werden"),
                 qPrintable(text));
        QVERIFY(text.contains("fehlt.mp3: Datei nicht gefunden"));
    }

    void aRefreshKeepsEditsNotYetInTheirFiles()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        QVERIFY(StartActive(w));
        TPlayerTitle* title = w.Core().MusicDB().TitleAt(0);
        QVERIFY(title);
        title->Title = "Bearbeitet";
        title->Changed = true;  // its file did not take the edit
        QString question, text;
        TakeNextBox(question, "refresh-question",
                    [&text] { TakeNextBox(text, "tags-refresh-kept"); });
        w.Core().RefreshAllTitles();
        QVERIFY(question.contains("Titelinformationen neu eingelesen"));
        QVERIFY2(text.startsWith("1 Titel wurden nicht neu eingelesen"), qPrintable(text));
        QCOMPARE(title->Title, QString("Bearbeitet"));
    }
};

QTEST_MAIN(FileMessagesTest)
#include "FileMessagesTest.moc"
