/*
 * Tests TMonitorPanel on top of a MonitorRig, which supplies a monitor, its player and a test
 * title of 5 s. Render advances playback, so the panel's times, position bar and channel meters
 * can be read afterwards. PreListen loads the title, the panel's buttons drive the monitor, and
 * the position bar passes its seek to the player on key release. Shot saves a picture of a widget
 * when DUOMIX_SHOT_DIR is set and does nothing otherwise.
 */
#include "support/MonitorRig.h"
#include "ui/decks/TMonitorPanel.h"
#include "ui/widgets/TLedBar.h"
#include "ui/widgets/TTrackBar.h"
#include "ui/widgets/TValueView.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {

void Shot(QWidget& widget, const char* name)
{
    const QByteArray dir = qgetenv("DUOMIX_SHOT_DIR");
    if (!dir.isEmpty()) widget.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

}  // namespace

class MonitorPanelTest : public QObject {
    Q_OBJECT
private slots:
    void showsEveryControlAtStart()
    {
        MonitorRig r;
        TMonitorPanel panel(*r.monitor);
        const struct {
            QToolButton* button;
            const char* hint;
        } buttons[] = {{panel.MonitorPlay, "Monitor Start"},
                       {panel.MonitorStop, "Monitor Stop"},
                       {panel.MonitorPause, "Monitor Pause"},
                       {panel.FadeInMonitor, "Zu Monitortitel überblenden"},
                       {panel.PreloadMonitor, "Monitortitel vorladen"},
                       {panel.MonitorToWishlist, "Monitortitel der Wunschliste hinzufügen"}};
        // Each button's tooltip is checked against its expected German hint.
        for (const auto& b : buttons) QCOMPARE(b.button->toolTip(), QString(b.hint));
        QCOMPARE(panel.FadeInMonitor->text(), QString("Überblenden"));
        QVERIFY(panel.MonitorPause->isCheckable());
        QCOMPARE(panel.MonitorVolume->value(), 15);
        QCOMPARE(panel.MonitorVolume->maximum(), 100);
        QCOMPARE(panel.MonitorPosition->maximum(), 100);
        QCOMPARE(panel.MonitorPosition->tickPosition(), QSlider::TicksBothSides);
        QCOMPARE(panel.Monitor_Time->Sensor.Name, QString("Zeit:"));
        QCOMPARE(panel.Monitor_Elapsed->Sensor.Name, QString("Rest:"));
        QCOMPARE(panel.Monitor_Duration->Sensor.Name, QString("Dauer:"));
        QCOMPARE(panel.Monitor_Time->ValueText(), QString("00:00.0"));
        // The LED bar runs to 33000 and splits that range at 20000, 30000 and 32000.
        QCOMPARE(panel.MonitorLeftChannel->maximum(), 33000);
        QCOMPARE(panel.MonitorLeftChannel->Section1, 20000);
        QCOMPARE(panel.MonitorLeftChannel->Section2, 30000);
        QCOMPARE(panel.MonitorLeftChannel->Section3, 32000);
        QVERIFY(panel.MonitorTitle->text().contains("<b>--</b>"));
        QVERIFY2(!panel.Monitor_Cover->pixmap().isNull(), "the default cover");
    }

    // Playing: the times, the bar and both meters move; the title label shows the title.
    void playingMovesTimesBarAndMeters()
    {
        MonitorRig r;
        TMonitorPanel panel(*r.monitor);
        panel.resize(520, 230);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        r.monitor->PreListen(&r.title);
        QCOMPARE(panel.Monitor_Duration->ValueText(), QString("00:05.0"));
        QVERIFY(panel.MonitorTitle->text().contains("<b>Vorhör</b>"));
        r.Render(1300);
        // 1300 ms into the 5 s title the time reads 00:01 and the rest 00:03; only the first five
        // characters are compared, so the tenths may vary.
        QCOMPARE(panel.Monitor_Time->ValueText().left(5), QString("00:01"));
        QCOMPARE(panel.Monitor_Elapsed->ValueText().left(5), QString("00:03"));
        // The bar counts milliseconds, so more than 1000 means it passed the first second.
        QVERIFY(panel.MonitorPosition->value() > 1000);
        QVERIFY(panel.MonitorLeftChannel->value() > 10000);
        QVERIFY(panel.MonitorRightChannel->value() > 10000);
        Shot(panel, "monitor-playing");
        // The volume bar is inverted, and Pause drops the meters.
        panel.MonitorVolume->setValue(30);
        QCOMPARE(r.player->Volume(), 70);
        panel.MonitorPause->click();
        QVERIFY(panel.MonitorPause->isChecked());
        QCOMPARE(panel.MonitorLeftChannel->value(), 0);
        panel.MonitorStop->click();
        // Stop releases the Pause button and returns the bar to 0.
        QVERIFY(!panel.MonitorPause->isChecked());
        QCOMPARE(panel.MonitorPosition->value(), 0);
        // Pause over the stopped monitor pops back up.
        panel.MonitorPause->click();
        QVERIFY(!panel.MonitorPause->isChecked());
    }

    // Right held on the bar: it moves a second per repeat, the title jumps on release.
    void arrowKeysOnTheBar()
    {
        MonitorRig r;
        TMonitorPanel panel(*r.monitor);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        r.monitor->PreListen(&r.title);
        r.Render(100);
        panel.MonitorPosition->setFocus();
        QTest::keyPress(panel.MonitorPosition, Qt::Key_Right);
        // The first press starts the seek; its value is the base for the two repeats, which add a
        // second (1000 ms) each.
        const int first = panel.MonitorPosition->value();
        QTest::keyPress(panel.MonitorPosition, Qt::Key_Right, Qt::NoModifier);
        QTest::keyPress(panel.MonitorPosition, Qt::Key_Right, Qt::NoModifier);
        QCOMPARE(panel.MonitorPosition->value(), first + 2000);
        QCOMPARE(panel.Monitor_Time->ValueText(), r.monitor->View().timeText);
        // While the key is held the player stays where it was, under a second after 100 ms of
        // rendering.
        QVERIFY(r.player->Position() < 1.0);
        QTest::keyRelease(panel.MonitorPosition, Qt::Key_Right);
        // On release the player moves to the bar's value in seconds (ms × 0.001), within 20 ms.
        QVERIFY(std::abs(r.player->Position() - (first + 2000) * 0.001) < 0.02);
        QTest::keyPress(panel.MonitorPosition, Qt::Key_A);  // swallowed while idle
        // A seekState of 0 shows the A key started no seek.
        QCOMPARE(r.monitor->View().seekState, 0);
    }
};

QTEST_MAIN(MonitorPanelTest)
#include "MonitorPanelTest.moc"
