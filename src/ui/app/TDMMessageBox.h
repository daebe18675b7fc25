#pragma once

#include "core/base/OperatorQuestions.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The program's own modal question and notice box.
class TDMMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit TDMMessageBox(QWidget* parent, const MessageRequest& request);

    // Shows the box modally and returns the answer with the state of the tick box.
    static MessageAnswer Execute(QWidget* parent, const MessageRequest& request);

    QLabel* Info = nullptr;
    QLabel* Image = nullptr;
    QPushButton* Btn_1 = nullptr;
    QPushButton* Btn_2 = nullptr;
    QCheckBox* DisableCheck = nullptr;

    static QPixmap Picture(int index);  // null past the four pictures

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};
