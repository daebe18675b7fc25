/*
 * Tests the runner for long jobs through DirectProgressRunner, whose Run has finished the job body
 * by the time it returns, together with a scripted operator. A body reports each item with Update
 * and then calls ShouldStop. Once RequestCancel has been called, ShouldStop asks the operator
 * whether to cancel. No clears the request and the loop goes on, while Yes stops it. Texts for
 * each job kind and the folder and file labels of a path are checked too.
 */
#include "support/FakeOperator.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A job loop as the operations write it: report, then look at the cancel flag.
int RunItems(ProgressRunner& runner, OperatorQuestions& q, ProgressJob job, int count,
             int cancelAfter, int maximum = -1)
{
    int done = 0;
    // A negative maximum makes the item count the maximum.
    runner.Run(maximum < 0 ? count : maximum, QString(), job, [&](ProgressReporter& r) {
        for (int i = 0; i < count; ++i) {
            r.Update(i, ProgressText(job, i, count), QString());
            ++done;
            // The cancel comes after the item is counted, so cancelling at index 2 with Yes leaves
            // 3 items done.
            if (i == cancelAfter) r.RequestCancel();
            if (r.ShouldStop(q)) break;
        }
    });
    return done;
}

}  // namespace

TEST(ProgressRunner, CancelAsksAndNeinGoesOn)
{
    DirectProgressRunner runner;
    ScriptedQuestions q;
    q.Script(kAnswerNo);
    // With No, the loop keeps going and all 10 items run.
    EXPECT_EQ(RunItems(runner, q, ProgressJob::ReadTags, 10, 2), 10);
    ASSERT_EQ(q.asked.size(), 1u);
    EXPECT_EQ(q.asked[0].caption, QString(" Info "));
    EXPECT_EQ(q.asked[0].text,
              QString("Soll das Einlesen der Tag-Information wirklich abgebrochen werden?"));
    EXPECT_FALSE(q.asked[0].showCheck);
    EXPECT_FALSE(runner.last->CancelRequested());

    q.Script(kAnswerYes);
    EXPECT_EQ(RunItems(runner, q, ProgressJob::ReadTags, 10, 2), 3);
    EXPECT_TRUE(runner.last->CancelRequested());
}

TEST(ProgressRunner, JobWithoutQuestionRunsToTheEnd)
{
    DirectProgressRunner runner;
    ScriptedQuestions q;
    // This job asks no question, so the cancel request is not acted on and all 5 items run.
    EXPECT_EQ(RunItems(runner, q, ProgressJob::ImportDetails, 5, 1), 5);
    EXPECT_TRUE(q.asked.empty());
}

TEST(ProgressRunner, MaximumZeroRunsAnEmptyLoop)
{
    DirectProgressRunner runner;
    ScriptedQuestions q;
    EXPECT_EQ(RunItems(runner, q, ProgressJob::CheckDuplicates, 0, -1), 0);
    // With no items, Update is never called and no positions are recorded.
    EXPECT_TRUE(runner.last->positions.empty());
}

TEST(ProgressRunner, TextsCountFromZero)
{
    EXPECT_EQ(ProgressText(ProgressJob::ReadTags, 0, 12),
              QString("Lese TAG-Information ... 0 von 12"));
    EXPECT_EQ(ProgressText(ProgressJob::SaveTags, 4, 9),
              QString("Aktualisiere Titel-Informationen: 4 von 9"));
    // Some jobs show a fixed text without counts, and None shows an empty one.
    EXPECT_EQ(ProgressText(ProgressJob::RemoveMissingFiles, 4, 9), QString("Überprüfe Datei ..."));
    EXPECT_EQ(ProgressText(ProgressJob::None, 1, 2), QString());
    EXPECT_EQ(CancelQuestion(ProgressJob::UpdateAudioInfoFolder),
              QString("Soll das aktualisieren der Tag-Information wirklich abgebrochen werden?"));
}

TEST(ProgressRunner, LabelsSplitThePath)
{
    // An empty path shows dashes for both labels, while a bare file name gets an empty folder.
    EXPECT_EQ(SplitProgressPath("").folder, QString("--"));
    EXPECT_EQ(SplitProgressPath("").file, QString("--"));
    EXPECT_EQ(SplitProgressPath("/musik/rock/a.mp3").folder, QString("/musik/rock/"));
    EXPECT_EQ(SplitProgressPath("/musik/rock/a.mp3").file, QString("a.mp3"));
    EXPECT_EQ(SplitProgressPath("a.mp3").folder, QString(""));
}
