/*
 * Shared terminal helpers for the tool commands. They cover a SIGINT handler that sets two flags,
 * a standard-error stream, the check for a running program, backup watching and failed-write
 * reports. They also provide a progress bar and terminal versions of the question, progress and
 * wait services. BarReporter polls interrupted to request a cancel, while the commands read
 * interruptSeen to recognise a cancelled run. An InterruptCatcher clears both flags and holds the
 * handler for its lifetime.
 */
#include "ToolTerminal.h"

#include "core/base/Environment.h"
#include "core/base/FileGuard.h"

#include <QDir>
#include <QLocalSocket>

#include <unistd.h>
#include <csignal>
#include <cstdio>

std::atomic<bool> interrupted{false};
std::atomic<bool> interruptSeen{false};

namespace {

void OnInterrupt(int)
{
    interrupted = true;
    interruptSeen = true;
}

}  // namespace

InterruptCatcher::InterruptCatcher()
{
    // Both flags are cleared first, so a Ctrl+C from an earlier run cannot cancel this one.
    interrupted = false;
    interruptSeen = false;
    std::signal(SIGINT, OnInterrupt);
}

InterruptCatcher::~InterruptCatcher()
{
    // The default action returns, so a Ctrl+C after the scope ends the process as usual.
    std::signal(SIGINT, SIG_DFL);
}

QTextStream& Err()
{
    static QTextStream err(stderr);
    return err;
}

bool ProgramRuns(const QString& settingsFile)
{
    QLocalSocket running;
    running.connectToServer(TEnvironment::InstanceName(settingsFile));
    // A connection within 300 ms to the instance socket named after the settings file counts as a
    // running program; a refused or slower connection counts as none.
    return running.waitForConnected(300);
}

void WatchForBackup(const QString& dataFolder, const QStringList& files)
{
    FileGuard::WatchForBackup(files, QDir(dataFolder).filePath(QStringLiteral("Backup")));
}

bool ReportFailedWrites()
{
    const auto failures = FileGuard::FailedWrites();
    for (const FileGuard::FailedWrite& failure : failures)
        Err() << FileGuard::FailureMessageText(failure).replace(QStringLiteral("\r\n"),
                                                                QStringLiteral("\n"))
              << "\n";
    Err().flush();
    return !failures.empty();
}

TerminalBar::TerminalBar(QString caption)
    : caption_(std::move(caption)), terminal_(isatty(fileno(stdout)) != 0)
{
}

void TerminalBar::Show(int64_t position, int64_t maximum, const QString& detail)
{
    // A maximum of 0 or less counts as 100 percent; 45 of 120 gives 37 percent and 11 of 30 cells
    // filled.
    const int percent = maximum > 0 ? int(std::min<int64_t>(position * 100 / maximum, 100)) : 100;
    const QString tail =
        detail.isEmpty() ? QStringLiteral("%1/%2").arg(position).arg(maximum) : detail;
    if (terminal_) {
        const int filled = percent * 30 / 100;
        // The carriage return redraws the same line, and the erase sequence removes what a longer
        // earlier line left behind.
        QTextStream(stdout) << "\r" << caption_ << " [" << QString(filled, u'#')
                            << QString(30 - filled, u' ') << "] " << tail << "\x1b[K" << Qt::flush;
        shown_ = true;
    } else if (percent / 10 != lastTenth_) {
        lastTenth_ = percent / 10;
        QTextStream(stdout) << caption_ << " " << tail << "\n" << Qt::flush;
    }
}

void TerminalBar::Finish()
{
    // A newline is written only when a bar was drawn on a terminal, leaving piped output without
    // empty lines.
    if (terminal_ && shown_) QTextStream(stdout) << "\n" << Qt::flush;
    shown_ = false;
}

MessageAnswer PrintingQuestions::ShowBox(const MessageRequest& request)
{
    QTextStream(stdout) << request.text << "\n";
    // Every question is printed and answered Yes, as no one can reply.
    return {kAnswerYes, false};
}

namespace {

class BarReporter final : public ProgressReporter {
public:
    BarReporter(ProgressJob job, int maximum, const QString& caption)
        : ProgressReporter(job), maximum_(maximum), bar_(caption)
    {
    }
    void Update(int position, const QString&, const QString&) override
    {
        // Ctrl+C becomes a cancel request at the next progress update.
        if (interrupted) RequestCancel();
        bar_.Show(position, maximum_);
    }
    void SetMaximum(int maximum) override { maximum_ = maximum; }
    void Finish() { bar_.Finish(); }

private:
    int maximum_;
    TerminalBar bar_;
};

}  // namespace

bool TerminalProgress::Run(int maximum, const QString& caption, ProgressJob job, const Work& work)
{
    BarReporter reporter(job, maximum, caption);
    work(reporter);
    reporter.Finish();
    // Reports whether a cancel was requested, not whether the work succeeded.
    return reporter.CancelRequested();
}

void TerminalWait::ShowWait(const QString&, const QString& text, bool)
{
    QTextStream(stdout) << text << "\n";
}
