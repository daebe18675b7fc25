/*
 * A panel with two tool buttons above a tree view that shows THistoryModel. Clearing goes straight
 * to the history, while the folder button, double clicks and Ctrl key combinations go to the
 * OnShowFolder, OnPlay and OnRemoveFromDatabase callbacks the owner sets, and each is skipped
 * while unset. The panel filters events of both the view and its viewport, because mouse clicks
 * reach the viewport and key presses the view. Column widths can be read for storing and applied
 * again through the same limits.
 */
#include "THistoryPanel.h"

#include "THistoryModel.h"
#include "core/playlist/THistory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

THistoryPanel::THistoryPanel(THistory& history, QWidget* parent)
    : QWidget(parent), history_(history)
{
    setObjectName(QStringLiteral("HistoryList_Panel"));
    ClearHistoryBtn = new QToolButton(this);
    ClearHistoryBtn->setObjectName(QStringLiteral("ClearHistoryBtn"));
    ClearHistoryBtn->setText(QStringLiteral("Verlauf löschen"));
    ClearHistoryBtn->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    ClearHistoryBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ShowHistoryTitleInExplorerBtn = new QToolButton(this);
    ShowHistoryTitleInExplorerBtn->setObjectName(QStringLiteral("ShowHistoryTitleInExplorerBtn"));
    ShowHistoryTitleInExplorerBtn->setText(QStringLiteral("Zeige Ordner im Explorer"));
    ShowHistoryTitleInExplorerBtn->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    ShowHistoryTitleInExplorerBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    Model = new THistoryModel(history_, this);
    HistoryList = new QTreeView(this);
    HistoryList->setObjectName(QStringLiteral("HistoryList"));
    HistoryList->setModel(Model);
    HistoryList->setRootIsDecorated(false);
    HistoryList->setUniformRowHeights(true);
    HistoryList->setSelectionBehavior(QAbstractItemView::SelectRows);
    HistoryList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HistoryList->header()->setMinimumSectionSize(20);
    // The default widths pass through the same limits as stored ones.
    ApplyColumnWidths({70, 150, 200, 90, 70});
    HistoryList->installEventFilter(this);
    HistoryList->viewport()->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ClearHistoryBtn);
    buttons->addWidget(ShowHistoryTitleInExplorerBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    layout->addWidget(HistoryList);

    connect(ClearHistoryBtn, &QToolButton::clicked, this, [this] { history_.Clear(); });
    connect(ShowHistoryTitleInExplorerBtn, &QToolButton::clicked, this, [this] {
        // The title is looked up by the selected row, which is -1 when nothing is selected, and
        // the callback runs only for a non-null title.
        if (TPlayerTitle* title = history_.TitleAt(SelectedRow()); title && OnShowFolder)
            OnShowFolder(title);
    });
}

int THistoryPanel::SelectedRow() const
{
    const QModelIndex current = HistoryList->currentIndex();
    // The current row counts only while it is also selected, so a current row left after a
    // Ctrl-click deselection gives -1.
    return current.isValid() && HistoryList->selectionModel()->isSelected(current) ? current.row()
                                                                                   : -1;
}

void THistoryPanel::Refresh()
{
    Model->Refresh();
}

std::vector<int> THistoryPanel::ColumnWidths() const
{
    std::vector<int> widths;
    for (int c = 0; c < THistory::kColumnCount; ++c) widths.push_back(HistoryList->columnWidth(c));
    return widths;
}

void THistoryPanel::ApplyColumnWidths(const std::vector<int>& widths)
{
    for (int c = 0; c < THistory::kColumnCount && c < int(widths.size()); ++c) {
        // The time column is clamped to 50..100, e.g. a stored 30 becomes 50 and 140 becomes 100;
        // other columns get at least 20. Widths beyond the column count are ignored, and a shorter
        // vector leaves the remaining columns unchanged.
        const int width = c == THistory::Time ? std::clamp(widths[size_t(c)], 50, 100)
                                              : std::max(20, widths[size_t(c)]);
        HistoryList->setColumnWidth(c, width);
    }
}

bool THistoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A plain double click starts the title, one with Ctrl only queues it. The event is swallowed
    // even on an empty spot, so the view's own double-click handling never runs.
    if (watched == HistoryList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = HistoryList->indexAt(mouse->position().toPoint());
        if (index.isValid() && OnPlay)
            OnPlay(index.row(), !(mouse->modifiers() & Qt::ControlModifier));
        return true;
    }
    if (watched == HistoryList && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Modifiers are compared exactly, so Ctrl+Shift+Space falls through. Ctrl+Space queues,
        // Ctrl+Return or Ctrl+Enter starts, and both keys are consumed even when no row is
        // selected.
        if (key->modifiers() == Qt::ControlModifier && OnPlay) {
            if (key->key() == Qt::Key_Space) {
                if (SelectedRow() >= 0) OnPlay(SelectedRow(), false);
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (SelectedRow() >= 0) OnPlay(SelectedRow(), true);
                return true;
            }
        }
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Delete &&
            OnRemoveFromDatabase) {
            // Ctrl+Delete fires whatever is selected here, since the removal works on the database
            // view's own selection.
            OnRemoveFromDatabase();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
