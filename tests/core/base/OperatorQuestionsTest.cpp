/*
 * Tests the operator question layer through a scripted fake that records each box it would show in
 * asked and answers from a script. Ask answers Yes without a box when askFlag is off. Confirm
 * shows a box with a check and stores the negated tick in the caller's setting. QuietQuestions
 * scopes suppress boxes. QuestionBatch lets one ticked answer stand for the rest of a batch and
 * clears the flag when the batch ends, even through an exception.
 */
#include "support/FakeOperator.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(OperatorQuestions, AskFlagOffAnswersYesWithoutABox)
{
    ScriptedQuestions q;
    MessageRequest request;
    request.askFlag = false;
    EXPECT_EQ(q.Ask(request), kAnswerYes);
    EXPECT_TRUE(q.asked.empty());
    // Skipping the box still reads as do-not-ask-again.
    EXPECT_TRUE(q.DoNotAskAgain());
}

TEST(OperatorQuestions, ConfirmationStoresTheNegatedFlag)
{
    struct Case {
        int answer;
        bool ticked;
        int expectedResult;
        bool expectedSetting;
    };
    // The setting starts true; a tick turns it false whatever the answer, and without a tick it
    // stays true.
    for (const Case c :
         {Case{kAnswerYes, false, kAnswerYes, true}, Case{kAnswerNo, false, kAnswerNo, true},
          Case{kAnswerNo, true, kAnswerNo, false}, Case{kAnswerYes, true, kAnswerYes, false}}) {
        ScriptedQuestions q;
        q.Script(c.answer, c.ticked);
        bool setting = true;
        EXPECT_EQ(q.Confirm("Frage", "Duomix wirklich beenden?", setting), c.expectedResult);
        EXPECT_EQ(setting, c.expectedSetting);
        ASSERT_EQ(q.asked.size(), 1u);
        EXPECT_TRUE(q.asked[0].showCheck);
        EXPECT_EQ(q.asked[0].picture, 1);
    }
    // Once switched off, the confirmation answers Yes silently and stays off.
    ScriptedQuestions q;
    // A false setting means the confirmation is switched off.
    bool setting = false;
    EXPECT_EQ(q.Confirm("Frage", "x", setting), kAnswerYes);
    EXPECT_FALSE(setting);
    EXPECT_TRUE(q.asked.empty());
}

// A command from the desktop: no box opens, a question is answered No and a confirmation keeps
// its setting; one switched off still answers Yes. Once the scope ends, boxes show again.
TEST(OperatorQuestions, AQuietScopeShowsNoBoxAndAnswersNo)
{
    ScriptedQuestions q;
    q.Script(kAnswerYes);
    bool asked = true;
    bool off = false;
    {
        const QuietQuestions quiet(q);
        // Quiet scopes nest, and boxes must show again only after both have ended.
        const QuietQuestions nested(q);
        // The scripted Yes goes unused: a quiet confirmation answers No and leaves the setting
        // true.
        EXPECT_EQ(q.Confirm(" Frage ", "Der Titel läuft gerade.", asked), kAnswerNo);
        EXPECT_TRUE(asked);
        EXPECT_EQ(q.Question(" Info ", "x"), kAnswerNo);
        q.Notice("Info", "fertig", "OK");
        EXPECT_EQ(q.Confirm("Frage", "y", off), kAnswerYes);
        EXPECT_TRUE(q.asked.empty());
    }
    EXPECT_FALSE(q.Quiet());
    EXPECT_EQ(q.Question(" Info ", "x"), kAnswerYes);
    EXPECT_EQ(q.asked.size(), 1u);
}

TEST(OperatorQuestions, TickStateCountsOnlyWhenTheBoxShowsIt)
{
    ScriptedQuestions q;
    q.Script(kAnswerYes, true);
    EXPECT_EQ(q.Question(" Info ", "x"), kAnswerYes);
    // The tick is ignored because this box shows no check.
    EXPECT_FALSE(q.DoNotAskAgain());
    q.Notice("Info", "fertig", "OK");
    ASSERT_EQ(q.asked.size(), 2u);
    // Notice shows a single button, labelled with its last argument.
    EXPECT_FALSE(q.asked[1].showButton2);
    EXPECT_EQ(q.asked[1].button1Text, QString("OK"));
}

TEST(OperatorQuestions, BatchAppliesTheLastAnswerAndClearsTheFlagAtItsEnd)
{
    ScriptedQuestions q;
    q.Script(kAnswerNo, true);  // "Nein" with "Nicht mehr Fragen" on the first duplicate
    std::vector<int> answers;
    try {
        QuestionBatch batch(q);
        int last = kAnswerYes;
        for (int item = 0; item < 4; ++item) {
            MessageRequest r;
            r.showCheck = true;
            // After the first No with the tick, later items skip the box and reuse the last
            // answer.
            if (!q.DoNotAskAgain()) last = q.Ask(r);
            answers.push_back(last);
            // The throw leaves the batch scope early, and its end must still clear the flag.
            if (item == 2) throw std::runtime_error("mid-batch");
        }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(answers, (std::vector<int>{kAnswerNo, kAnswerNo, kAnswerNo}));
    EXPECT_EQ(q.asked.size(), 1u);
    EXPECT_FALSE(q.DoNotAskAgain());
}
