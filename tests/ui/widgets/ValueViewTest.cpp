/*
 * Qt test cases for TValueView that check redraw counting, batched updates, timer-driven text
 * refresh, how values are classified against limits, and character-to-segment patterns.
 */
#include "ui/widgets/TValueView.h"

#include <QtTest>

class ValueViewTest : public QObject {
    Q_OBJECT
private slots:
    // Setting the same text again must not add a redraw; only a changed text adds one.
    void sameTextTwiceRedrawsOnce()
    {
        TValueView v;
        v.SetValueText("00:00.0");
        v.SetValueText("00:00.0");
        QCOMPARE(v.RedrawCount(), 1);
        v.SetValueText("00:01.0");
        QCOMPARE(v.RedrawCount(), 2);
    }

    // Between BeginUpdate and EndUpdate, the value, name and colour changes cause no redraw, and
    // EndUpdate produces exactly one.
    void textsInsideAnUpdateAppearTogether()
    {
        TValueView v;
        v.BeginUpdate();
        v.SetValueText("128");
        v.SetNameText("Bitrate:");
        v.SetValueColor(Qt::green);
        QCOMPARE(v.RedrawCount(), 0);
        v.EndUpdate();
        QCOMPARE(v.RedrawCount(), 1);
        QCOMPARE(v.ValueText(), QString("128"));
    }

    // With thread refresh on, texts are queued rather than shown at once; QTRY_COMPARE polls until
    // a tick shows only the latest text, with one redraw.
    void refreshTickShowsQueuedTexts()
    {
        TValueView v;
        v.Options.UseThreadRefresh = true;
        v.Options.ThreadRefreshTime = 10;
        v.SetValueText("1");
        v.SetValueText("2");
        QCOMPARE(v.ValueText(), QString());
        QTRY_COMPARE(v.ValueText(), QString("2"));
        QCOMPARE(v.RedrawCount(), 1);
    }

    void limitStatesAndPatterns()
    {
        // With default limits, 10 and 95 fall in error bands, 20 and 85 in warn bands, and 50 is
        // normal.
        const TValueView::TVVLimits limits;
        QCOMPARE(TValueView::StateOf(10, limits), TValueView::TValueState::MinError);
        QCOMPARE(TValueView::StateOf(20, limits), TValueView::TValueState::MinWarn);
        QCOMPARE(TValueView::StateOf(50, limits), TValueView::TValueState::Normal);
        QCOMPARE(TValueView::StateOf(85, limits), TValueView::TValueState::MaxWarn);
        QCOMPARE(TValueView::StateOf(95, limits), TValueView::TValueState::MaxError);
        TValueView::TVVLimits noWarn;
        // With warn limits off, the 20 that warned above counts as normal.
        noWarn.UseWarnLim = false;
        QCOMPARE(TValueView::StateOf(20, noWarn), TValueView::TValueState::Normal);
        QCOMPARE(TValueView::SegmentsOf('8'), uint8_t(0x7F));
        QCOMPARE(TValueView::SegmentsOf('-'), uint8_t(0x40));
        QCOMPARE(TValueView::SegmentsOf('e'), TValueView::SegmentsOf('E'));
        // A character with no pattern gives zero segments.
        QCOMPARE(TValueView::SegmentsOf('#'), uint8_t(0));
    }
};

QTEST_MAIN(ValueViewTest)
#include "ValueViewTest.moc"
