/*
 * Runs a ProgressRunner's work on a worker thread behind a modal dialog. The worker writes its
 * figures into a Reporter that lives on Run's stack; a 40 ms timer copies them onto the bars and
 * name label, and the thread's finished signal accepts the dialog, which ends Run's exec.
 * Cancelling only sets a request on the reporter, and Run returns whether one was made.
 */
#include "TExportFiles.h"

#include "core/base/Logging.h"

#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

// Latest figures, written by the worker and read by Refresh on the window thread; the numbers are
// atomics, and the name is guarded by nameLock.
class TExportFiles::Reporter final : public ProgressReporter {
public:
    using ProgressReporter::ProgressReporter;
    std::atomic<int> major = 0;
    std::atomic<qint64> itemDone = 0;
    std::atomic<qint64> itemSize = 0;
    QMutex nameLock;
    QString name;

    void Update(int position, const QString& caption, const QString&) override
    {
        major = position;
        QMutexLocker lock(&nameLock);
        if (name != caption) name = caption;
    }
    // The major bar keeps the 0 to 100 range set in the constructor, so a maximum is ignored.
    void SetMaximum(int) override {}
    void UpdateItem(qint64 done, qint64 size) override
    {
        itemSize = size;
        itemDone = done;
    }
};

namespace {

// Bars count in 1024-byte steps so files past 2 GiB stay inside an int.
int Steps(qint64 bytes)
{
    // 3 GiB, 3221225472 bytes, becomes 3145728 steps; a file under 1024 bytes gives 0.
    return int(bytes / 1024);
}

}  // namespace

TExportFiles::TExportFiles(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportFiles"));
    setWindowTitle(QStringLiteral("Duomix \"Dateien Exportieren\""));
    setModal(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Datei:"), this), 0, 0);
    Filename = new QLabel(this);
    Filename->setObjectName(QStringLiteral("Filename"));
    Filename->setMinimumWidth(320);
    layout->addWidget(Filename, 0, 1);
    MinorProgress = new QProgressBar(this);
    MinorProgress->setObjectName(QStringLiteral("MinorProgress"));
    layout->addWidget(MinorProgress, 1, 0, 1, 2);
    MajorProgress = new QProgressBar(this);
    MajorProgress->setObjectName(QStringLiteral("MajorProgress"));
    MajorProgress->setRange(0, 100);
    layout->addWidget(MajorProgress, 2, 0, 1, 2);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(CancelButton, 3, 1, Qt::AlignRight);
    connect(CancelButton, &QPushButton::clicked, this, &TExportFiles::reject);
    refresh_ = new QTimer(this);
    refresh_->setInterval(40);
    connect(refresh_, &QTimer::timeout, this, &TExportFiles::Refresh);
}

TExportFiles::~TExportFiles() = default;

bool TExportFiles::Run(int, const QString& caption, ProgressJob job, const Work& work)
{
    if (!caption.isEmpty()) setWindowTitle(caption);
    // reporter_ points to this stack object only until Run returns; Refresh and reject do nothing
    // while it is null.
    Reporter reporter(job);
    reporter_ = &reporter;
    // Capturing by reference holds because Run waits for the thread before the reporter and work
    // go away; an exception from the work is logged and the run ends as if it had finished.
    QThread* worker = QThread::create([&] {
        try {
            work(reporter);
        } catch (...) {
            Logging::LogCaught(lcUi(), "export copy");
        }
    });
    // Queued so accept runs on the window thread and ends exec only after the work has returned.
    connect(worker, &QThread::finished, this, &QDialog::accept, Qt::QueuedConnection);
    refresh_->start();
    worker->start();
    exec();
    worker->wait();  // accept() came from its end; this returns at once
    delete worker;
    refresh_->stop();
    // One last Refresh shows the final figures before reporter_ is cleared.
    Refresh();
    reporter_ = nullptr;
    // The result says whether Abbrechen was asked for, not whether the work completed.
    return reporter.CancelRequested();
}

void TExportFiles::reject()
{
    // Only a request: the question comes before the next file, and the dialog closes when the
    // work has ended.
    if (reporter_) reporter_->RequestCancel();
}

void TExportFiles::Refresh()
{
    if (!reporter_) return;
    const qint64 size = reporter_->itemSize;
    // At least one step, so an empty or sub-kilobyte file gives the range 0 to 1 rather than 0 to
    // 0, which QProgressBar draws as a busy indicator.
    MinorProgress->setRange(0, std::max(1, Steps(size)));
    MinorProgress->setValue(Steps(reporter_->itemDone));
    MajorProgress->setValue(reporter_->major);
    QMutexLocker lock(&reporter_->nameLock);
    if (Filename->text() != reporter_->name) Filename->setText(reporter_->name);
}
