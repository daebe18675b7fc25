/*
 * Lays a strip of combo boxes over the database grid's header, one per column in the cells_ array,
 * each sized and placed on its column's section. A box fills its list from the view model only
 * when opened, and a user pick goes straight to SetFilterRowValue. SyncFromFilter rewrites each
 * box from the filter's current values. Relayout re-places the boxes whenever the header is
 * resized or moved, its geometry changes, the grid scrolls horizontally or the row itself resizes.
 */
#include "TDataFilterRow.h"

#include "core/views/TDataViewModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

namespace {

// Fills its list from the column's values when it opens, so a long list costs nothing before.
class ValueBox : public QComboBox {
public:
    ValueBox(TDataViewModel& view, TDataColumn column, QWidget* parent)
        : QComboBox(parent), view_(view), column_(column)
    {
    }

    void showPopup() override
    {
        // The current pick is read before the list is cleared, so it can be selected again in the
        // new list. If it is missing there, findText gives -1 and no item is shown as picked.
        const QString current = view_.Filter().RowValue(column_);
        // Signals are blocked while the list is rebuilt, so the clear and the index changes made
        // in code are not reported as user picks.
        blockSignals(true);
        clear();
        addItems(view_.FilterValues(column_));
        setCurrentIndex(findText(current));
        blockSignals(false);
        QComboBox::showPopup();
    }

private:
    TDataViewModel& view_;
    TDataColumn column_;
};

}  // namespace

TDataFilterRow::TDataFilterRow(TDataViewModel& view, QTreeView& grid, QWidget* parent)
    : QWidget(parent), view_(view), grid_(grid)
{
    setObjectName(QStringLiteral("FilterRow"));
    setToolTip(QStringLiteral("Hier klicken um einen Filter zu definieren"));
    // The box index doubles as the TDataColumn value, so cell c filters the model's logical column
    // c.
    for (int c = 0; c < int(cells_.size()); ++c) {
        const auto column = TDataColumn(c);
        auto* box = new ValueBox(view_, column, this);
        box->setObjectName(
            QStringLiteral("FilterRow_%1").arg(QString::fromLatin1(DataColumnInfo(column).name)));
        // Boxes for columns that cannot be filtered stay disabled but are still laid out over
        // their section.
        box->setEnabled(DataColumnInfo(column).filterable);
        box->setPlaceholderText(
            c == 0 ? QStringLiteral("Hier klicken um einen Filter zu definieren") : QString());
        connect(box, &QComboBox::textActivated, this,
                [this, column](const QString& item) { view_.SetFilterRowValue(column, item); });
        cells_[size_t(c)] = box;
    }
    // The row is as tall as one combo box.
    setFixedHeight(cells_[0]->sizeHint().height());
    QHeaderView* header = grid_.header();
    connect(header, &QHeaderView::sectionResized, this, &TDataFilterRow::Relayout);
    connect(header, &QHeaderView::sectionMoved, this, &TDataFilterRow::Relayout);
    connect(header, &QHeaderView::geometriesChanged, this, &TDataFilterRow::Relayout);
    connect(grid_.horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TDataFilterRow::Relayout);
}

void TDataFilterRow::SyncFromFilter()
{
    for (int c = 0; c < int(cells_.size()); ++c) {
        QComboBox* box = cells_[size_t(c)];
        const QString value = view_.Filter().RowValue(TDataColumn(c));
        box->blockSignals(true);
        box->clear();
        // The AllItem value means no filter for that column. Its box is left empty at index -1, so
        // only the placeholder (in the first cell) shows.
        if (value != TDataFilter::AllItem()) box->addItem(value);
        box->setCurrentIndex(value != TDataFilter::AllItem() ? 0 : -1);
        box->blockSignals(false);
    }
}

void TDataFilterRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void TDataFilterRow::Relayout()
{
    const QHeaderView* header = grid_.header();
    // Gives the viewport's left edge in this widget's coordinates. sectionViewportPosition already
    // accounts for scrolling, so a section at 120 with an offset of 1 puts the box at x 121.
    const int offset = mapFromGlobal(grid_.viewport()->mapToGlobal(QPoint(0, 0))).x();
    for (int c = 0; c < int(cells_.size()); ++c) {
        QComboBox* box = cells_[size_t(c)];
        // Boxes follow the logical section, so moved columns carry their filter with them, and
        // hidden columns hide their box.
        if (header->isSectionHidden(c)) {
            box->hide();
            continue;
        }
        box->setGeometry(offset + header->sectionViewportPosition(c), 0, header->sectionSize(c),
                         height());
        box->show();
    }
}
