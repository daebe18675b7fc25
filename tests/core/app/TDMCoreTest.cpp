#include "core/app/TDMCore.h"
#include "support/FakeOperator.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <stdexcept>

namespace {

struct CoreRig {
    QTemporaryDir dir;
    ScriptedQuestions questions;
    DirectProgressRunner progress;
    RecordingWait wait;
    CountingPump pump;
    ManualClock clock;
    std::vector<DmMessage> posted;

    TEnvironment Env() const
    {
        TEnvironment env;
        env.xdgDataHome = dir.filePath("data");
        env.xdgConfigHome = dir.filePath("config");
        env.executableDir = dir.filePath("bin");
        return env;
    }
    std::unique_ptr<TDMCore> Start()
    {
        auto core = std::make_unique<TDMCore>(TDMCore::Services{questions, progress, wait, pump, clock}, Env());
        core->OnPostMessage = [this](DmMessage m, qintptr) { posted.push_back(m); };
        core->FormShow();
        core->DeferredStartup();
        return core;
    }
};

TEST(TDMCore, StartUpShowsTheLoadStepsAndLeadsAnEmptyDatabaseToTheImport)
{
    CoreRig rig;
    auto core = rig.Start();
    EXPECT_EQ(rig.wait.texts, (QStringList{"Musikdatenbank wird geladen...", "Playlisten werden geladen...",
                                           "Letzte Playliste wird geladen..."}));
    EXPECT_FALSE(rig.wait.open);
    EXPECT_FALSE(core->Busy());
    EXPECT_TRUE(core->PlayerControlsEnabled());
    EXPECT_EQ(rig.posted, (std::vector<DmMessage>{DmMessage::EmptyDatabase, DmMessage::PlayCommandLine}));
}

TEST(TDMCore, CloseIsRefusedWhileBusyAndAskedOtherwise)
{
    CoreRig rig;
    auto core = rig.Start();
    core->SetBusy(true);
    EXPECT_FALSE(core->FormCloseQuery());
    EXPECT_TRUE(rig.questions.asked.empty());
    core->SetBusy(false);

    rig.questions.Script(kAnswerNo);
    EXPECT_FALSE(core->FormCloseQuery());
    EXPECT_FALSE(core->ShuttingDown());
    ASSERT_EQ(rig.questions.asked.size(), 1u);
    EXPECT_EQ(rig.questions.asked[0].caption, QString("Frage"));
    EXPECT_EQ(rig.questions.asked[0].text, QString("Duomix wirklich beenden?"));
    EXPECT_TRUE(rig.questions.asked[0].showCheck);
}

TEST(TDMCore, TickedYesClosesAndTurnsTheQuestionOffForTheNextRun)
{
    CoreRig rig;
    {
        auto core = rig.Start();
        core->Settings().Controls.FadeTime = 42;
        rig.questions.Script(kAnswerYes, true);
        EXPECT_TRUE(core->FormCloseQuery());
        EXPECT_TRUE(core->ShuttingDown());
    }
    auto second = rig.Start();
    EXPECT_FALSE(second->Settings().Ini.System.Confirmation(ConfirmSwitch::Close));
    EXPECT_EQ(second->Settings().Controls.FadeTime, 42);
    EXPECT_TRUE(second->FormCloseQuery());  // no box this time
    EXPECT_EQ(rig.questions.asked.size(), 1u);
}

TEST(TDMCore, AnErrorWhileClosingIsShownAndClosingGoesOn)
{
    CoreRig rig;
    auto core = rig.Start();
    core->OnSaveWindowState = [] { throw std::runtime_error("layout"); };
    rig.questions.Script(kAnswerYes);
    rig.questions.Script(kAnswerYes);
    EXPECT_TRUE(core->FormCloseQuery());
    ASSERT_EQ(rig.questions.asked.size(), 2u);
    const MessageRequest& error = rig.questions.asked[1];
    EXPECT_EQ(error.caption, QString("Fehler"));
    EXPECT_EQ(error.text, QString("Fehler in DmClose!"));
    EXPECT_FALSE(error.showCheck);
    EXPECT_TRUE(error.showButton2);
    EXPECT_EQ(error.picture, 0);
}

}  // namespace
