#include "core/app/TDMCore.h"
#include "core/decks/TDeckControl.h"
#include "support/CoreRig.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TDMCore, StartUpShowsTheLoadStepsAndLeadsAnEmptyDatabaseToTheImport)
{
    CoreRig rig;
    auto core = rig.Start();
    EXPECT_EQ(rig.wait.texts,
              (QStringList{"Musikdatenbank wird geladen...", "Playlisten werden geladen...",
                           "Letzte Playliste wird geladen..."}));
    EXPECT_FALSE(rig.wait.open);
    EXPECT_FALSE(core->Busy());
    EXPECT_TRUE(core->PlayerControlsEnabled());
    EXPECT_EQ(rig.posted,
              (std::vector<DmMessage>{DmMessage::EmptyDatabase, DmMessage::PlayCommandLine}));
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
        core->Decks().SetFadeTime(42);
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
