/*
 * Gives Confirm, Question and Notice one asking path: each fills a MessageRequest and passes it to
 * Ask. Ask answers Yes without a box, answers No while quiet, or calls the subclass's ShowBox, and
 * every call sets the do-not-ask-again flag.
 */
#include "OperatorQuestions.h"

#include "Logging.h"

int OperatorQuestions::Ask(const MessageRequest& request)
{
    if (!request.askFlag) {
        // A setting that no longer asks answers Yes and sets the flag, so Confirm keeps that
        // setting false.
        doNotAskAgain_ = true;
        return kAnswerYes;
    }
    if (Quiet()) {
        qCInfo(lcBase) << "Ohne Fenster mit \"Nein\" beantwortet:" << request.caption.trimmed()
                       << request.text;
        doNotAskAgain_ = false;
        return kAnswerNo;
    }
    const MessageAnswer answer = ShowBox(request);
    // Only a box that shows the tick box can set the flag.
    doNotAskAgain_ = request.showCheck && answer.checked;
    return answer.result;
}

int OperatorQuestions::Confirm(const QString& caption, const QString& text, bool& confirmSetting,
                               int picture)
{
    MessageRequest request;
    request.caption = caption;
    request.text = text;
    request.askFlag = confirmSetting;
    request.showCheck = true;
    request.picture = picture;
    const int result = Ask(request);
    // Example: the setting is true, the operator ticks the box, the flag becomes true and the
    // setting false. With the setting false, no box is shown, the flag is set and the setting
    // stays false.
    confirmSetting = !DoNotAskAgain();
    return result;
}

int OperatorQuestions::Question(const QString& caption, const QString& text, int picture)
{
    MessageRequest request;
    request.caption = caption;
    request.text = text;
    request.picture = picture;
    return Ask(request);
}

void OperatorQuestions::Notice(const QString& caption, const QString& text,
                               const QString& buttonText, int picture)
{
    MessageRequest request;
    request.caption = caption;
    request.text = text;
    request.showButton2 = false;
    request.button1Text = buttonText;
    request.picture = picture;
    Ask(request);
}
