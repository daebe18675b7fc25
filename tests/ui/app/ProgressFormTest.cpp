/*
 * Drives TDmOperatorUi's progress and wait dialogs. Run takes a maximum, a caption, a job kind and
 * a work function that receives a ProgressReporter; the work casts it to TDmProgressForm to read
 * labels and press buttons, calls Update per item and asks ShouldStop after each one. Cancel or
 * Escape leads to a TDMMessageBox confirmation, answered ahead of time through OnNextMessageBox:
 * Btn_2 lets the work go on, while Btn_1 stops it and makes Run return true. The wait box is one
 * dialog that ShowWait reuses until CloseWait drops it and clears its cancel flag.
 */
#include "support/FakeOperator.h"
#include "ui/UiTestSupport.h"
#include "ui/app/TDmOperatorUi.h"
#include "ui/app/TDmProgressForm.h"
#include "ui/app/TWaitDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

class ProgressFormTest : public QObject {
    Q_OBJECT
private slots:
    // With a maximum of 0 the work function still runs exactly once, and Run reports no
    // cancellation.
    void maximumZeroRunsOnceAndCloses()
    {
        TDmOperatorUi ui(nullptr);
        int calls = 0;
        const bool cancelled =
            ui.Run(0, QString(), ProgressJob::CheckDuplicates, [&](ProgressReporter&) { ++calls; });
        QCOMPARE(calls, 1);
        QVERIFY(!cancelled);
    }

    void abbruchThenNeinGoesOnAndTheDialogCannotBeClosed()
    {
        TDmOperatorUi ui(nullptr);
        int items = 0;
        QString dirLabel, fileLabel, caption;
        bool stayedOpen = false;
        const bool cancelled = ui.Run(5, "Import", ProgressJob::ReadTags, [&](ProgressReporter& r) {
            auto& form = dynamic_cast<TDmProgressForm&>(r);
            for (int i = 0; i < 5; ++i) {
                // The first item has no path, so both labels keep the "--" placeholder; later
                // items split "/musik/rock/a.mp3" into the folder with its trailing slash and the
                // bare file name.
                r.Update(i, ProgressText(ProgressJob::ReadTags, i, 5),
                         i == 0 ? QString() : "/musik/rock/a.mp3");
                if (i == 0) {
                    dirLabel = form.DirLabel->text();
                    fileLabel = form.FileLabel->text();
                }
                if (i == 1) {
                    // Closing by window or Escape does nothing while the work runs; Escape is
                    // "Abbruch".
                    form.close();
                    QTest::keyClick(&form, Qt::Key_Escape);
                    stayedOpen = form.isVisible();
                    // The confirmation is answered in advance with the second button, so the loop
                    // goes on through all five items and Run returns false.
                    OnNextMessageBox([](TDMMessageBox* box) {
                        QCOMPARE(box->Info->text(), QString("Soll das Einlesen der Tag-Information "
                                                            "wirklich abgebrochen werden?"));
                        box->Btn_2->click();
                    });
                }
                ++items;
                if (r.ShouldStop(ui)) break;
            }
            // Read after the last Update with i = 4, so the caption shows "4 von 5": the index
            // passed in, not a count of finished items.
            caption = form.windowTitle();
            QCOMPARE(form.FileLabel->text(), QString("a.mp3"));
            QCOMPARE(form.DirLabel->text(), QString("/musik/rock/"));
        });
        QVERIFY(stayedOpen);
        QCOMPARE(dirLabel, QString("--"));
        QCOMPARE(fileLabel, QString("--"));
        QCOMPARE(items, 5);
        QVERIFY(!cancelled);
        QCOMPARE(caption, QString("Lese TAG-Information ... 4 von 5"));
    }

    void abbruchThenJaStops()
    {
        TDmOperatorUi ui(nullptr);
        int items = 0;
        const bool cancelled =
            ui.Run(10, QString(), ProgressJob::SaveTags, [&](ProgressReporter& r) {
                auto& form = dynamic_cast<TDmProgressForm&>(r);
                for (int i = 0; i < 10; ++i) {
                    r.Update(i, QString(), QString());
                    ++items;
                    // Cancel at the third item, confirmed with the first button, makes the next
                    // ShouldStop return true, so items ends at 3 and Run returns true.
                    if (i == 2) {
                        form.CancelButton->click();
                        OnNextMessageBox([](TDMMessageBox* box) { box->Btn_1->click(); });
                    }
                    if (r.ShouldStop(ui)) break;
                }
            });
        QCOMPARE(items, 3);
        QVERIFY(cancelled);
    }

    void waitBoxIsReusedAndItsCancelFlagEndsWithIt()
    {
        QWidget owner;
        TDmOperatorUi ui(&owner);
        // The third argument shows the bottom bar with its cancel button; false hides it, as the
        // empty-caption call below checks.
        ui.ShowWait("Duomix initialisieren", "Musikdatenbank wird geladen...", true);
        TWaitDlg* first = ui.WaitBox();
        QVERIFY(first && first->isVisible());
        QVERIFY(first->BottomBar->isVisibleTo(first));
        // A second ShowWait while the box is open keeps the same dialog and only replaces its
        // text.
        ui.ShowWait("Anders", "Playlisten werden geladen...", false);
        QCOMPARE(ui.WaitBox(), first);
        QCOMPARE(first->WaitText->text(), QString("Playlisten werden geladen..."));
        first->CancelButton->click();
        QVERIFY(ui.WaitCancelled());
        // Closing drops the box and resets the cancel flag, so the next wait does not start out
        // cancelled.
        ui.CloseWait();
        QVERIFY(!ui.WaitBox());
        QVERIFY(!ui.WaitCancelled());

        ui.ShowWait(QString(), "kurz", false);
        QVERIFY(!ui.WaitBox()->BottomBar->isVisibleTo(ui.WaitBox()));
        ui.CloseWait();
    }
};

QTEST_MAIN(ProgressFormTest)
#include "ProgressFormTest.moc"
