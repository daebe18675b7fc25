#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QTreeView;
class TDataViewModel;

// The filter row above the database grid: one value list per filterable column, laid over the
// column's header section. A pick applies at once.
class TDataFilterRow : public QWidget {
    Q_OBJECT
public:
    TDataFilterRow(TDataViewModel& view, QTreeView& grid, QWidget* parent = nullptr);

    // The cells follow the filter (after a reset they show no pick).
    void SyncFromFilter();
    QComboBox* Cell(int column) const { return cells_[size_t(column)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Relayout();

    TDataViewModel& view_;
    QTreeView& grid_;
    std::array<QComboBox*, 14> cells_ = {};
};
