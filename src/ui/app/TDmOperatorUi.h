/*
 * One object gives the window all four operator roles, and owner_ is the parent of every dialog it
 * opens. The status bar and the wait box are held in QPointers, so if either is destroyed
 * elsewhere the pointer turns null instead of dangling.
 */
#pragma once

#include "core/base/OperatorQuestions.h"
#include "core/base/ProgressRunner.h"

#include "TWaitDlg.h"

#include <QPointer>
#include <QProgressBar>

class QWidget;

// The window's side of the operator interfaces: message box, progress dialog, wait box,
// status-bar progress and the message pump.
class TDmOperatorUi final : public OperatorQuestions,
                            public ProgressRunner,
                            public WaitIndicator,
                            public MessagePump {
public:
    explicit TDmOperatorUi(QWidget* owner);
    ~TDmOperatorUi() override;

    // Optional: until a bar is set, or once it is destroyed, SetStatusMaximum and
    // SetStatusPosition do nothing.
    void SetStatusBar(QProgressBar* bar) { statusProgress_ = bar; }

    bool Run(int maximum, const QString& caption, ProgressJob job, const Work& work) override;

    void ShowWait(const QString& caption, const QString& text, bool withCancel) override;
    void WaitTick(int every) override;
    void CloseWait() override;
    bool WaitCancelled() const override;
    void ResetWaitCancel() override;
    void SetStatusMaximum(int maximum) override;
    void SetStatusPosition(int position) override;

    void ProcessPending() override;
    void Beep() override;

    // Null while no wait box is open.
    TWaitDlg* WaitBox() const { return wait_; }

protected:
    MessageAnswer ShowBox(const MessageRequest& request) override;

private:
    QWidget* owner_;
    QPointer<QProgressBar> statusProgress_;
    QPointer<TWaitDlg> wait_;
    // WaitTick calls since the last pump or the last ShowWait.
    int waitCalls_ = 0;
};
