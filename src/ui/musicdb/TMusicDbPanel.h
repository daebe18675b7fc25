#pragma once

#include "core/workspace/TViewFonts.h"

#include "core/musicdb/DMMusicDB.h"
#include "core/playlist/TPlaylistFill.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class TDataFilterRow;
class TDataSearch;
class TDataView;
class TDataViewItemModel;
class TDataViewModel;
struct TControlSettings;

// The panel "Musikauswahl": the bar `MusicDbGroup` with the search, the group-by box, the filter
// row, the grid `DataView` and its footer. Forwards to the core's view model and search.
class TMusicDbPanel : public QWidget {
    Q_OBJECT
public:
    // The core objects the panel shows and works on.
    struct Parts {
        TDataViewModel& view;
        TDataSearch& search;
        DMMusicDB& database;         // ratings and favourites are saved in it
        TPlaylistFill& fill;         // the selection into the current playlist
        TControlSettings& controls;  // its switches, search text and grid state
    };

    explicit TMusicDbPanel(Parts parts, QWidget* parent = nullptr);
    ~TMusicDbPanel() override;

    // The stored switches, search text and column layout; back into the record at close.
    void LoadSettings();
    void SaveSettings();
    // Fills the grid; the first row gets the focus.
    void ShowTitles(const TTitleList& titles);
    void ResetSearch();
    // Cells of one record again (a play, a rating of the deck).
    void RefreshTitle(const TPlayerTitle* title);
    void FocusTitle(const TPlayerTitle* title);
    void SetGrouping(bool on);
    void SetFooterVisible(bool on);
    void SetFilterRowVisible(bool on);
    void SetWriteMode(bool on);
    // The ticked search columns changed (bit set of the chooser).
    void SetFilterColumns(int columns);
    void SetEnhFilter(bool on);
    // Groups the grid by one more column (hidden while grouped).
    void GroupByColumn(int column);
    void PrintMusicDb();

    // "Zeige Ordner im Musik Navigator" and Ctrl+O; whether the navigator shows its folder tree.
    std::function<void(TPlayerTitle*)> OnLocate;
    // The grid's font chosen in its popup menu; the window keeps it in the settings.
    std::function<void(const TViewFont&)> OnGridFont;
    std::function<bool()> CanLocate;
    // Loading the focused title into the free deck (with start or without).
    std::function<void(TPlayerTitle*, bool start)> OnLoadTitle;
    // The rows passing the filter changed: the status bar follows.
    std::function<void()> OnStatusChanged;
    // A rating or favourite was saved: other views repaint.
    std::function<void()> OnTitlesEdited;
    // Ctrl+Delete and "Markierte Titel löschen (Strg + Entfernen)" with the selected titles.
    std::function<void(const TTitleList&)> OnRemoveSelected;
    // The grid's selection changed: the tag panel follows.
    std::function<void()> OnSelectionChanged;
    // The valid titles of the selected rows, in visible order.
    TTitleList SelectedTitles() const;
    void RemoveSelected();
    // "Selektierten Titel vorhören" (button and popup item): the focused row's title, or none.
    std::function<void(TPlayerTitle*)> OnPreListen;
    // "Auswahl der Wunschliste hinzufügen" with the selected titles.
    std::function<void(const TTitleList&)> OnAddToWishlist;
    // "Auswahl als Playliste speichern..." with the selected titles.
    std::function<void(const TTitleList&)> OnSaveSelectionAsPlaylist;

    TDataView* Grid = nullptr;
    QLineEdit* FilterEdit = nullptr;
    QLabel* HitLabel = nullptr;
    QLabel* Footer = nullptr;
    QToolButton* FilterColumnsBtn = nullptr;
    QToolButton* EnhFilterBtn = nullptr;
    QToolButton* ResetFilterBtn = nullptr;
    QToolButton* FilterRowBtn = nullptr;
    QToolButton* GroupByBtn = nullptr;
    QToolButton* FooterBtn = nullptr;
    QToolButton* WriteModeBtn = nullptr;
    QToolButton* LocateBtn = nullptr;
    QToolButton* PrintBtn = nullptr;
    QToolButton* LoadBtn = nullptr;
    QToolButton* AppendBtn = nullptr;
    QToolButton* InsertBtn = nullptr;
    QToolButton* AddToWishlistBtn = nullptr;
    QToolButton* PrePlaySelectedTitleBtn = nullptr;
    QWidget* GroupByBox = nullptr;
    TDataFilterRow* FilterRow = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddButton(QToolBar* bar, const char* name, const QString& text, bool checkable);
    void CreateBar();
    void RunCommand(int command);
    void FilterChanged();
    void UpdateFilterFeedback();
    void RebuildGroupByBox();
    // The search field shows the search's text.
    void ShowFieldText();
    // The selection into the current playlist.
    void FillPlaylist(TPlaylistFill::Mode mode);
    void PickNote(int note);
    void PickFavorit(bool favorit);

    TDataViewModel& view_;
    TDataSearch& search_;
    DMMusicDB& database_;
    TPlaylistFill& fill_;
    TControlSettings& controls_;
    std::unique_ptr<TDataViewItemModel> model_;
    QMenu* columnsMenu_ = nullptr;
};
