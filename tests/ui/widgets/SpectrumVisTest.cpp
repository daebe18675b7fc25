#include "core/views/TSpectrumFeed.h"
#include "core/workspace/TSkinScheme.h"
#include "support/OnAirRig.h"
#include "ui/widgets/TSpectrumVis.h"

#include <QtTest>

#include <QTemporaryDir>

#include <vector>

namespace {

void Shot(QWidget& widget, const char* name)
{
    const QByteArray dir = qgetenv("DUOMIX_SHOT_DIR");
    if (!dir.isEmpty()) widget.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

QRgb Rgb(uint32_t colour)
{
    return QColor::fromRgb(colour).rgb();
}

}  // namespace

class SpectrumVisTest : public QObject {
    Q_OBJECT
private slots:
    // A 400-pixel box: 1-pixel bars with 1-pixel gaps, the upper bins cut off at the right edge;
    // a full-scale bin stands at 80 % of the height with the cap line on top.
    void drawsBarsIntoTheBackBuffer()
    {
        TSpectrumVis vis;
        vis.SkinName = [] { return QStringLiteral("Seven"); };
        vis.resize(400, 100);
        std::vector<float> frame(512, 1.0f);
        vis.DrawFrame(frame);
        const QImage& image = vis.BackBuffer();
        QCOMPARE(image.size(), QSize(400, 100));
        const TSpectrumBars::TColours seven = TSkinScheme::Of("SEVEN").Spectrum();
        QCOMPARE(image.pixel(5, 90), Rgb(seven.bar));         // bar 0, above the baseline (95)
        QCOMPARE(image.pixel(6, 90), Rgb(seven.background));  // the gap
        QCOMPARE(image.pixel(399, 90), Rgb(seven.bar));       // bar 197, the last one inside
        QCOMPARE(image.pixel(5, 96), Rgb(seven.background));  // the free strip at the bottom
        QCOMPARE(image.pixel(5, 15), Rgb(seven.bar));         // top: 100 - 80 - 5
        QCOMPARE(image.pixel(5, 14), Rgb(seven.background));
        // Silence: the bar sinks 8 pixels a frame, the cap a tenth of its distance; once the cap
        // stands above the bar its line shows.
        std::fill(frame.begin(), frame.end(), 0.0f);
        vis.DrawFrame(frame);
        QCOMPARE(vis.Bars().BarHeight(0), 72);
        QCOMPARE(vis.Bars().CapLevel(0), 71);  // 80 - 8.5 truncated, hidden by the bar
        for (int i = 0; i < 3; ++i) vis.DrawFrame(frame);
        QCOMPARE(vis.Bars().BarHeight(0), 48);
        QCOMPARE(vis.Bars().CapLevel(0), 49);
        QCOMPARE(vis.BackBuffer().pixel(5, 45), Rgb(seven.background));
        QCOMPARE(vis.BackBuffer().pixel(5, 46), Rgb(seven.cap));
        QCOMPARE(vis.BackBuffer().pixel(5, 47), Rgb(seven.bar));
    }

    void resizeRebuildsTheBackBufferAndClearKeepsTheLevels()
    {
        TSpectrumVis vis;
        vis.resize(300, 80);
        vis.DrawFrame(std::vector<float>(512, 1.0f));
        QCOMPARE(vis.Rebuilds(), 1);
        vis.resize(640, 120);
        vis.Repaint();
        QCOMPARE(vis.BackBuffer().size(), QSize(640, 120));
        QCOMPARE(vis.Rebuilds(), 2);
        vis.Repaint();
        QCOMPARE(vis.Rebuilds(), 2);  // the same size keeps the buffer
        const int kept = vis.Bars().BarHeight(3);
        QVERIFY(kept > 0);
        vis.Clear();
        const QImage& image = vis.BackBuffer();
        const QRgb background = Rgb(TSkinScheme::Of({}).Spectrum().background);
        for (int x = 0; x < image.width(); x += 7)
            for (int y = 0; y < image.height(); y += 5) QCOMPARE(image.pixel(x, y), background);
        QCOMPARE(vis.Bars().BarHeight(3), kept);
    }

    // A cross-fade of music-like titles on the offline decks: both decks feed the shown spectrum.
    void bothDecksFeedItDuringACrossFade()
    {
        QTemporaryDir dir;
        const QString music = MakeMusicFile(dir.path(), "music.mp3", 8);
        OnAirRig r(2, 40);
        for (auto& title : r.titles) title->FileName = music;
        TSpectrumFeed feed(*r.decks);
        TSpectrumVis vis;
        vis.SkinName = [] { return QStringLiteral("DarkRoom"); };
        vis.resize(520, 220);
        vis.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vis));
        int fromDeck[2] = {0, 0};
        const auto fft = feed.RequestFft;
        feed.RequestFft = [&](TPlayerChannel& channel) {
            ++fromDeck[&channel == &r.deck1->Channel() ? 0 : 1];
            return fft(channel);
        };
        QObject::connect(&feed, &TSpectrumFeed::FrameReady,
                         [&vis](std::span<const float> m) { vis.DrawFrame(m); });
        QObject::connect(&feed, &TSpectrumFeed::Cleared, [&vis] { vis.Clear(); });
        feed.Visible = true;
        r.list.SetCurrentRow(1);
        r.decks->PlayButton();
        r.Render(1000);
        r.decks->FadeToNext();
        QVERIFY(r.RenderUntil([&] { return r.deck2->IsPlaying(); }, 3000));
        r.Render(500);
        QVERIFY(r.deck1->IsPlaying());
        QVERIFY(fromDeck[0] > 20);
        QVERIFY(fromDeck[1] > 5);
        int lit = 0;
        for (int i = 0; i < TSpectrumBars::kBars; ++i) lit += vis.Bars().BarHeight(i) > 0;
        QVERIFY(lit > 50);
        QApplication::processEvents();
        Shot(vis, "spectrum-crossfade");

        // The skin changes while the decks play: the very next frame is in its colours; a
        // changed skin also repaints the standing bars at once.
        QString skin = QStringLiteral("Darkroom");
        vis.SkinName = [&skin] { return skin; };
        r.Render(100);
        QCOMPARE(vis.BackBuffer().pixel(vis.width() - 1, 0),
                 Rgb(TSkinScheme::Of("Darkroom").Spectrum().background));
        const TSpectrumBars::TColours caramel = TSkinScheme::Of("Caramel").Spectrum();
        skin = QStringLiteral("Caramel");
        const int before = fromDeck[0] + fromDeck[1];
        QVERIFY(r.RenderUntil([&] { return fromDeck[0] + fromDeck[1] > before; }, 500));
        QCOMPARE(vis.BackBuffer().pixel(vis.width() - 1, 0), Rgb(caramel.background));
        int bars = 0;
        for (int i = 0; i < TSpectrumBars::kBars; ++i) {
            const TSpectrumBars::TBarPlace at = vis.Bars().Place(i, vis.width(), vis.height());
            if (at.top < at.baseline && at.left < vis.width())
                bars += vis.BackBuffer().pixel(at.left, at.baseline - 1) == Rgb(caramel.bar);
        }
        QVERIFY(bars > 50);
        Shot(vis, "spectrum-caramel");
        skin = QStringLiteral("Office2010Blue");
        vis.SkinChanged();
        QCOMPARE(vis.BackBuffer().pixel(vis.width() - 1, 0),
                 Rgb(TSkinScheme::Of("Office2010Blue").Spectrum().background));
    }
};

QTEST_MAIN(SpectrumVisTest)
#include "SpectrumVisTest.moc"
