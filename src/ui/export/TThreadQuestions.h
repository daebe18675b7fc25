#pragma once

#include "core/base/OperatorQuestions.h"

#include <QPointer>

class QObject;

// Questions asked from the export's worker thread reach the window's message box on the
// window thread; the worker waits for the answer. Asked on the window thread, the box is shown
// directly. The window's do-not-ask-again flag follows the answers given here.
class TThreadQuestions final : public OperatorQuestions {
public:
    TThreadQuestions(OperatorQuestions& window, QObject* windowThreadObject);

protected:
    MessageAnswer ShowBox(const MessageRequest& request) override;

private:
    OperatorQuestions& window_;
    QPointer<QObject> context_;
};
