// The import of a large folder through the window's dialogs: while the tags of 10,000 files are
// read, the window thread keeps running its timers and repaints, and "Abbruch" answers. The
// tags are read fast enough that the step lasts only a few timer periods, so what is checked
// is that no stretch of it goes without the timer, not how often the timer came.
#include "core/base/Clock.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/musicdb/TFolderImport.h"
#include "core/settings/TIniImage.h"
#include "support/AudioFixtures.h"
#include "ui/UiTestSupport.h"
#include "ui/app/TDmOperatorUi.h"
#include "ui/app/TDmProgressForm.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A window that counts how often it was painted.
class PaintCounter final : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

}  // namespace

class ImportResponsiveTest : public QObject {
    Q_OBJECT
private slots:
    void timersRepaintsAndAbbruchDuringALargeImport()
    {
        constexpr int kFiles = 10000;
        QTemporaryDir dir;
        const QString music = dir.filePath("musik");
        QCOMPARE(MakeTaggedLibrary(music, kFiles).size(), kFiles);

        PaintCounter window;
        window.resize(300, 200);
        window.show();
        TDmOperatorUi ui(&window);
        SteadyClock clock;
        DMMusicDB db(TMusicDBServices{&ui, &ui, &ui, &clock});
        db.DatabasePath = dir.filePath("DM_DB.dmd");
        db.PlaylistPath = dir.filePath("DM_PL.dmp");
        INI_IMAGE ini;
        TFolderImport import({db, ui, ui, ui, ui, clock}, ini);

        // A 10 ms timer repaints the window; once 2,000 tags are read, "Abbruch" is pressed and
        // the question answered "Ja".
        int ticks = 0;
        int ticksWhileReading = 0;
        int paintsAtFirstRead = -1;
        int paintsAtCancel = -1;
        int cancelledAt = -1;
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QString notice;
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            window.update();
            auto* form = qobject_cast<TDmProgressForm*>(QApplication::activeModalWidget());
            if (!form || cancelledAt >= 0) return;
            ++ticksWhileReading;
            if (sinceTick.isValid()) longestGap = std::max(longestGap, sinceTick.elapsed());
            sinceTick.start();
            if (paintsAtFirstRead < 0) paintsAtFirstRead = window.paints;
            if (form->Progress->value() < 2000) return;
            cancelledAt = form->Progress->value();
            paintsAtCancel = window.paints;
            OnNextMessageBox([&notice](TDMMessageBox* box) {
                QCOMPARE(box->Info->text(), QString("Soll das Einlesen der Tag-Information "
                                                    "wirklich abgebrochen werden?"));
                box->Btn_1->click();
                OnNextMessageBox([&notice](TDMMessageBox* info) {
                    notice = info->Info->text();
                    info->Btn_1->click();
                });
            });
            form->CancelButton->click();
        });
        timer.start();
        QElapsedTimer wall;
        wall.start();
        TImportChoice choice;
        choice.folder = music;
        choice.addToOld = false;
        import.Run(choice);
        timer.stop();

        qInfo(
            "%d ticks in %lld ms, %d while the tags were read, longest gap %lld ms; cancelled "
            "at %d",
            ticks, static_cast<long long>(wall.elapsed()), ticksWhileReading,
            static_cast<long long>(longestGap), cancelledAt);
        QVERIFY2(cancelledAt >= 2000, "the progress dialog never reached 2,000 files");
        QVERIFY(ticksWhileReading >= 3);
        // A 10 ms timer that waits a second has a window that does not answer.
        QVERIFY2(longestGap < 1000, qPrintable(QString("%1 ms without the timer").arg(longestGap)));
        QVERIFY(paintsAtCancel - paintsAtFirstRead >= 2);
        // The titles before the one that was read when the question came are kept.
        QVERIFY(db.Count() >= 2000 && db.Count() < kFiles);
        QCOMPARE(notice, QString("\"%1\" Titel wurden Importiert").arg(db.Count()));
    }
};

QTEST_MAIN(ImportResponsiveTest)
#include "ImportResponsiveTest.moc"
