/*
 * Test doubles for the operator services the core asks. ScriptedQuestions replays a queue of
 * answers and records every request. DirectProgressRunner runs progress work at once on the
 * calling thread and keeps one reporter per run. RecordingWait and CountingPump only record texts,
 * open state and call counts. None of them opens a window.
 */
#pragma once

#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"

#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

// Answers questions from a script and records what was asked.
class ScriptedQuestions final : public OperatorQuestions {
public:
    std::deque<MessageAnswer> answers;  // an empty script answers No
    std::vector<MessageRequest> asked;

    // Answers are used first in, first out, so Script(a) then Script(b) answers the first question
    // with a and the second with b.
    void Script(int result, bool checked = false) { answers.push_back({result, checked}); }

protected:
    MessageAnswer ShowBox(const MessageRequest& request) override
    {
        // The request is recorded before the script is checked, so questions asked after the
        // script ran out still show up in asked.
        asked.push_back(request);
        if (answers.empty()) return {kAnswerNo, false};
        MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Runs progress work directly and keeps what it reported.
class DirectProgressRunner final : public ProgressRunner {
public:
    struct Reporter final : ProgressReporter {
        using ProgressReporter::ProgressReporter;
        int maximum = 0;
        std::vector<int> positions;
        QStringList captions;
        void Update(int position, const QString& caption, const QString&) override
        {
            positions.push_back(position);
            captions.append(caption);
        }
        void SetMaximum(int value) override { maximum = value; }
    };

    Reporter* last = nullptr;
    std::vector<std::unique_ptr<Reporter>> runs;

    // Each run gets a new Reporter kept in runs, so reporters of earlier runs stay readable; last
    // points at the newest one.
    bool Run(int maximum, const QString&, ProgressJob job, const Work& work) override
    {
        runs.push_back(std::make_unique<Reporter>(job));
        last = runs.back().get();
        // The maximum is set before the work runs, so a SetMaximum call inside the work overrides
        // it.
        last->maximum = maximum;
        work(*last);
        // After the work returns, the result is whatever the reporter's CancelRequested gives.
        return last->CancelRequested();
    }
};

class RecordingWait final : public WaitIndicator {
public:
    QStringList texts;
    bool open = false;
    bool cancelled = false;
    void ShowWait(const QString&, const QString& text, bool) override
    {
        texts.append(text);
        open = true;
    }
    void WaitTick(int) override {}
    // Closing also clears cancelled, so a cancel set by a test lasts only until the wait is
    // closed.
    void CloseWait() override
    {
        open = false;
        cancelled = false;
    }
    bool WaitCancelled() const override { return cancelled; }
    void ResetWaitCancel() override { cancelled = false; }
    void SetStatusMaximum(int) override {}
    void SetStatusPosition(int) override {}
};

class CountingPump final : public MessagePump {
public:
    int pumps = 0;
    int beeps = 0;
    // Only counts the call; no pending events are processed.
    void ProcessPending() override { ++pumps; }
    void Beep() override { ++beeps; }
};
