#pragma once

#include <QAbstractListModel>

#include <functional>

class TJingleList;

// The jingle cards as a list: a card can be dragged onto another card, titles can be dropped
// from the database view.
class TJingleCardModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr const char* kTitlesMime = "application/x-duomix-titles";
    static constexpr const char* kCardMime = "application/x-duomix-jingle-card";
    enum Role { InterpretRole = Qt::UserRole + 1, TitleRole, LengthRole };

    explicit TJingleCardModel(TJingleList& cards, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override
    {
        return Qt::CopyAction | Qt::MoveAction;
    }
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    void Refresh();

    // A card dropped onto another (onto = the card count: beyond the last one).
    std::function<void(int from, int onto)> OnMoveCard;
    std::function<void(const QStringList& paths)> OnDropTitles;

private:
    TJingleList& cards_;
};
