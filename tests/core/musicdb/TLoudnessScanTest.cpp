/*
 * Tests the background loudness scan of a music database. Start queues titles not yet measured,
 * the measuring runs apart from the caller, and ApplyResults copies finished values into the
 * titles and fires OnMeasured. The tests therefore poll ApplyResults until Idle. Measured values
 * are saved with the database and read back after reopening, and Hold keeps the scan from
 * measuring until it is released.
 */
#include "core/musicdb/TLoudnessScan.h"

#include "support/AudioFixtures.h"
#include "support/MusicDBRig.h"

#include <gtest/gtest.h>

#include <QFile>

#include <chrono>
#include <thread>

namespace {

// The reference points at the record handed to the database, so callers can still edit the title
// after record has been passed on.
TPlayerTitle& Add(DMMusicDB& db, const QString& path)
{
    auto record = std::make_unique<TPlayerTitle>();
    record->FileName = path;
    TPlayerTitle& title = *record;
    db.AddTitle(record);
    db.CommitNewTitles();
    return title;
}

bool WaitIdle(TLoudnessScan& scan)
{
    // Polls up to 3000 times with 10 ms pauses, about 30 s, and applies results on each round
    // because they reach the titles only through ApplyResults.
    for (int i = 0; i < 3000; ++i) {
        scan.ApplyResults();
        if (scan.Idle()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Titles without values are measured once and keep them in their section across a restart;
// a title measured before is left alone, and an unreadable file is not asked again.
TEST(TLoudnessScan, MeasuresOnceAndTheFileKeepsTheValues)
{
    MusicDBRig rig;
    TPlayerTitle& tone = Add(*rig.db, AudioFixtures::Path("five.wav"));
    TPlayerTitle& known = Add(*rig.db, AudioFixtures::Path("tone.wav"));
    // Marked as measured before the scan starts, so the scan must leave these values alone.
    known.Measured = true;
    known.LoudnessLufs = -11.5f;
    known.TruePeakDbtp = -0.25f;
    known.SoundStart = 0.5f;
    known.SoundEnd = 2.75f;
    // text.mp3 cannot be measured, so it ends with Measured still false.
    Add(*rig.db, AudioFixtures::Path("text.mp3"));
    ASSERT_TRUE(rig.db->Save());

    auto scan = std::make_unique<TLoudnessScan>(*rig.db);
    std::vector<QString> measured;
    scan->OnMeasured = [&](TPlayerTitle& t) { measured.push_back(t.FileName); };
    scan->Start();
    ASSERT_TRUE(WaitIdle(*scan));
    // Only five.wav is measured; its sound runs from 0 s to its length of 5 s.
    EXPECT_EQ(measured, std::vector<QString>{tone.FileName});
    EXPECT_TRUE(tone.Measured);
    EXPECT_NEAR(tone.SoundStart, 0.0, 0.01);
    EXPECT_NEAR(tone.SoundEnd, 5.0, 0.01);
    scan->Start();  // the unreadable file is not queued again
    EXPECT_TRUE(scan->Idle());
    scan.reset();

    ASSERT_TRUE(rig.db->FlushWrites());
    const QString tonePath = tone.FileName;
    const float toneLufs = tone.LoudnessLufs;
    const float toneEnd = tone.SoundEnd;
    DMMusicDB& again = rig.Reopen();
    again.Load();
    const TPlayerTitle* reread = again.FindTitle(tonePath);
    ASSERT_NE(reread, nullptr);
    EXPECT_TRUE(reread->Measured);
    EXPECT_NEAR(reread->LoudnessLufs, toneLufs, 0.01);
    EXPECT_NEAR(reread->SoundEnd, toneEnd, 0.001);
    const TPlayerTitle* rereadKnown = again.FindTitle(AudioFixtures::Path("tone.wav"));
    ASSERT_NE(rereadKnown, nullptr);
    EXPECT_FLOAT_EQ(rereadKnown->LoudnessLufs, -11.5f);
    EXPECT_FALSE(again.FindTitle(AudioFixtures::Path("text.mp3"))->Measured);

    QFile file(rig.DbPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The values are written with two decimals for R128 and three for CUE, on CRLF lines, so -11.5
    // becomes "-11.50" and 0.5 becomes "0.500".
    EXPECT_TRUE(text.contains("R128=-11.50 | -0.25\r\nCUE=0.500 | 2.750\r\n"));
    // Two R128 keys, one for the known title and one for five.wav; text.mp3 gets none.
    EXPECT_EQ(text.count("R128="), 2) << "no key for a title without values";
}

// While held (an import runs), nothing is measured; after it, the rest is.
TEST(TLoudnessScan, HoldsWhileHeld)
{
    MusicDBRig rig;
    TPlayerTitle& tone = Add(*rig.db, AudioFixtures::Path("short1.wav"));
    TLoudnessScan scan(*rig.db);
    // Held before Start, so the 300 ms wait measures nothing until Hold(false).
    scan.Hold(true);
    scan.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    scan.ApplyResults();
    EXPECT_FALSE(tone.Measured);
    scan.Hold(false);
    ASSERT_TRUE(WaitIdle(scan));
    EXPECT_TRUE(tone.Measured);
}

}  // namespace
