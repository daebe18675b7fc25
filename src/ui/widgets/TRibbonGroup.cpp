/*
 * Lays out one ribbon group and paints its frame. Items are placed in columns_ from left to right.
 * A large button or widget closes any open small column and takes a column of its own, while small
 * buttons and widgets stack into a column of up to kRows rows, opened by SmallColumn and closed by
 * EndColumn. Each item passes through Added, which counts it and shows the group, and each button
 * through Button, which records its command in actions_ and forwards its right-click and trigger
 * as the group's signals. paintEvent draws one of two looks chosen by style_.
 */
#include "TRibbonGroup.h"

#include "TRibbonButton.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The caption label's height, whose top also marks where paintEvent's caption strip begins.
constexpr int kCaptionHeight = 17;

}  // namespace

TRibbonGroup::TRibbonGroup(const QString& caption, const QString& name, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 3, 4, 1);
    outer->setSpacing(1);
    columns_ = new QHBoxLayout;
    columns_->setSpacing(2);
    columns_->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(columns_, 1);
    caption_ = new QLabel(caption, this);
    caption_->setObjectName(name + QStringLiteral("_Caption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFixedHeight(kCaptionHeight);
    caption_->setForegroundRole(QPalette::WindowText);
    outer->addWidget(caption_);
    // Stays hidden until Added shows it.
    setVisible(false);
}

QString TRibbonGroup::Caption() const
{
    return caption_->text();
}

TRibbonButton* TRibbonGroup::Button(QAction* action, int size)
{
    // size carries a TRibbonButton::TSize value; the command is recorded in the order buttons are
    // added, which Actions returns.
    auto* button = new TRibbonButton(action, TRibbonButton::TSize(size), this);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this, [this, button](const QPoint& at) {
        emit ButtonMenuRequested(button->defaultAction(), button->mapToGlobal(at));
    });
    // The trigger lets a folded ribbon close the page it opened for this command.
    connect(button, &QToolButton::triggered, this, &TRibbonGroup::CommandTriggered);
    actions_.append(action);
    return button;
}

TRibbonButton* TRibbonGroup::AddLargeAction(QAction* action)
{
    // Closes any open small column, so small items that follow start a new column to the right of
    // this button.
    EndColumn();
    TRibbonButton* button = Button(action, int(TRibbonButton::TSize::Large));
    columns_->addWidget(button);
    Added();
    return button;
}

TRibbonButton* TRibbonGroup::AddSmallAction(QAction* action)
{
    TRibbonButton* button = Button(action, int(TRibbonButton::TSize::Small));
    // Left alignment keeps each small button at its own width instead of stretching it across the
    // column.
    SmallColumn()->addWidget(button, 0, Qt::AlignLeft);
    Added();
    return button;
}

void TRibbonGroup::AddWidget(QWidget* widget, const QString& caption)
{
    QVBoxLayout* column = SmallColumn();
    if (caption.isEmpty()) {
        column->addWidget(widget);
    } else {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(2, 0, 0, 0);
        row->setSpacing(4);
        auto* label = new QLabel(caption, this);
        // The label's mnemonic moves focus to the widget.
        label->setBuddy(widget);
        row->addWidget(label);
        row->addWidget(widget, 1);
        column->addLayout(row);
    }
    // setParent hides a widget, so show() must follow it.
    widget->setParent(this);
    widget->show();
    Added();
}

void TRibbonGroup::AddLargeWidget(QWidget* widget)
{
    EndColumn();
    columns_->addWidget(widget);
    widget->show();
    Added();
}

void TRibbonGroup::EndColumn()
{
    // A column with fewer than kRows items gets a stretch below them, so they stay at the top. A
    // full column of 3 gets none.
    if (smallColumn_ && smallRows_ < kRows) smallColumn_->addStretch(1);
    smallColumn_ = nullptr;
    smallRows_ = 0;
}

QVBoxLayout* TRibbonGroup::SmallColumn()
{
    // A new column starts when none is open or the open one is full. The fourth small item
    // therefore begins a second column.
    if (!smallColumn_ || smallRows_ >= kRows) {
        EndColumn();
        smallColumn_ = new QVBoxLayout;
        smallColumn_->setSpacing(1);
        smallColumn_->setContentsMargins(0, 0, 0, 0);
        columns_->addLayout(smallColumn_);
    }
    // Every small item, captioned row or not, takes one of the column's rows.
    ++smallRows_;
    return smallColumn_;
}

void TRibbonGroup::Added()
{
    ++items_;
    setVisible(true);
}

QList<QAction*> TRibbonGroup::Actions() const
{
    return actions_;
}

void TRibbonGroup::SetRibbonStyle(int style)
{
    style_ = style;
    update();
}

void TRibbonGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& p = palette();
    // A 1 px inset on top, right and bottom. The caption strip runs from the caption label's top
    // down to the area's bottom.
    const QRect area = rect().adjusted(0, 1, -1, -2);
    const QRect captionRect(area.left(), caption_->geometry().top(), area.width(),
                            area.bottom() - caption_->geometry().top() + 1);
    if (style_ == 0) {
        // Office 2007: a rounded frame around each group, its caption on a shaded strip.
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient body(area.topLeft(), area.bottomLeft());
        body.setColorAt(0, p.color(QPalette::Button).lighter(108));
        body.setColorAt(1, p.color(QPalette::Window));
        painter.setPen(QPen(p.color(QPalette::Mid), 1));
        painter.setBrush(body);
        // The half-pixel offset puts the 1 px antialiased outline on whole pixels.
        painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, 0, 0), 3, 3);
        QLinearGradient strip(captionRect.topLeft(), captionRect.bottomLeft());
        strip.setColorAt(0, p.color(QPalette::Button));
        strip.setColorAt(1, p.color(QPalette::Button).darker(112));
        painter.setPen(Qt::NoPen);
        painter.setBrush(strip);
        painter.drawRoundedRect(QRectF(captionRect).adjusted(1.5, 0, -1, -0.5), 2, 2);
    } else {
        // Office 2010: flat, groups divided by a fading line on the right.
        QLinearGradient line(area.topRight(), area.bottomRight());
        QColor mid = p.color(QPalette::Mid);
        QColor clear = mid;
        // A transparent top makes the divider fade in over the first 30 % of its height.
        clear.setAlpha(0);
        line.setColorAt(0, clear);
        line.setColorAt(0.3, mid);
        line.setColorAt(1, mid);
        painter.setPen(QPen(QBrush(line), 1));
        painter.drawLine(area.topRight(), area.bottomRight());
    }
}
