/*
 * Tests TDeckPanel, one deck's display. ShowTitle fills the title label and value views from a
 * TPlayerTitle and sizes the track bar in milliseconds; ShowPosition moves the time, remaining
 * time and bar. ShowLevel drives the peak meter, and ShowOnAir frames the panel by deck state.
 * Seeking goes through the track bar: arrow keys move it a second at a time, SeekRequested carries
 * the millisecond position on key release, and the MaySeek callback can keep the bar from moving
 * at all.
 */
#include "core/titles/TPlayerTitle.h"
#include "ui/decks/TDeckPanel.h"
#include "ui/widgets/TValueView.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

class DeckPanelTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheTitleAndTimes()
    {
        TDeckPanel panel(0);
        TPlayerTitle t;
        // An artist of "(null)" is shown as a bold "--".
        t.Interpret = "(null)";
        t.Title = "Waterloo";
        t.Length = 125.96f;
        t.Bitrate = 320;
        t.SampleRate = 44100;
        t.ChannelMode = "Joint Stereo";
        panel.ShowTitle(&t, {});
        QVERIFY(panel.Title->text().contains("<b>--</b>"));
        QVERIFY(panel.Title->text().contains("<b>Waterloo</b>"));
        // 125.96 s is 2 min 5.96 s and shows as 02:05.9, so the tenth is cut, not rounded; the
        // bar's maximum is the length in milliseconds, 125960.
        QCOMPARE(panel.Duration->ValueText(), QString("02:05.9"));
        QCOMPARE(panel.TrackBar->maximum(), 125960);
        panel.ShowPosition(61.25, 125.96);
        QCOMPARE(panel.Time->ValueText(), QString("01:01.2"));
        // Remaining 125.96 - 61.25 = 64.71 s shows as 01:04.7, and 61.25 s as 01:01.2.
        QCOMPARE(panel.Elapsed->ValueText(), QString("01:04.7"));
        // Without a title the views fall back to "--" and the bar to a maximum of 100.
        panel.ShowTitle(nullptr, {});
        QCOMPARE(panel.Bitrate->ValueText(), QString("--"));
        QCOMPARE(panel.TrackBar->maximum(), 100);
    }

    void keysSeekASecondAtATime()
    {
        TDeckPanel panel(1);
        TPlayerTitle t;
        t.Length = 60;
        panel.ShowTitle(&t, {});
        panel.ShowPosition(10, 60);
        QSignalSpy seek(&panel, &TDeckPanel::SeekRequested);
        // Two presses from 10 s put the bar and the time view at 12 s (12000 ms), but no seek is
        // sent while the key is held.
        QTest::keyPress(panel.TrackBar, Qt::Key_Right);
        QTest::keyPress(panel.TrackBar, Qt::Key_Right);
        QCOMPARE(panel.Time->ValueText(), QString("00:12.0"));
        panel.ShowPosition(10.5, 60);  // the poll does not move a bar that is being moved
        QCOMPARE(panel.TrackBar->value(), 12000);
        QTest::keyRelease(panel.TrackBar, Qt::Key_Right);
        QCOMPARE(seek.count(), 1);
        // Release sends one seek with 12000, not one per press.
        QCOMPARE(seek.at(0).at(0).toLongLong(), 12000);
        QTest::keyPress(panel.TrackBar, Qt::Key_A);  // swallowed
        QCOMPARE(panel.TrackBar->value(), 12000);
    }

    // A deck that may not seek keeps its bar and its time fields.
    void barStaysWhereTheDeckMayNotSeek_data()
    {
        QTest::addColumn<bool>("may");
        QTest::addColumn<QString>("input");
        QTest::newRow("may not, mouse") << false << "mouse";
        QTest::newRow("may not, keys") << false << "keys";
        QTest::newRow("may, mouse") << true << "mouse";
        QTest::newRow("may, keys") << true << "keys";
    }
    void barStaysWhereTheDeckMayNotSeek()
    {
        QFETCH(bool, may);
        QFETCH(QString, input);
        TDeckPanel panel(0);
        panel.resize(600, 200);
        panel.show();
        TPlayerTitle t;
        t.Length = 60;
        panel.ShowTitle(&t, {});
        panel.ShowPosition(10, 60);
        // Set after ShowPosition, so the bar already stands at 10000 ms when the input arrives.
        panel.MaySeek = [may] { return may; };
        QSignalSpy seek(&panel, &TDeckPanel::SeekRequested);
        if (input == "mouse") {
            // A press near the right end and a one-pixel drag, so a bar that may move ends far
            // from 10000.
            const QPoint far(panel.TrackBar->width() - 3, panel.TrackBar->height() / 2);
            QTest::mousePress(panel.TrackBar, Qt::LeftButton, {}, far);
            QTest::mouseMove(panel.TrackBar, far - QPoint(1, 0));
            QTest::mouseRelease(panel.TrackBar, Qt::LeftButton, {}, far - QPoint(1, 0));
        } else {
            QTest::keyPress(panel.TrackBar, Qt::Key_Right);
            QTest::keyRelease(panel.TrackBar, Qt::Key_Right);
        }
        if (may) {
            QVERIFY(panel.TrackBar->value() != 10000);
        } else {
            QCOMPARE(panel.TrackBar->value(), 10000);
            QCOMPARE(panel.Time->ValueText(), QString("00:10.0"));
            QCOMPARE(panel.Elapsed->ValueText(), QString("00:50.0"));
            QCOMPARE(seek.count(), 0);
        }
        // Only the key path must send exactly one seek; for the mouse it is enough that the bar
        // moved.
        if (may && input == "keys") QCOMPARE(seek.count(), 1);
    }

    // The meter shows the mean of both sides, falls by a fifth and drops on silence.
    void meterFollowsTheLevel()
    {
        TDeckPanel panel(0);
        // 0x20001000 holds 0x2000 and 0x1000 in its two 16-bit halves; their mean, 0x1800, is the
        // first reading.
        panel.ShowLevel(0x20001000u);
        QCOMPARE(panel.Peak->value(), 0x1800);
        panel.ShowLevel(0x08000800u);
        // The new mean 0x800 is lower, so the meter falls a fifth of the gap: 0x1800 - 0x1000/5 =
        // 0x1800 - 0x333 = 0x14CD.
        QCOMPARE(panel.Peak->value(), 0x1800 - (0x1800 - 0x800) / 5);
        // Silence drops the meter to 0 at once instead of falling by a fifth.
        panel.ShowLevel(0u);
        QCOMPARE(panel.Peak->value(), 0);
    }

    // On air, paused and waiting each frame the panel in their own colour with their caption;
    // an empty deck has no frame.
    void framesTellOnAirPausedAndWaitingApart()
    {
        const struct {
            TDeckRowState state;
            QRgb frame;
            const char* caption;
        } cases[] = {
            {TDeckRowState::Playing, qRgb(0, 164, 0), "AUF SENDUNG"},
            {TDeckRowState::Paused, qRgb(111, 111, 0), "PAUSE"},
            {TDeckRowState::Loaded, qRgb(179, 0, 0), "BEREIT"},
        };
        TDeckPanel panel(0);
        panel.resize(560, 150);
        // The corner pixel without any state, compared again once the frame is taken away.
        const QRgb plain = panel.grab().toImage().pixel(1, 1);
        for (const auto& c : cases) {
            panel.ShowOnAir({c.state});
            const QImage image = panel.grab().toImage();
            QCOMPARE(panel.OnAirCaption->text(), QString(c.caption));
            // All four edges carry the frame.
            for (const QPoint& at : {QPoint(1, 1), QPoint(image.width() - 2, 70),
                                     QPoint(280, image.height() - 2), QPoint(2, 100)})
                QCOMPARE(image.pixel(at), c.frame);
            const QByteArray dir = qgetenv("DUOMIX_SHOT_DIR");
            if (!dir.isEmpty()) image.save(QString("%1/deck-%2.png").arg(dir, c.caption));
        }
        // None clears the caption and removes the frame.
        panel.ShowOnAir({TDeckRowState::None});
        QVERIFY(panel.OnAirCaption->text().isEmpty());
        QCOMPARE(panel.grab().toImage().pixel(1, 1), plain);
    }
};

QTEST_MAIN(DeckPanelTest)
#include "DeckPanelTest.moc"
