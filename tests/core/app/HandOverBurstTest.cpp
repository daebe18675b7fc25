#include "core/audio/OfflineDevice.h"
#include "core/decks/TDeckControl.h"
#include "core/player/TPlayerPoller.h"
#include "core/player/TSinglePlayer.h"
#include "support/AudioFixtures.h"
#include "support/CoreRig.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Ten files handed over within five seconds, most of them while a cross-fade runs: each one
// reaches a deck in the order handed over, and the list goes on from the title that was waiting
// (it used to walk NextIndex back once per hand-over and start the list again from its first row).
TEST(HandOverBurst, EveryFileReachesADeckAndTheListGoesOn)
{
    CoreRig rig;
    const QString data = rig.DataFolder();
    QDir().mkpath(data);
    QString db = "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n";
    QString pl = "[~~LAST~~]\r\nFavorite=1\r\n";
    for (int i = 0; i < 6; ++i) {
        const QString s = MakeToneFile(data, QString("s%1.mp3").arg(i), 6.0, {}, 400 + 50 * i);
        ASSERT_FALSE(s.isEmpty());
        db += QString("[%1]\r\nTAG=0 | X | s%2\r\n").arg(s).arg(i);
        pl += QString("Title_%1=%2\r\n").arg(i).arg(s);
    }
    WriteAll(data + "/DM_DB.dmd", db.toUtf8());
    WriteAll(data + "/DM_PL.dmp", pl.toUtf8());
    QStringList outside;
    for (int i = 0; i < 10; ++i) {
        outside << MakeToneFile(rig.dir.path(), QString("t%1.mp3").arg(i), 6.0, {}, 900 + 40 * i);
        ASSERT_FALSE(outside.back().isEmpty());
    }

    {
        SettingsStore store(rig.Env().SettingsFile());
        store.WriteInteger("System", "next_index", 2);  // s1 comes after s0
    }
    const auto core = rig.Start(AudioEngine::Mode::Offline);
    OfflineDevice& device = *core->Audio().Offline(-1);
    // The core's engine runs on its own clock: the rig's clock follows the rendered blocks.
    double owedMs = 0;
    device.OnBlock = [&] {
        owedMs += OfflineDevice::kBlockFrames * 1000.0 / 44100.0;
        rig.clock.Advance(int64_t(owedMs));
        owedMs -= double(int64_t(owedMs));
        core->PlayerPoller().Tick();
    };
    QStringList started;
    for (TSinglePlayer* deck : {&core->Deck1(), &core->Deck2()}) {
        QObject::connect(deck, &TSinglePlayer::StateChanged, [&started, deck](TPlayerEvent e) {
            if (e == TPlayerEvent::Started && deck->Title())
                started << QFileInfo(deck->Title()->FileName).completeBaseName();
        });
    }

    core->PlayHandedOverFile(data + "/s0.mp3");
    device.Render(2000);
    for (const QString& file : outside) {
        core->PlayHandedOverFile(file);
        device.Render(500);
    }
    for (int ms = 0; ms < 90000 && !started.contains("s2"); ms += 100) device.Render(100);

    EXPECT_EQ(started.join(' '), QString("s0 t0 t1 t2 t3 t4 t5 t6 t7 t8 t9 s1 s2"));
}

// A second start hands its files over while the first one is still loading: they wait for the
// end of the start and play after the first start's own file, in the order handed over; a file
// the database knows plays as its record, a file that is gone is left out.
TEST(HandOverBurst, FilesHandedOverDuringTheStartPlayOnceTheDecksAreReady)
{
    CoreRig rig;
    const QString data = rig.DataFolder();
    QDir().mkpath(data);
    const QString known = MakeToneFile(data, "s0.mp3", 6.0, {}, 500);
    ASSERT_FALSE(known.isEmpty());
    WriteAll(data + "/DM_DB.dmd",
             QString("[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[%1]\r\nTAG=0 | X | s0\r\n")
                 .arg(known)
                 .toUtf8());
    QStringList outside;
    for (const char* name : {"own.mp3", "h1.mp3"}) {
        outside << MakeToneFile(rig.dir.path(), name, 6.0, {}, 900);
        ASSERT_FALSE(outside.back().isEmpty());
    }

    TDMCore core({rig.questions, rig.progress, rig.wait, rig.pump, rig.clock}, rig.Env(),
                 TSettingsDefaults::Designed(), AudioEngine::Mode::Offline);
    core.SetCommandLine({outside[0]});
    core.FormShow();
    // The hand-overs arrive while the window is shown and the start has not ended.
    core.PlayHandedOverFile(outside[1]);
    core.PlayHandedOverFile(rig.dir.filePath("weg.mp3"));
    core.PlayHandedOverFile(known);
    EXPECT_EQ(core.ActiveTitle(), nullptr);
    core.DeferredStartup();
    EXPECT_EQ(core.ActiveTitle(), nullptr) << "message 1535 plays them, after the start";

    OfflineDevice& device = *core.Audio().Offline(-1);
    double owedMs = 0;
    device.OnBlock = [&] {
        owedMs += OfflineDevice::kBlockFrames * 1000.0 / 44100.0;
        rig.clock.Advance(int64_t(owedMs));
        owedMs -= double(int64_t(owedMs));
        core.PlayerPoller().Tick();
    };
    QStringList started;
    std::vector<bool> temporary;
    for (TSinglePlayer* deck : {&core.Deck1(), &core.Deck2()}) {
        QObject::connect(deck, &TSinglePlayer::StateChanged,
                         [&started, &temporary, deck](TPlayerEvent e) {
                             if (e != TPlayerEvent::Started || !deck->Title()) return;
                             started << QFileInfo(deck->Title()->FileName).completeBaseName();
                             temporary.push_back(deck->Title()->Temporary);
                         });
    }
    core.PlayCommandLineFile();  // message 1535, posted by the start
    for (int ms = 0; ms < 30000 && started.size() < 3; ms += 100) device.Render(100);

    EXPECT_EQ(started.join(' '), QString("own h1 s0"));
    EXPECT_EQ(temporary, (std::vector<bool>{true, true, false}));
}

}  // namespace
