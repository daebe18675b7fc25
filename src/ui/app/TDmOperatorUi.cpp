/*
 * Carries the operator interfaces over to widgets of the owner window. Message boxes and progress
 * runs each open their own modal dialog per call, while a single wait box is created on the first
 * ShowWait and reused until CloseWait. WaitTick throttles the event pump by counting calls, and
 * ShowWait resets that count. The status-bar calls do nothing until a bar has been set.
 */
#include "TDmOperatorUi.h"

#include "TDMMessageBox.h"
#include "TDmProgressForm.h"
#include "TWaitDlg.h"

#include <QApplication>
#include <QProgressBar>

TDmOperatorUi::TDmOperatorUi(QWidget* owner) : owner_(owner) {}

TDmOperatorUi::~TDmOperatorUi()
{
    // Removes a wait box still open at teardown; the QPointer is null if the box is already gone,
    // and deleting null does nothing.
    delete wait_.data();
}

MessageAnswer TDmOperatorUi::ShowBox(const MessageRequest& request)
{
    return TDMMessageBox::Execute(owner_, request);
}

bool TDmOperatorUi::Run(int maximum, const QString& caption, ProgressJob job, const Work& work)
{
    TDmProgressForm form(owner_, job, work);
    if (!caption.isEmpty()) form.setWindowTitle(caption);
    return form.RunModal(maximum);
}

void TDmOperatorUi::ShowWait(const QString& caption, const QString& text, bool withCancel)
{
    // While a box is open, a later call only changes its text; its caption and withCancel are
    // ignored.
    if (!wait_) {
        wait_ = new TWaitDlg(owner_, withCancel);
        if (!caption.isEmpty()) wait_->setWindowTitle(caption);
        wait_->SetText(text);
        wait_->show();
    } else {
        wait_->SetText(text);
    }
    waitCalls_ = 0;
    ProcessPending();
}

void TDmOperatorUi::WaitTick(int every)
{
    // With every = 3, calls one to three return here and the fourth pumps and ticks, so the work
    // runs every + 1 calls per pump.
    if (++waitCalls_ <= every) return;
    ProcessPending();
    if (wait_) wait_->Tick();
    waitCalls_ = 0;
}

void TDmOperatorUi::CloseWait()
{
    if (!wait_) return;
    wait_->hide();
    // Deleting through the QPointer leaves it null, so the next ShowWait builds a fresh box.
    delete wait_.data();
}

bool TDmOperatorUi::WaitCancelled() const
{
    // The flag lives on TWaitDlg as a whole, not on this box, so it outlasts CloseWait until
    // ResetWaitCancel.
    return TWaitDlg::Cancelled();
}

void TDmOperatorUi::ResetWaitCancel()
{
    TWaitDlg::ResetCancel();
}

void TDmOperatorUi::SetStatusMaximum(int maximum)
{
    if (!statusProgress_) return;
    statusProgress_->setValue(0);
    // A negative maximum becomes 0 and hides the bar; repaint draws at once, even while the caller
    // keeps the event loop busy.
    statusProgress_->setMaximum(std::max(0, maximum));
    statusProgress_->setVisible(maximum > 0);
    statusProgress_->repaint();
}

void TDmOperatorUi::SetStatusPosition(int position)
{
    if (statusProgress_) statusProgress_->setValue(position);
}

void TDmOperatorUi::ProcessPending()
{
    QCoreApplication::processEvents();
}

void TDmOperatorUi::Beep()
{
    QApplication::beep();
}
