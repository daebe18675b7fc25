/*
 * Exposes a TJingleList as a flat Qt list model with its own roles for interpret, title and
 * length, and handles drag and drop for it. A card drag carries only a row number, and a title
 * drop carries newline-separated paths; both go to callbacks instead of changing rows here.
 * Refresh resets the whole model once the list has changed.
 */
#include "TJingleCardModel.h"

#include "core/playlist/TJingleList.h"

#include <QMimeData>

TJingleCardModel::TJingleCardModel(TJingleList& cards, QObject* parent)
    : QAbstractListModel(parent), cards_(cards)
{
}

int TJingleCardModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cards_.Count();
}

QVariant TJingleCardModel::data(const QModelIndex& index, int role) const
{
    // A row at or past Count returns nothing, which covers a view asking before Refresh has run.
    if (!index.isValid() || index.row() >= cards_.Count()) return {};
    const TJingleList::Card& card = cards_.At(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return card.interpret + QStringLiteral(" - ") + card.title;
        case InterpretRole:
            return card.interpret;
        case TitleRole:
            return card.title;
        case LengthRole:
            return TJingleList::LengthText(card);
        default:
            return {};
    }
}

Qt::ItemFlags TJingleCardModel::flags(const QModelIndex& index) const
{
    // The invalid index is the space around the cards; it takes drops so a card can be dropped
    // after the last one.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList TJingleCardModel::mimeTypes() const
{
    return {QString::fromLatin1(kCardMime), QString::fromLatin1(kTitlesMime)};
}

QMimeData* TJingleCardModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty()) return nullptr;
    auto* mime = new QMimeData;
    // Only one row travels: the row of the first index given.
    mime->setData(QString::fromLatin1(kCardMime), QByteArray::number(indexes.first().row()));
    return mime;
}

bool TJingleCardModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                    const QModelIndex& parent)
{
    if (!data) return false;
    if (data->hasFormat(QString::fromLatin1(kCardMime))) {
        const int from = data->data(QString::fromLatin1(kCardMime)).toInt();
        // Onto a card: before it; between or after the cards: that place; else the end.
        const int onto = parent.isValid() ? parent.row() : row >= 0 ? row : cards_.Count();
        if (OnMoveCard && onto != from) OnMoveCard(from, onto);
        return false;  // the list moved the card itself; the view removes nothing
    }
    // Without OnDropTitles, titles are refused; empty lines in the path list are skipped.
    if (data->hasFormat(QString::fromLatin1(kTitlesMime)) && OnDropTitles) {
        OnDropTitles(QString::fromUtf8(data->data(QString::fromLatin1(kTitlesMime)))
                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        return true;
    }
    return false;
}

void TJingleCardModel::Refresh()
{
    // A full reset, since the list may have gained, lost or reordered any number of cards.
    beginResetModel();
    endResetModel();
}
