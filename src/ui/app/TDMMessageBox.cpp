/*
 * Builds a fixed-size modal box from a MessageRequest: a picture, a wrapped text, up to two
 * buttons and a tick box that can be hidden. The first button ends the dialog with kAnswerYes and
 * the second with kAnswerNo. Escape or closing gives the second button's answer when that button
 * is shown, otherwise the first's. Execute runs the box and returns the answer together with the
 * tick box state.
 */
#include "TDMMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TDMMessageBox::TDMMessageBox(QWidget* parent, const MessageRequest& request)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TDMMessageBox"));
    setWindowTitle(QStringLiteral("Duomix \"%1\"").arg(request.caption));
    setModal(true);

    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setFixedSize(48, 48);
    Image->setAlignment(Qt::AlignCenter);
    const QPixmap picture = Picture(request.picture);
    if (!picture.isNull()) Image->setPixmap(picture);

    Info = new QLabel(request.text, this);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setAlignment(Qt::AlignCenter);
    Info->setWordWrap(true);
    Info->setMinimumWidth(300);

    DisableCheck = new QCheckBox(QStringLiteral("Nicht mehr Fragen"), this);
    DisableCheck->setObjectName(QStringLiteral("DisableCheck"));
    DisableCheck->setChecked(false);
    DisableCheck->setVisible(request.showCheck);

    Btn_1 = new QPushButton(request.button1Text, this);
    Btn_1->setObjectName(QStringLiteral("Btn_1"));
    Btn_2 = new QPushButton(request.button2Text, this);
    Btn_2->setObjectName(QStringLiteral("Btn_2"));
    Btn_1->setVisible(request.showButton1);
    Btn_2->setVisible(request.showButton2);
    // Neither button becomes default through focus. Only the one chosen below answers Enter.
    Btn_1->setAutoDefault(false);
    Btn_2->setAutoDefault(false);
    // Enter and Escape answer with the second button; a lone first button takes its place.
    if (request.showButton2) {
        Btn_2->setDefault(true);
    } else {
        Btn_1->setDefault(true);
    }
    connect(Btn_1, &QPushButton::clicked, this, [this] { done(kAnswerYes); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { done(kAnswerNo); });

    auto* top = new QHBoxLayout;
    top->addWidget(Image, 0, Qt::AlignVCenter);
    top->addWidget(Info, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(DisableCheck);
    bottom->addStretch(1);
    bottom->addWidget(Btn_1);
    bottom->addWidget(Btn_2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    // SetFixedSize sizes the dialog to its layout's hint and stops the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPixmap TDMMessageBox::Picture(int index)
{
    static constexpr QStyle::StandardPixmap kPictures[] = {
        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion,
        QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning};
    // Indexes outside 0 to 3 give a null pixmap, which the constructor leaves off the label.
    if (index < 0 || index >= int(std::size(kPictures))) return {};
    return QApplication::style()->standardIcon(kPictures[index]).pixmap(48, 48);
}

void TDMMessageBox::reject()
{
    // Escape and the window's close go through here and answer like the default button.
    // isVisibleTo reads the visibility set in the constructor.
    done(Btn_2->isVisibleTo(this) ? kAnswerNo : kAnswerYes);
}

void TDMMessageBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus follows the default button, so the second button gets it whenever it is shown.
    if (Btn_2->isVisibleTo(this)) {
        Btn_2->setFocus();
    } else {
        Btn_1->setFocus();
    }
}

MessageAnswer TDMMessageBox::Execute(QWidget* parent, const MessageRequest& request)
{
    TDMMessageBox box(parent, request);
    const int result = box.exec();
    // Any result other than kAnswerYes counts as kAnswerNo, including the answer given by reject.
    return {result == kAnswerYes ? kAnswerYes : kAnswerNo, box.DisableCheck->isChecked()};
}
