#include "ToolImport.h"

#include "core/base/Clock.h"
#include "core/base/Environment.h"
#include "core/base/FileGuard.h"
#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/musicdb/TFolderImport.h"
#include "core/settings/TIniImage.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTextStream>

#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

std::atomic<bool> interrupted{false};

void OnInterrupt(int)
{
    interrupted = true;
}

QTextStream& Err()
{
    static QTextStream err(stderr);
    return err;
}

// No one to ask: notices are printed, and the only question an import asks, whether to stop
// after Ctrl+C, is answered "Ja".
class PrintingQuestions final : public OperatorQuestions {
protected:
    MessageAnswer ShowBox(const MessageRequest& request) override
    {
        QTextStream(stdout) << request.text << "\n";
        return {kAnswerYes, false};
    }
};

// A bar on a terminal, a line per tenth otherwise; Ctrl+C becomes the dialog's "Abbrechen".
class TerminalProgress final : public ProgressRunner {
public:
    bool Run(int maximum, const QString& caption, ProgressJob job, const Work& work) override
    {
        Reporter reporter(job, maximum, caption);
        work(reporter);
        reporter.Finish();
        return reporter.CancelRequested();
    }

private:
    class Reporter final : public ProgressReporter {
    public:
        Reporter(ProgressJob job, int maximum, QString caption)
            : ProgressReporter(job),
              maximum_(maximum),
              caption_(std::move(caption)),
              terminal_(isatty(fileno(stdout)) != 0)
        {
        }
        void Update(int position, const QString&, const QString&) override
        {
            if (interrupted) RequestCancel();
            const int percent = maximum_ > 0 ? position * 100 / maximum_ : 100;
            if (terminal_) {
                const int filled = percent * 30 / 100;
                QTextStream(stdout) << "\r" << caption_ << " [" << QString(filled, u'#')
                                    << QString(30 - filled, u' ') << "] " << position << "/"
                                    << maximum_ << Qt::flush;
            } else if (percent / 10 != lastTenth_) {
                lastTenth_ = percent / 10;
                QTextStream(stdout) << caption_ << " " << position << "/" << maximum_ << "\n";
            }
        }
        void SetMaximum(int maximum) override { maximum_ = maximum; }
        void Finish()
        {
            if (terminal_) QTextStream(stdout) << "\n";
        }

    private:
        int maximum_;
        QString caption_;
        bool terminal_;
        int lastTenth_ = -1;
    };
};

class TerminalWait final : public WaitIndicator {
public:
    void ShowWait(const QString&, const QString& text, bool) override
    {
        QTextStream(stdout) << text << "\n";
    }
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

int Usage()
{
    Err() << "Aufruf: duomix-tool import ORDNER [--data DATENORDNER] [--types mp3,ogg,...] "
             "[--playlist]\n";
    return 2;
}

}  // namespace

int ImportCommand(const QStringList& args)
{
    if (args.isEmpty()) return Usage();
    const TEnvironment env = TEnvironment::FromProcess();
    QString folder;
    QString data = env.DataHome() + QStringLiteral("/Duomix/3.0");
    QStringList types;
    bool playlist = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size()) {
            data = args[++i];
        } else if (args[i] == QLatin1String("--types") && i + 1 < args.size()) {
            types = args[++i].toLower().split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (args[i] == QLatin1String("--playlist")) {
            playlist = true;
        } else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            folder = args[i];
        } else {
            return Usage();
        }
    }
    if (!QFileInfo(folder).isDir()) {
        Err() << "Verzeichnis nicht gefunden: " << folder << "\n";
        return 2;
    }
    // The running program owns its files; two writers would lose one side's changes.
    QLocalSocket running;
    running.connectToServer(TEnvironment::InstanceName(env.SettingsFile()));
    if (running.waitForConnected(300)) {
        Err() << "Duomix läuft: bitte das Programm beenden oder dort importieren.\n";
        return 2;
    }

    TImportChoice choice;
    choice.folder = QDir(folder).absolutePath() + QLatin1Char('/');
    if (!types.isEmpty()) {
        for (size_t i = 0; i < choice.fileTypes.size(); ++i)
            choice.fileTypes[i] = types.contains(QLatin1String(kFileTypeKeys[i]));
    }
    PrintingQuestions questions;
    TerminalProgress progress;
    TerminalWait wait;
    NoPump pump;
    SteadyClock clock;
    QDir().mkpath(data);
    DMMusicDB db(TMusicDBServices{&questions, &progress, &pump, &clock});
    db.DatabasePath = data + QStringLiteral("/DM_DB.dmd");
    db.PlaylistPath = data + QStringLiteral("/DM_PL.dmp");
    db.Load();
    db.LoadPlaylists();
    if (FileGuard::IsUnreadable(db.DatabasePath) || FileGuard::IsUnreadable(db.PlaylistPath)) {
        for (const FileGuard::Unreadable& file : FileGuard::UnreadableFiles())
            Err() << FileGuard::MessageText(file) << "\n";
        return 2;
    }
    choice.addToOld = db.Count() > 0;
    INI_IMAGE ini;
    ini.System.SaveNewImportAsPlaylist = playlist;

    std::signal(SIGINT, OnInterrupt);
    TFolderImport import({db, questions, progress, wait, pump, clock}, ini);
    import.Run(choice);
    std::signal(SIGINT, SIG_DFL);
    if (import.Imported() == 0 && !interrupted)
        QTextStream(stdout) << "Keine neuen Titel in " << folder << "\n";
    return interrupted ? 1 : 0;
}
