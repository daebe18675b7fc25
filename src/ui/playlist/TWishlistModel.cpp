/*
 * A table model over a TWishlist held by reference that builds every cell on request. Texts that
 * depend on time are computed from the current moment on each call. Colours come from
 * TWishlist::CellLook, given the deck state that the owner's DeckStateOf callback reports for the
 * wish's record. Dropped title lists are split into paths and handed to OnDropTitles, and Refresh
 * resets the model after the list changed.
 */
#include "TWishlistModel.h"

#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QIcon>
#include <QMimeData>
#include <QStyle>

TWishlistModel::TWishlistModel(TWishlist& wishes, QObject* parent)
    : QAbstractTableModel(parent), wishes_(wishes)
{
}

int TWishlistModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : wishes_.Count();
}

int TWishlistModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TWishlist::kColumnCount;
}

QVariant TWishlistModel::data(const QModelIndex& index, int role) const
{
    // The row check covers views that ask for rows after the list shrank but before Refresh.
    if (!index.isValid() || index.row() >= wishes_.Count()) return {};
    const auto column = TWishlist::Column(index.column());
    const TWishlist::Wish& wish = wishes_.At(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return wishes_.CellText(index.row(), column, QDateTime::currentDateTime());
        case Qt::DecorationRole:
            if (column == TWishlist::Image)
                return QIcon::fromTheme(QStringLiteral("emblem-favorite"));
            return {};
        // Playcount and Lastplayed sort by their raw values; other columns sort by their text.
        case Qt::UserRole:  // the values the columns sort by
            if (column == TWishlist::Playcount) return wish.playCount;
            if (column == TWishlist::Lastplayed) return wish.lastPlay;
            return wishes_.CellText(index.row(), column, QDateTime::currentDateTime());
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            // Without DeckStateOf every row counts as None.
            const TDeckRowState deck =
                DeckStateOf ? DeckStateOf(wish.record.Get()) : TDeckRowState::None;
            const TCellLook look = TWishlist::CellLook(column, deck);
            const int64_t colour = role == Qt::BackgroundRole ? look.background : look.text;
            // A negative colour means the look sets nothing, so the view's default is used.
            if (colour < 0) return {};
            // The value is taken as 0xRRGGBB and made opaque, e.g. 0x00FF00 becomes 0xFF00FF00, a
            // solid green.
            return QColor(QRgb(0xFF000000u | uint32_t(colour)));
        }
        default:
            return {};
    }
}

QVariant TWishlistModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kCaptions[] = {
        "", "Zeit", "Interpret", "Titel", "Gespielt", "Zuletzt gespielt", "DATA"};
    if (section < 0 || section >= TWishlist::kColumnCount) return {};
    return QString::fromUtf8(kCaptions[section]);
}

Qt::ItemFlags TWishlistModel::flags(const QModelIndex& index) const
{
    // An invalid index, the empty area below the rows, still takes drops so titles can be appended
    // there.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
}

bool TWishlistModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                     const QModelIndex&) const
{
    return data && data->hasFormat(QString::fromLatin1(kTitlesMime));
}

bool TWishlistModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                  const QModelIndex&)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kTitlesMime)) || !OnDropTitles) return false;
    // The payload is UTF-8 paths one per line; empty lines are dropped, so "a\n\nb\n" gives ["a",
    // "b"]. No rows are inserted here, and true is returned once the callback has been called.
    OnDropTitles(QString::fromUtf8(data->data(QString::fromLatin1(kTitlesMime)))
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    return true;
}

void TWishlistModel::Refresh()
{
    beginResetModel();
    endResetModel();
}
