/*
 * Checks the folder-import dialog: built from a TImportDialogStart it shows the start folder and
 * the state of the add-to-old box, and its static Execute answers the edited choice on OK and no
 * value on cancel. Execute runs the dialog modally, so each test queues a zero-time single shot
 * that finds the active modal dialog, edits it and clicks a button.
 */
#include "ui/musicdb/TSelectFolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class SelectFolderTest : public QObject {
    Q_OBJECT
private slots:
    // Whether "add to the database" may be ticked is the core's answer (TDMCore test); the
    // dialog shows it.
    void showsTheCoresStart()
    {
        TImportDialogStart start;
        start.initial.folder = "/musik";
        start.initial.addToOld = false;
        start.addToOldEnabled = false;
        TSelectFolder empty(nullptr, start);
        QCOMPARE(empty.FolderEdit->text(), QString("/musik"));
        QVERIFY(!empty.AddToOld->isChecked());
        QVERIFY(!empty.AddToOld->isEnabled());
        start.initial.addToOld = true;
        start.addToOldEnabled = true;
        // A second dialog from the same start object, now with the box ticked and enabled.
        TSelectFolder filled(nullptr, start);
        QVERIFY(filled.AddToOld->isChecked());
        QVERIFY(filled.AddToOld->isEnabled());
        QCOMPARE(filled.windowTitle(), QString("Duomix \"Audiodateien importieren\""));
        QCOMPARE(filled.FileTypes.back()->text(), QString("flac"));
        // With DUOMIX_SHOT_DIR set, the dialog is written there to be looked at.
        if (const QByteArray shots = qgetenv("DUOMIX_SHOT_DIR"); !shots.isEmpty()) {
            filled.show();
            filled.grab().save(QString::fromLocal8Bit(shots) + "/select-folder.png");
        }
    }

    void okAnswersTheChoiceAndAbbruchNothing()
    {
        TImportDialogStart start;
        TImportChoice& initial = start.initial;
        initial.folder = "/musik";
        // Eight ticks are given; the type holds nine, so the last one starts false, as the
        // compared value shows.
        initial.fileTypes = {false, false, true, false, false, false, false, false};
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TSelectFolder*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->FolderEdit->setText("/musik/rock");
            d->FileTypes[5]->setChecked(true);
            d->OkButton->click();
        });
        const auto choice = TSelectFolder::Execute(nullptr, start);
        QVERIFY(choice.has_value());
        QCOMPARE(choice->folder, QString("/musik/rock"));
        // Tick 2 comes from the start and tick 5 from the dialog.
        QCOMPARE(choice->fileTypes,
                 (TFileTypeTicks{false, false, true, false, false, true, false, false, false}));

        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TSelectFolder*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->CancelButton->click();
        });
        // Abbruch answers no choice at all, even from the same start.
        QVERIFY(!TSelectFolder::Execute(nullptr, start).has_value());
    }
};

QTEST_MAIN(SelectFolderTest)
#include "TSelectFolderTest.moc"
