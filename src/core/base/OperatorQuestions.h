#pragma once

#include <QString>

// What the program asks the operator. The window implements ShowBox with its message box;
// tests implement it with scripted answers.

enum class MessagePicture { Information = 0, Question = 1, Error = 2, Warning = 3 };

inline constexpr int kAnswerYes = 6;  // first button
inline constexpr int kAnswerNo = 7;   // second button

struct MessageRequest {
    QString caption;  // shown as Duomix "caption"
    QString text;
    bool askFlag = true;  // false: no box, the answer is Yes
    bool showCheck = false;
    bool showButton2 = true;
    bool showButton1 = true;
    QString button2Text = QStringLiteral("Nein");
    QString button1Text = QStringLiteral("Ja");
    int picture = 0;  // an index past the four pictures shows none
};

struct MessageAnswer {
    int result = kAnswerNo;
    bool checked = false;  // "Nicht mehr Fragen"
};

class OperatorQuestions {
public:
    virtual ~OperatorQuestions() = default;

    // The asking operation: 6 or 7. Every call writes the do-not-ask-again flag.
    int Ask(const MessageRequest& request);

    // A confirmation gated by its setting; ticking "Nicht mehr Fragen" clears the setting.
    int Confirm(const QString& caption, const QString& text, bool& confirmSetting, int picture = 1);
    // A question that is always shown, without tick box.
    int Question(const QString& caption, const QString& text, int picture = 0);
    // A single-button notice at the right.
    void Notice(const QString& caption, const QString& text, const QString& buttonText,
                int picture = 0);

    bool DoNotAskAgain() const { return doNotAskAgain_; }
    // Batches clear the flag in their final step.
    void ClearDoNotAskAgain() { doNotAskAgain_ = false; }
    // While a QuietQuestions scope is open, nothing is shown.
    bool Quiet() const { return quiet_ > 0; }

protected:
    virtual MessageAnswer ShowBox(const MessageRequest& request) = 0;

private:
    friend class QuietQuestions;
    bool doNotAskAgain_ = false;
    int quiet_ = 0;
};

// Commands from outside the window (the desktop's media-player interface) run while nobody may be
// at the screen: no box opens; a question is answered "Nein", so nothing is done that needs the
// operator's word, and the log says what was not asked. A setting that answers without a box
// ("Nicht mehr Fragen") still answers Yes.
class QuietQuestions {
public:
    explicit QuietQuestions(OperatorQuestions& questions) : questions_(questions)
    {
        ++questions_.quiet_;
    }
    ~QuietQuestions() { --questions_.quiet_; }
    QuietQuestions(const QuietQuestions&) = delete;
    QuietQuestions& operator=(const QuietQuestions&) = delete;

private:
    OperatorQuestions& questions_;
};

// Clears the do-not-ask-again flag when a batch ends, also by an exception.
class QuestionBatch {
public:
    explicit QuestionBatch(OperatorQuestions& questions) : questions_(questions) {}
    ~QuestionBatch() { questions_.ClearDoNotAskAgain(); }
    QuestionBatch(const QuestionBatch&) = delete;
    QuestionBatch& operator=(const QuestionBatch&) = delete;

private:
    OperatorQuestions& questions_;
};
