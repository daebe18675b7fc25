/*
 * Runs a job inside its own modal loop. RunModal sets the range and calls exec; the first
 * showEvent posts ProgressWork to the dialog itself, and event() runs the work synchronously when
 * that message arrives, then accepts, which ends exec. While the work runs, closingAllowed_ is
 * false: close requests are ignored, and Escape or "Abbruch" only set the cancel flag that the
 * work reads through ProgressReporter. Update pumps events from time to time so that cancel clicks
 * and repaints still get through.
 */
#include "TDmProgressForm.h"

#include "core/base/Logging.h"

#include "core/base/DmMessages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>

// Only a title bar is asked for, with no close button, so the window offers no close button while
// the work runs.
TDmProgressForm::TDmProgressForm(QWidget* parent, ProgressJob job, ProgressRunner::Work work)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ProgressReporter(job),
      work_(std::move(work))
{
    setObjectName(QStringLiteral("TDmProgressForm"));
    setWindowTitle(QStringLiteral("Duomix"));
    setModal(true);

    auto bold = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return label;
    };
    DirLabel = new QLabel(QStringLiteral("--"), this);
    DirLabel->setObjectName(QStringLiteral("DirLabel"));
    FileLabel = new QLabel(QStringLiteral("--"), this);
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    // Plain text shows file names exactly as they are; the minimum width keeps the dialog from
    // jumping as paths change.
    for (QLabel* label : {DirLabel, FileLabel}) {
        label->setMinimumWidth(420);
        label->setTextFormat(Qt::PlainText);
    }
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setFormat(QStringLiteral("%p%"));
    Progress->setTextVisible(true);
    CancelButton = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Without this, Enter in the dialog would press "Abbruch" as its default button.
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, [this] { RequestCancel(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(bold(QStringLiteral("Verzeichnis:")), 0, 0, 1, 2);
    layout->addWidget(DirLabel, 1, 0, 1, 2);
    layout->addWidget(bold(QStringLiteral("Datei:")), 2, 0, 1, 2);
    layout->addWidget(FileLabel, 3, 0, 1, 2);
    layout->addWidget(Progress, 4, 0, 1, 2);
    layout->addWidget(CancelButton, 5, 1, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TDmProgressForm::RunModal(int maximum)
{
    Progress->setRange(0, std::max(0, maximum));
    Progress->setValue(0);
    // The first Update measures kPumpMs from here.
    sinceLastPump_.start();
    exec();
    // True whenever cancel was asked for, even if the work finished anyway.
    return CancelRequested();
}

void TDmProgressForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A second show, such as after a restore, must not run the work again.
    if (started_) return;
    started_ = true;
    closingAllowed_ = false;
    // Lets the dialog paint before the work blocks the loop; posting instead of calling directly
    // means the work starts inside exec's loop.
    QCoreApplication::processEvents();
    PostDmMessage(this, DmMessage::ProgressWork);
}

bool TDmProgressForm::event(QEvent* event)
{
    if (event->type() == DmMessageEvent::EventType() &&
        static_cast<DmMessageEvent*>(event)->Message() == DmMessage::ProgressWork) {
        // On an exception the dialog is still allowed to close and is accepted, so exec ends, and
        // the exception is rethrown to whoever delivered the event.
        try {
            if (work_) work_(*this);
        } catch (...) {
            Logging::LogCaught(lcUi(), "Fortschrittsdialog");
            closingAllowed_ = true;
            accept();
            throw;
        }
        closingAllowed_ = true;
        accept();
        return true;
    }
    return QDialog::event(event);
}

void TDmProgressForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Without a window manager the window's first, layout-less size can come back from the
    // display after the dialog has shown itself, and a form that small never paints; the
    // fixed size of the layout is asked for again.
    if (event->spontaneous() && (width() < minimumWidth() || height() < minimumHeight())) {
        qCInfo(lcUi).noquote() << "Fortschrittsdialog zu klein angezeigt, neue Größe angefordert";
        // Queued, so the resize happens after this resize event has finished and not inside it.
        QMetaObject::invokeMethod(
            this, [this] { resize(minimumSize()); }, Qt::QueuedConnection);
    }
}

void TDmProgressForm::closeEvent(QCloseEvent* event)
{
    // Ignores the window system's close requests while the work runs.
    if (!closingAllowed_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TDmProgressForm::reject()
{
    // While the work runs, Escape turns into a cancel request that the work must honour; the
    // dialog stays open.
    if (!closingAllowed_) {
        RequestCancel();
        return;
    }
    QDialog::reject();
}

void TDmProgressForm::Update(int position, const QString& caption, const QString& filePath)
{
    // Range 0 to 200 at position 50 gives 50 * 100 / 200 = 25 percent; the product is taken in
    // qint64 so large positions cannot overflow, and an empty range gives 0.
    if (Progress->value() != position) Progress->setValue(position);
    const int range = Progress->maximum() - Progress->minimum();
    const int percent = range > 0 ? int(qint64(position - Progress->minimum()) * 100 / range) : 0;
    // Pumped when the percentage grows, and at least every kPumpMs: a percent of a large
    // import is hundreds of files, too long for the cancel button and the repaints to wait.
    if (percent > lastPumpPercent_ || sinceLastPump_.elapsed() >= kPumpMs) {
        // Kept at its highest value, so a position that moves back does not cause a pump on every
        // step.
        lastPumpPercent_ = std::max(percent, lastPumpPercent_);
        sinceLastPump_.start();
        QCoreApplication::processEvents();
    }
    // Texts are only set when they change, which avoids needless relayouts and repaints on each
    // step.
    if (!caption.isEmpty() && windowTitle() != caption) setWindowTitle(caption);
    const ProgressLabels labels = SplitProgressPath(filePath);
    if (DirLabel->text() != labels.folder) DirLabel->setText(labels.folder);
    if (FileLabel->text() != labels.file) FileLabel->setText(labels.file);
}

void TDmProgressForm::SetMaximum(int maximum)
{
    // A negative maximum becomes 0; the current value is left as it is.
    Progress->setMaximum(std::max(0, maximum));
}
