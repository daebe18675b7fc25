#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Draws a jingle card (Interpret, Titel, Länge and its play button); a click on the button plays
// that card.
class TJingleCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kWidth = 230;
    static constexpr int kHeight = 74;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    static QRect PlayButtonRect(const QRect& card);
    // The card whose jingle plays is drawn marked.
    std::function<bool(int row)> IsPlaying;
    std::function<void(int row)> OnPlayClicked;
};
