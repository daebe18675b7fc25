// A night on air in offline time: a thousand automatic cross-fades through a list of twelve
// short titles in mixed formats, some with tempo or pitch changed. The mix must never stop, skip
// or repeat a title, the fade points must not drift, every play must be counted and the memory
// must stay flat.
#include "support/OnAirRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

long RssKb()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

TEST(NightOnAir, AThousandCrossFades)
{
    constexpr int kTitles = 12;
    constexpr int kFades = 1000;
    constexpr double kFade = 3.0;
    const char* formats[] = {"wav", "mp3", "ogg", "m4a", "aif", "mp2"};
    QTemporaryDir dir;
    OnAirRig t(kTitles, 30);
    t.system.SaveStatistics = true;
    t.system.StatisticsTime = 50;
    for (int i = 0; i < kTitles; ++i) {
        const QString name = QString("n%1.%2").arg(i + 1).arg(formats[i % 6]);
        const QString file = MakeToneFile(dir.path(), name, 4.0 + 0.1 * i, {}, 300 + 60 * i);
        ASSERT_FALSE(file.isEmpty()) << name.toStdString();
        t.titles[size_t(i)]->FileName = file;
    }
    // Titles 2, 6, 10 run 8 % faster, titles 4, 8, 12 a semitone higher.
    std::map<const TPlayerTitle*, int> index;
    for (int i = 0; i < kTitles; ++i) index[t.titles[size_t(i)].get()] = i;
    for (TSinglePlayer* deck : {t.deck1.get(), t.deck2.get()}) {
        QObject::connect(deck, &TSinglePlayer::BeforePlay, [&index, deck] {
            const int i = index[deck->Title()];
            deck->SetTempo(i % 4 == 1 ? 8.0f : 0.0f);
            deck->SetPitch(i % 4 == 3 ? 1.0f : 0.0f);
        });
    }
    std::map<const TPlayerTitle*, int> counted;
    for (TSinglePlayer* deck : {t.deck1.get(), t.deck2.get()})
        QObject::connect(deck, &TSinglePlayer::PlayCounted,
                         [&counted](TPlayerTitle* title) { ++counted[title]; });

    // Every fade point: how far from the fade time before the end it came, in title seconds.
    double worstDrift = 0;
    int fadePoints = 0;
    for (TSinglePlayer* deck : {t.deck1.get(), t.deck2.get()}) {
        QObject::connect(deck, &TSinglePlayer::StateChanged, [&, deck](TPlayerEvent e) {
            TSinglePlayer& d = *deck;
            if (e == TPlayerEvent::FadePoint) {
                ++fadePoints;
                const double expected = d.Channel().Length() - kFade;
                const double oneBuffer = OfflineDevice::kBlockFrames / 44100.0 * 1.08;
                const double drift = d.Position() - expected;
                worstDrift = std::max(worstDrift, std::abs(drift));
                EXPECT_GE(drift, -1e-3) << "fade point " << fadePoints;
                EXPECT_LE(drift, oneBuffer) << "fade point " << fadePoints;
            }
        });
    }

    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    long rssAt100 = -1;
    int silentMs = 0;
    while (fadePoints < kFades) {
        t.Render(250);
        if (!t.deck1->IsPlaying() && !t.deck2->IsPlaying()) silentMs += 250;
        ASSERT_LE(silentMs, 0) << "the mix stopped after " << fadePoints << " cross-fades";
        if (fadePoints >= 100 && rssAt100 < 0) rssAt100 = RssKb();
        ASSERT_LT(t.clock.NowMs(), int64_t(kFades) * 4000) << "the night ran too long";
    }
    const long rssAt1000 = RssKb();

    // Every title in list order, round after round: nothing skipped, nothing repeated.
    const QStringList started = t.Started();
    ASSERT_GE(started.size(), kFades);
    for (int i = 0; i < started.size(); ++i)
        ASSERT_EQ(started[i], QString("T%1").arg(i % kTitles + 1)) << "start " << i;
    // Each start counted once; the title on air now may still be short of its share.
    std::map<QString, int> starts;
    for (const QString& s : started) ++starts[s];
    int countedTotal = 0;
    for (int i = 0; i < kTitles; ++i) {
        const TPlayerTitle* title = t.titles[size_t(i)].get();
        countedTotal += counted[title];
        EXPECT_LE(starts[title->Title] - counted[title], 1) << title->Title.toStdString();
        EXPECT_GE(starts[title->Title], counted[title]) << title->Title.toStdString();
    }
    EXPECT_GE(countedTotal, int(started.size()) - 1);
    // Memory flat: what 900 more cross-fades add stays within a small margin.
    EXPECT_LT(rssAt1000 - rssAt100, 4096) << "RSS " << rssAt100 << " kB -> " << rssAt1000 << " kB";

    std::printf(
        "night on air: %d cross-fades, %lld ms offline, %d starts, %d plays counted, "
        "worst fade-point drift %.2f ms (one buffer %.2f ms), RSS %ld kB after 100, "
        "%ld kB after 1000\n",
        fadePoints, static_cast<long long>(t.clock.NowMs()), int(started.size()), countedTotal,
        worstDrift * 1000, OfflineDevice::kBlockFrames / 44.1, rssAt100, rssAt1000);
}

}  // namespace
