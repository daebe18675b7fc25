#pragma once

#include "core/settings/TGridState.h"

#include <QTreeView>

#include <functional>
#include <vector>

class TDataViewItemModel;

// The database grid `DataView`: rows of titles, group rows when grouped, the rating combo and the
// favourite check. Keys and picks are forwarded; the panel decides.
class TDataView : public QTreeView {
    Q_OBJECT
public:
    enum class Command {
        PlayFocused,  // Ctrl+Return, double click
        LoadFocused,  // Ctrl+Space, double click with Ctrl or Shift
        AppendToPlaylist,
        ToggleWriteMode,
        FocusSearch,
        ToggleGrouping,
        LocateFocused,
        ResetSearch,
        RemoveSelected,  // Ctrl+Delete
    };

    explicit TDataView(TDataViewItemModel& model, QWidget* parent = nullptr);

    std::function<void(Command)> OnCommand;

    TDataViewItemModel& Model() { return model_; }
    // Rows of the view model behind the selection, in visible order, each once.
    std::vector<int> SelectedRows() const;
    // Row of the view model behind the focused item, -1 for none or a group row.
    int FocusedRow() const;
    void FocusRow(int row);
    // Group rows show their text across the whole row; after every rebuild of the items.
    void SpanGroupRows();
    // Cell selection and the rating buttons shown always; off, whole rows.
    void SetWriteMode(bool on);
    bool WriteMode() const { return writeMode_; }
    // The header's columns (order, widths, hidden ones) and sorting, as stored and restored; a
    // hidden column keeps the width it had when shown.
    TGridState GridState() const;
    void ApplyGridState(const TGridState& state);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int FirstVisibleColumn() const;

    TDataViewItemModel& model_;
    std::vector<int> widths_;  // by column, the last width shown
    bool writeMode_ = false;
    bool spannedFirst_ = true;
    int firstVisible_ = 0;
};
