#pragma once

#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"

#include <QString>
#include <QTextStream>

#include <atomic>

// What the tool's commands share on a terminal: Ctrl+C as a cancel request, a progress bar
// (plain lines when stdout is no terminal), and the core's operator interfaces without an
// operator.

// Set by Ctrl+C between InterruptCatcher's construction and destruction. `interrupted` is the
// cancel request a dialog would clear once answered; `interruptSeen` stays set.
extern std::atomic<bool> interrupted;
extern std::atomic<bool> interruptSeen;
struct InterruptCatcher {
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;
};

QTextStream& Err();

// The program runs with these settings (its instance answers): it owns the files then, and a
// second writer would lose one side's changes.
bool ProgramRuns(const QString& settingsFile);
// The tool's writes go through the day's backup of the data folder as the program's do: the
// database, the playlists and the settings file.
void WatchForBackup(const QString& dataFolder, const QStringList& files);
// Every write (or backup) that failed in this run, in German on stderr; true when there was one.
bool ReportFailedWrites();

// A bar redrawn in place on a terminal; otherwise a line at every tenth.
class TerminalBar {
public:
    explicit TerminalBar(QString caption);
    void Show(int64_t position, int64_t maximum, const QString& detail = QString());
    // Ends the bar's line.
    void Finish();

private:
    QString caption_;
    bool terminal_;
    int lastTenth_ = -1;
    bool shown_ = false;
};

// No one to ask: notices are printed, and every question is answered "Ja" (the only questions
// asked here are whether to stop after Ctrl+C, and whether a title that plays may be loaded
// again, which a list that names it twice wants).
class PrintingQuestions final : public OperatorQuestions {
protected:
    MessageAnswer ShowBox(const MessageRequest& request) override;
};

// The progress dialog as a bar; Ctrl+C becomes its "Abbrechen".
class TerminalProgress final : public ProgressRunner {
public:
    bool Run(int maximum, const QString& caption, ProgressJob job, const Work& work) override;
};

class TerminalWait final : public WaitIndicator {
public:
    void ShowWait(const QString&, const QString& text, bool) override;
    void WaitTick(int) override {}
    void CloseWait() override {}
    bool WaitCancelled() const override { return interrupted; }
    void ResetWaitCancel() override { interrupted = false; }
    void SetStatusMaximum(int) override {}
    void SetStatusPosition(int) override {}
};

class NoPump final : public MessagePump {
public:
    void ProcessPending() override {}
    void Beep() override {}
};
