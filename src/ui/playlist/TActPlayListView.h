#pragma once

#include "TActPlayListModel.h"

#include "core/playlist/TPlaylistFill.h"
#include "core/settings/AppSettings.h"

#include <QTableView>

#include <functional>

class QMenu;

// The grid "ActPlayList": shows the current playlist and forwards the operator's edits to it;
// drops go to the core's fill commands.
class TActPlayListView : public QTableView {
    Q_OBJECT
public:
    TActPlayListView(TCurrentPlaylist& list, TPlaylistFill& fill, QWidget* parent = nullptr);

    static constexpr const char* kTitlesMime = "application/x-duomix-titles";

    TActPlayListModel& Model() { return *model_; }
    TCurrentPlaylist& List() { return list_; }

    // Column order, widths and headers from the settings (visual position 1.. = index 0..).
    void ApplyColumnLayout(const std::vector<TColumnSetting>& columns);
    std::vector<TColumnSetting> ColumnLayout() const;
    // Shows or hides each column from the twelve switches.
    void ApplyColumnVisibility(const std::array<bool, 12>& switches);
    void ApplyFont(int size, bool bold, bool italic);

    std::vector<int> SelectedRows() const;  // playlist rows
    // After the list changed. The same rows refreshed keep the scroll position, the current row
    // and the selection; new rows keep the scroll position as far as it goes.
    void SyncFromList();

    // The commands of the panel's buttons and the context menu.
    enum class TCommand {
        NewPlaylist,
        SavePlaylist,
        ClearAll,
        RemoveSelected,
        Shuffle,
        ShowFolder,
        RemoveDuplicates,
        ScrollToActive,
        Options,
    };
    bool CanRun(TCommand command) const;
    void RunCommand(TCommand command);
    void ShowContextMenu(const QPoint& globalPos);
    // The column chooser "Spalten:" as twelve check entries of a menu (context menu, ribbon).
    void FillColumnChooser(QMenu* menu);
    // Titles or a dragged row dropped at a point of the viewport (TPlaylistFill::Drop, DropRow).
    void HandleDrop(const QPoint& viewportPos, const QMimeData* mime);

    // Set by the window; unset commands stay disabled and their keys are not taken.
    std::function<void(int row, bool startNow)> OnPlayRow;
    std::function<void()> OnCtrlEnter;
    std::function<void()> OnNewPlaylist;
    std::function<void()> OnSavePlaylist;
    std::function<void()> OnShowFolder;
    // "Selektierten Titel vorhören" from the popup.
    std::function<void()> OnPreListen;
    std::function<void()> OnScrollToActive;
    std::function<void()> OnOptions;
    std::function<void(bool bold)> OnFontBold;
    std::function<void(bool italic)> OnFontItalic;
    std::function<void(int size)> OnFontSize;
    std::function<void(const std::array<bool, 12>& switches)> OnColumnsChosen;
    // The titles behind dropped file paths.
    std::function<TTitleList(const QStringList& paths)> ResolveTitles;

    // The chooser's twelve entries and the switch each one stands for.
    static const std::array<std::pair<const char*, PlaylistColumnSwitch>, 12>& ChooserEntries();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions actions) override;

private:
    int RowAt(const QPoint& pos) const;  // playlist row under a point; 0 outside the rows
    void RemoveSelectedRows();
    const std::function<void()>* Callback(TCommand command) const;

    TCurrentPlaylist& list_;
    TPlaylistFill& fill_;
    TActPlayListModel* model_;
    std::array<bool, 12> switches_ = TAppSettings::Defaults().Ini.System.PlaylistColumns;
    std::array<int, kPlaylistColumnCount + 1> widths_ = {};
    // The stored font of the current playlist, its settings' defaults until ApplyFont.
    int fontSize_ = TAppSettings::Defaults().Ini.System.FontSize[size_t(FontView::ActPlaylist)];
    bool bold_ = TAppSettings::Defaults().Ini.System.FontBold[size_t(FontView::ActPlaylist)];
    bool italic_ = TAppSettings::Defaults().Ini.System.FontItalic[size_t(FontView::ActPlaylist)];
};
