#pragma once

#include "core/playlist/THistory.h"

#include <QAbstractTableModel>

// The history as a report list; each cell asks the history for its text while it is drawn, so a
// line follows later tag edits and ratings.
class THistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit THistoryModel(THistory& history, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Refresh();

private:
    THistory& history_;
};
