#include "DuomixVersion.h"
#include "ui/UiTestSupport.h"
#include "ui/app/TDMMain.h"
#include "ui/app/TDmApplication.h"

#include <QDockWidget>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include "ui/musicdb/TMusicNavigator.h"
#include "ui/views/TDirTreeView.h"
#include "ui/widgets/TLcdMatrix.h"

namespace {

// A database with one title, so that the start does not lead to the first import.
TEnvironment TestEnv(const QTemporaryDir& dir)
{
    QDir().mkpath(dir.filePath("data/Duomix/3.0"));
    QFile db(dir.filePath("data/Duomix/3.0/DM_DB.dmd"));
    if (!db.exists() && db.open(QIODevice::WriteOnly))
        db.write(
            "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[/m/a.mp3]\r\nTAG=0 | A | B\r\n");
    TEnvironment env;
    env.xdgDataHome = dir.filePath("data");
    env.xdgConfigHome = dir.filePath("config");
    env.executableDir = dir.filePath("bin");
    return env;
}

void WaitStarted(TDMMain& w)
{
    QTRY_VERIFY(w.Core().PlayerControlsEnabled());
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithItsPanelsAndFadesIn()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        w.Start();
        WaitStarted(w);
        QCOMPARE(w.windowTitle(), QString("Duomix 3 (%1)").arg(DUOMIX_VERSION));
        const QStringList captions = {"Musik Navigator",
                                      "Player -1-",
                                      "Player -2-",
                                      "Fader",
                                      "Aktuelle Playliste",
                                      "Musikauswahl",
                                      "CD-Cover",
                                      "Spectrum",
                                      "Uhr",
                                      "Equalizer",
                                      "Verlauf",
                                      "Export",
                                      "Musik Tag's bearbeiten",
                                      "Wunschliste",
                                      "Jingleplayer",
                                      "Monitor"};
        QStringList shown;
        for (QDockWidget* dock : w.Panels()) shown.append(dock->windowTitle());
        QCOMPARE(shown, captions);
        QTRY_COMPARE(w.AlphaBlendValue(), 255);
        QTRY_VERIFY(w.StatusPanel(5)->text().contains(':'));
        QTRY_COMPARE(w.ClockMatrix->RowText(0).trimmed(), w.StatusPanel(5)->text());
        QVERIFY(QDir(dir.filePath("data") + "/Duomix/3.0/Layouts").exists());
    }

    void closingAsksAndNeinKeepsRunning()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        w.Start();
        WaitStarted(w);

        w.Core().SetBusy(true);
        QVERIFY(!w.close());  // refused silently while loading
        w.Core().SetBusy(false);

        QString text;
        OnNextMessageBox([&](TDMMessageBox* box) {
            text = box->Info->text();
            QCOMPARE(box->windowTitle(), QString("Duomix \"Frage\""));
            box->Btn_2->click();
        });
        QVERIFY(!w.close());
        QCOMPARE(text, QString("Duomix wirklich beenden?"));
        QVERIFY(w.isVisible());
        QVERIFY(!w.Core().ShuttingDown());
    }

    void tickedJaClosesAndTheNextRunDoesNotAsk()
    {
        QTemporaryDir dir;
        {
            TDMMain w({}, TestEnv(dir));
            w.Start();
            WaitStarted(w);
            OnNextMessageBox([](TDMMessageBox* box) {
                box->DisableCheck->setChecked(true);
                box->Btn_1->click();
            });
            QVERIFY(w.close());
            QVERIFY(w.Core().ShuttingDown());
        }
        TDMMain second({}, TestEnv(dir));
        second.Start();
        WaitStarted(second);
        QVERIFY(!second.Core().Settings().Ini.System.Confirmation(ConfirmSwitch::Close));
        QVERIFY(second.close());
    }

    void focusedFolderComesBackAtTheNextStart()
    {
        QTemporaryDir dir;
        {
            TDMMain w({}, TestEnv(dir));
            w.Start();
            WaitStarted(w);
            QVERIFY(w.Navigator->DirTree->FocusPathText("m"));
            w.Core().IniImage().System.Confirmation(ConfirmSwitch::Close) = false;
            QVERIFY(w.close());
        }
        TDMMain second({}, TestEnv(dir));
        second.Start();
        WaitStarted(second);
        QCOMPARE(second.Core().IniImage().System.last_db_selection, QString("m"));
        QCOMPARE(second.Navigator->DirTree->FocusedPathText(), QString("m"));
        second.Core().IniImage().System.Confirmation(ConfirmSwitch::Close) = false;
        QVERIFY(second.close());
    }

    void exceptionsInHandlersAreSwallowed()
    {
        auto* app = qobject_cast<TDmApplication*>(QCoreApplication::instance());
        QVERIFY(app);
        QObject target;
        QTimer::singleShot(0, &target, [] { throw std::runtime_error("handler"); });
        QTRY_COMPARE(app->SwallowedExceptions(), 1);
    }
};

int main(int argc, char** argv)
{
    TDmApplication app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "MainWindowTest.moc"
