/*
 * Paints each jingle card as a rounded box with three caption and value lines and a round play
 * button at the right, and turns a mouse release on that button into OnPlayClicked. Painting and
 * hit testing both inset the item rectangle by 3 px and share PlayButtonRect, so a click lands
 * where the button is drawn. The IsPlaying callback decides whether a card is drawn green.
 */
#include "TJingleCardDelegate.h"

#include "TJingleCardModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

// A 28 px square, vertically centered, ending 7 px inside the card's right edge: a card from 3 to
// 223 puts it at x 189..216, and a 68 px tall card puts it 20 px below its top.
QRect TJingleCardDelegate::PlayButtonRect(const QRect& card)
{
    return QRect(card.right() - 34, card.top() + (card.height() - 28) / 2, 28, 28);
}

QSize TJingleCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {kWidth, kHeight};
}

void TJingleCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    painter->save();
    const QRect card = option.rect.adjusted(3, 3, -3, -3);
    // Without an IsPlaying callback, no card is drawn as playing.
    const bool playing = IsPlaying && IsPlaying(index.row());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(selected ? pal.highlight().color() : pal.mid().color(), selected ? 2 : 1));
    painter->setBrush(playing ? QColor(0, 164, 0) : pal.base().color());
    painter->drawRoundedRect(card, 5, 5);

    const QColor text = playing ? QColor(Qt::white) : pal.text().color();
    painter->setPen(text);
    QFont bold = option.font;
    bold.setBold(true);
    // Captions take the first 62 px of each line, and values take the rest, elided at the right;
    // the 40 px kept free on the right leave room for the button.
    const int captionWidth = 62;
    const int lineHeight = option.fontMetrics.height() + 2;
    const QRect lines = card.adjusted(8, 6, -40, -6);
    const QString rows[3][2] = {
        {QStringLiteral("Interpret"), index.data(TJingleCardModel::InterpretRole).toString()},
        {QStringLiteral("Titel"), index.data(TJingleCardModel::TitleRole).toString()},
        {QStringLiteral("Länge"), index.data(TJingleCardModel::LengthRole).toString()}};
    for (int i = 0; i < 3; ++i) {
        const QRect line(lines.left(), lines.top() + i * lineHeight, lines.width(), lineHeight);
        painter->setFont(option.font);
        // Shrinking the line by its width minus 62 leaves a caption box exactly 62 px wide.
        painter->drawText(line.adjusted(0, 0, -(line.width() - captionWidth), 0),
                          Qt::AlignVCenter | Qt::AlignLeft, rows[i][0] + QLatin1Char(':'));
        painter->setFont(bold);
        const QRect value = line.adjusted(captionWidth, 0, 0, 0);
        painter->drawText(value, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(bold).elidedText(rows[i][1], Qt::ElideRight, value.width()));
    }
    const QRect button = PlayButtonRect(card);
    painter->setPen(pal.mid().color());
    painter->setBrush(pal.button());
    painter->drawEllipse(button);
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MediaPlay);
    icon.paint(painter, button.adjusted(6, 6, -6, -6));
    painter->restore();
}

bool TJingleCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only a release on the button is taken; presses, and releases elsewhere, go to the base class
    // so selection and dragging still work.
    if (event->type() == QEvent::MouseButtonRelease && index.isValid()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (PlayButtonRect(option.rect.adjusted(3, 3, -3, -3))
                .contains(mouse->position().toPoint()) &&
            OnPlayClicked) {
            OnPlayClicked(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
