#include "core/workspace/TRibbonKeys.h"
#include "ui/MainWindowRig.h"
#include "ui/app/TDMMain.h"
#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/playlist/TActPlayListView.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/widgets/TRibbon.h"
#include "ui/widgets/TRibbonButton.h"
#include "ui/widgets/TRibbonTab.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

const char* const kTransport[] = {"PrevTitle_Btn", "Play_Btn",      "PauseBtn",
                                  "Stop_Btn",      "NextTitle_Btn", "FadeNextTitleLargeBtn",
                                  "MuteBtn",       "SilentBtn",     "NormalVolumeBtn"};

// The control shows whole inside the window: visible, not squeezed below what it needs, not
// cut by the window's right edge.
QString NotWhole(QWidget* window, QWidget* control)
{
    if (!control) return "fehlt";
    if (!control->isVisible()) return "unsichtbar";
    if (control->width() < control->minimumSizeHint().width()) return "gestaucht";
    const QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
    if (!window->rect().contains(shown)) return "abgeschnitten";
    return {};
}

void CloseWithoutQuestion(TDMMain& w)
{
    w.Core().IniImage().System.Confirmation(ConfirmSwitch::Close) = false;
    QVERIFY(w.close());
}

}  // namespace

class MainRibbonTest : public QObject {
    Q_OBJECT
private slots:
    // At 1280 x 800 every transport, fader and volume command is on screen whole, whichever tab
    // is open and also with the tab groups folded; there is no toolbar to overflow.
    void transportAndVolumesShowWholeAt1280()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        w.Start();
        WaitStarted(w);
        // The panels' own least sizes are the dock arrangement's business, not the ribbon's.
        for (QDockWidget* dock : w.Panels()) dock->hide();
        w.showNormal();
        w.resize(1280, 800);
        QTRY_COMPARE(w.width(), 1280);
        QVERIFY(w.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());

        QList<QWidget*> controls = {w.Volume, w.MasterVolume, w.ActiveTitleNote_};
        for (const char* name : kTransport)
            controls.append(w.findChild<TRibbonButton*>(QString(name) + "_Button"));
        for (int folded = 0; folded < 2; ++folded) {
            w.Ribbon->SetShowTabGroups(folded == 0);
            for (TRibbonTab* tab : w.Ribbon->Tabs()) {
                w.Ribbon->SetCurrentTab(tab->objectName());
                QCoreApplication::processEvents();
                for (QWidget* control : controls) {
                    const QString fault = NotWhole(&w, control);
                    QVERIFY2(fault.isEmpty(),
                             qPrintable(QString("%1 on %2, folded %3: %4")
                                            .arg(control->objectName(), tab->objectName())
                                            .arg(folded)
                                            .arg(fault)));
                }
            }
        }
        // No caption of the open tabs is cut.
        w.Ribbon->SetShowTabGroups(true);
        for (TRibbonTab* tab : w.Ribbon->Tabs()) {
            w.Ribbon->SetCurrentTab(tab->objectName());
            QCoreApplication::processEvents();
            for (TRibbonButton* button : tab->findChildren<TRibbonButton*>()) {
                if (!button->isVisible()) continue;
                QVERIFY2(button->width() >= button->sizeHint().width(),
                         qPrintable(button->objectName()));
            }
        }
        CloseWithoutQuestion(w);
    }

    // Each key of the ribbon runs its button's command, with the focus anywhere in the window.
    void ribbonKeysFireTheButtonsCommands()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        QVERIFY(StartActive(w));
        w.Ribbon->SetCurrentTab("ViewTab");  // the commands' tabs are closed
        QWidget* focus = w.ActPlaylist->Grid;
        focus->setFocus();

        for (const TRibbonKey& key : TRibbonKeys::Keys()) {
            QAction* command = w.Ribbon->Command(key.command);
            QVERIFY2(command, key.command);
            QCOMPARE(command->shortcut(), QKeySequence(key.key));
            QSignalSpy fired(command, &QAction::triggered);
            const QKeySequence sequence(key.key);
            QTest::keySequence(focus, sequence);
            QVERIFY2(fired.count() == 1, key.command);
            if (command->isCheckable() && command->isChecked() &&
                QString(key.command) == "WriteMode_Btn")
                QTest::keySequence(focus, sequence);  // back to reading
        }

        // Ctrl+M is the Mute button: the volume ramps down and is locked; the button is down.
        QAction* mute = w.Ribbon->Command("MuteBtn");
        QVERIFY(mute->isChecked());
        QVERIFY(!w.Volume->isEnabled());
        w.Ribbon->SetCurrentTab("StartTab");
        QTest::mouseClick(w.findChild<TRibbonButton*>("NormalVolumeBtn_Button"), Qt::LeftButton);
        QVERIFY(w.Volume->isEnabled());
        QVERIFY(!mute->isChecked());
        QVERIFY(w.Ribbon->Command("NormalVolumeBtn")->isChecked());

        // Ctrl+E and the database panel's button are one switch.
        QTest::keySequence(focus, QKeySequence("Ctrl+E"));
        QVERIFY(w.MusicDb->WriteModeBtn->isChecked());
        w.MusicDb->WriteModeBtn->click();
        QVERIFY(!w.Ribbon->Command("WriteMode_Btn")->isChecked());
        CloseWithoutQuestion(w);
    }

    // "Spalten:" in the ribbon is the grid's own chooser: its entries show and switch the
    // columns the grid shows.
    void columnChooserIsTheGrids()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        w.Start();
        WaitStarted(w);
        QMenu* chooser = w.Ribbon->Command("ActPlaylistColumns")->menu();
        QVERIFY(chooser);
        for (int opened = 0; opened < 2; ++opened) {
            emit chooser->aboutToShow();
            QCOMPARE(chooser->actions().size(), 12);
        }
        QAction* album = chooser->actions().at(6);
        QCOMPARE(album->text(), QString("Album"));
        const bool shown = album->isChecked();
        album->toggle();
        QCOMPARE(w.Core().IniImage().System.Column(PlaylistColumnSwitch::Album), !shown);
        emit chooser->aboutToShow();
        QCOMPARE(chooser->actions().at(6)->isChecked(), !shown);
        CloseWithoutQuestion(w);
    }

    // Menu.ini keeps the open tab, the folding and the quick access toolbar; "RibbonStyle" the
    // style. A file of another MenuVersion is ignored whole.
    void menuFileRoundTripsAndAnotherVersionIsIgnored()
    {
        QTemporaryDir dir;
        {
            TDMMain w({}, TestEnv(dir));
            w.Start();
            WaitStarted(w);
            QCOMPARE(w.Ribbon->CurrentTab(), QString("StartTab"));
            QCOMPARE(w.Ribbon->QuickAccess(), (QStringList{"ImportFolder_Btn", "OptionsBtn"}));
            w.Ribbon->SetCurrentTab("MusicDbTab");
            w.Ribbon->SetShowTabGroups(false);
            w.Ribbon->AddToQuickAccess(w.Ribbon->Command("Stop_Btn"));
            w.Ribbon->SetQatPosition(TRibbon::QatBelow);
            w.Ribbon->Command("RibbonStyle2010")->trigger();
            CloseWithoutQuestion(w);
        }
        const QString menu = dir.filePath("data/Duomix/3.0/Menu.ini");
        {
            TDMMain w({}, TestEnv(dir));
            w.Start();
            WaitStarted(w);
            QCOMPARE(w.Ribbon->CurrentTab(), QString("MusicDbTab"));
            QVERIFY(!w.Ribbon->ShowTabGroups());
            QCOMPARE(w.Ribbon->QuickAccess(),
                     (QStringList{"ImportFolder_Btn", "OptionsBtn", "Stop_Btn"}));
            QCOMPARE(w.Ribbon->QatPosition(), int(TRibbon::QatBelow));
            QCOMPARE(w.Ribbon->RibbonStyle(), 1);
            QVERIFY(w.Ribbon->Command("RibbonStyle2010")->isChecked());
            CloseWithoutQuestion(w);  // writes the file again, as at every close
        }
        QFile file(menu);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("MenuVersion=4"));
        bytes.replace("MenuVersion=4", "MenuVersion=3");
        file.resize(0);
        file.write(bytes);
        file.close();
        TDMMain w({}, TestEnv(dir));
        w.Start();
        WaitStarted(w);
        QCOMPARE(w.Ribbon->CurrentTab(), QString("StartTab"));
        QCOMPARE(w.Ribbon->QuickAccess(), (QStringList{"ImportFolder_Btn", "OptionsBtn"}));
        QCOMPARE(w.Ribbon->RibbonStyle(), 1);  // a setting of its own, not the menu file's
        // The folding and the quick access place also travel with the last layout, which is
        // loaded after the menu file.
        QVERIFY(!w.Ribbon->ShowTabGroups());
        QCOMPARE(w.Ribbon->QatPosition(), int(TRibbon::QatBelow));
        CloseWithoutQuestion(w);
    }
};

QTEST_MAIN(MainRibbonTest)
#include "MainRibbonTest.moc"
