/*
 * Routes each message box to the window object's thread and blocks a calling worker thread until
 * the window has answered. The answer counts the do-not-ask-again flag only when the request shows
 * a check box.
 */
#include "TThreadQuestions.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

TThreadQuestions::TThreadQuestions(OperatorQuestions& window, QObject* windowThreadObject)
    : window_(window), context_(windowThreadObject)
{
}

MessageAnswer TThreadQuestions::ShowBox(const MessageRequest& request)
{
    MessageAnswer answer;
    auto ask = [&] {
        answer.result = window_.Ask(request);
        answer.checked = request.showCheck && window_.DoNotAskAgain();
        window_.ClearDoNotAskAgain();  // the run keeps its own flag and clears it at its end
    };
    // With no context object left, or when already on its thread, the box runs inline, because a
    // blocking queued call into the caller's own thread would deadlock.
    if (!context_ || QThread::currentThread() == context_->thread())
        ask();
    else
        QMetaObject::invokeMethod(context_, ask, Qt::BlockingQueuedConnection);
    return answer;
}
