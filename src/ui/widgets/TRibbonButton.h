#pragma once

#include <QToolButton>

// A button of the ribbon for one command. Large: icon above a caption of at most two lines;
// small: icon beside a one-line caption; quick access: icon only. It follows its command (text,
// icon, check state, hint) and keeps its caption in that form when the command changes.
class TRibbonButton : public QToolButton {
    Q_OBJECT
public:
    enum class TSize { Large, Small, QuickAccess };

    TRibbonButton(QAction* action, TSize size, QWidget* parent = nullptr);

    TSize Size() const { return size_; }

    // The caption as a large button shows it: a line break where the command has one (a
    // trailing hyphen stays), otherwise a long caption broken at the space nearest its middle.
    static QString LargeCaption(const QString& text);
    // The caption on one line: "Musik-\nauswahl" reads "Musikauswahl", "Jingle\nPlayer" reads
    // "Jingle Player".
    static QString OneLineCaption(const QString& text);
    // The hint: the command's own hint, or its caption, with its key.
    static QString HintOf(const QAction* action);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    void ShowCommand();

    TSize size_;
};
