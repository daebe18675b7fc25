#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QTreeView;
class QToolButton;
class THistory;
class THistoryModel;
class TPlayerTitle;

// The panel "Verlauf": the report list of what was started, newest last. Playing goes through
// OnPlay (start or only queue); the folder button through OnShowFolder.
class THistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit THistoryPanel(THistory& history, QWidget* parent = nullptr);

    int SelectedRow() const;
    void Refresh();
    // "Col%d_Width" of "System\HistoryList"; the time column keeps 50 to 100 pixels.
    std::vector<int> ColumnWidths() const;
    void ApplyColumnWidths(const std::vector<int>& widths);

    QTreeView* HistoryList = nullptr;
    THistoryModel* Model = nullptr;
    QToolButton* ClearHistoryBtn = nullptr;
    QToolButton* ShowHistoryTitleInExplorerBtn = nullptr;

    std::function<void(int row, bool start)> OnPlay;
    std::function<void(TPlayerTitle* title)> OnShowFolder;
    // Ctrl+Delete: the database view removes the titles selected there.
    std::function<void()> OnRemoveFromDatabase;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THistory& history_;
};
