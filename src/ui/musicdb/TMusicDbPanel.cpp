/*
 * Builds the music database panel around a data view model: a search bar and tool bar, a grouping
 * box, a filter row, the grid and a length footer. The view's callbacks reset the item model or
 * repaint the grid, and its OnFilterChanged runs FilterChanged to sync the search field and hit
 * feedback. Grid commands, popup menus and tool buttons lead into RunCommand, FillPlaylist and
 * optional On... callbacks set by the owner, which are tested before each call. LoadSettings and
 * SaveSettings move the filter text, grouping, footer and grid state between the panel and the
 * controls settings.
 */
#include "TMusicDbPanel.h"

#include "ui/views/TDataFilterRow.h"
#include "ui/views/TDataView.h"
#include "ui/views/TDataViewItemModel.h"
#include "ui/views/TDataViewPrint.h"
#include "ui/widgets/TFontMenu.h"

#include "core/settings/AppSettings.h"
#include "core/views/TDataSearch.h"
#include "core/views/TDataViewModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TMusicDbPanel::TMusicDbPanel(Parts parts, QWidget* parent)
    : QWidget(parent),
      view_(parts.view),
      search_(parts.search),
      database_(parts.database),
      fill_(parts.fill),
      controls_(parts.controls),
      model_(std::make_unique<TDataViewItemModel>(parts.view))
{
    setObjectName(QStringLiteral("DataGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // CreateBar adds its group to layout(), so it must run after the QVBoxLayout is installed on
    // this widget.
    CreateBar();

    GroupByBox = new QWidget(this);
    GroupByBox->setObjectName(QStringLiteral("GroupByBox"));
    GroupByBox->setLayout(new QHBoxLayout);
    GroupByBox->layout()->setContentsMargins(4, 2, 4, 2);
    GroupByBox->setVisible(false);
    layout->addWidget(GroupByBox);

    // The filter row needs the grid, so the grid is created first, even though the filter row sits
    // above it in the layout.
    Grid = new TDataView(*model_, this);
    FilterRow = new TDataFilterRow(view_, *Grid, this);
    FilterRow->setVisible(false);
    layout->addWidget(FilterRow);
    layout->addWidget(Grid, 1);
    Footer = new QLabel(this);
    Footer->setObjectName(QStringLiteral("Footer"));
    Footer->setVisible(false);
    layout->addWidget(Footer);

    // Every view change resets the whole item model, re-spans the group header rows and recomputes
    // the length footer, even while the footer is hidden.
    view_.OnChanged = [this] {
        model_->Reset();
        Grid->SpanGroupRows();
        Footer->setText(QStringLiteral("Summe Länge: %1").arg(view_.FooterText()));
    };
    // Cell-only changes repaint the viewport without a model reset.
    view_.OnCellsChanged = [this] { Grid->viewport()->update(); };
    view_.OnFilterChanged = [this] { FilterChanged(); };
    model_->OnNotePicked = [this](int note) { PickNote(note); };
    model_->OnFavoritPicked = [this](bool favorit) { PickFavorit(favorit); };
    // OnTitlesEdited fires only when EditCell reports at least one changed row.
    model_->OnCellEdited = [this](TDataColumn column, const QString& text) {
        if (view_.EditCell(database_, Grid->SelectedRows(), column, text) > 0 && OnTitlesEdited)
            OnTitlesEdited();
    };
    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (OnSelectionChanged) OnSelectionChanged();
    });
    Grid->OnCommand = [this](TDataView::Command command) { RunCommand(int(command)); };

    // The grid's popup menu; locating a folder needs the folder tree on show.
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("DataViewPopup"));
        menu.addAction(AppendBtn->text(), this,
                       [this] { FillPlaylist(TPlaylistFill::Mode::Append); });
        menu.addAction(InsertBtn->text(), this,
                       [this] { FillPlaylist(TPlaylistFill::Mode::Insert); });
        QAction* locate = menu.addAction(LocateBtn->text(), this, [this] {
            RunCommand(int(TDataView::Command::LocateFocused));
        });
        // When no CanLocate check is set, locating always counts as possible.
        locate->setEnabled(!CanLocate || CanLocate());
        QAction* preListen = menu.addAction(PrePlaySelectedTitleBtn->toolTip(), this, [this] {
            if (OnPreListen) OnPreListen(view_.TitleAt(Grid->FocusedRow()));
        });
        preListen->setObjectName(QStringLiteral("tbPrePlaySelectedTitleBtn"));
        menu.addSeparator();
        QAction* remove =
            menu.addAction(QStringLiteral("Markierte Titel löschen (Strg + Entfernen)"), this,
                           [this] { RemoveSelected(); });
        remove->setObjectName(QStringLiteral("DeleteSelectedTitles"));
        // Delete is enabled only when a handler exists and rows are selected. RemoveSelected
        // checks the same conditions again for the keyboard path.
        remove->setEnabled(OnRemoveSelected != nullptr && !Grid->SelectedRows().empty());
        QAction* saveAs =
            menu.addAction(QStringLiteral("Auswahl als Playliste speichern..."), this, [this] {
                if (OnSaveSelectionAsPlaylist)
                    OnSaveSelectionAsPlaylist(view_.Titles(Grid->SelectedRows()));
            });
        saveAs->setObjectName(QStringLiteral("SaveSelectedAsPlaylist"));
        saveAs->setEnabled(bool(OnSaveSelectionAsPlaylist));
        menu.addSeparator();
        menu.addAction(PrintBtn->text(), this, &TMusicDbPanel::PrintMusicDb);
        menu.addSeparator();
        const QFont font = Grid->font();
        // The font entries start from the grid's current size, bold and italic. A choice restyles
        // the grid and is passed on to OnGridFont.
        AddFontEntries(menu, {font.pointSize(), font.bold(), font.italic()},
                       [this](const TViewFont& chosen) {
                           Grid->setFont(WithViewFont(Grid->font(), chosen));
                           if (OnGridFont) OnGridFont(chosen);
                       });
        menu.exec(Grid->viewport()->mapToGlobal(pos));
    });
    Grid->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid->header(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& pos) {
                // logicalIndexAt gives -1 outside any section, which skips the grouping entry.
                const int column = Grid->header()->logicalIndexAt(pos);
                QMenu menu(this);
                // Grouping by a column is offered only for filterable columns and only while
                // grouping is switched on.
                if (column >= 0 && DataColumnInfo(TDataColumn(column)).filterable &&
                    GroupByBtn->isChecked()) {
                    menu.addAction(QStringLiteral("Nach dieser Spalte gruppieren"), this,
                                   [this, column] { GroupByColumn(column); });
                    menu.addSeparator();
                }
                // Each model column gets one checkable entry that toggles its visibility. Columns
                // hidden by grouping show up unchecked here as well.
                for (int c = 0; c < TDataViewItemModel::kColumns; ++c) {
                    QAction* show = menu.addAction(DataColumnCaption(TDataColumn(c)));
                    show->setCheckable(true);
                    show->setChecked(!Grid->isColumnHidden(c));
                    connect(show, &QAction::toggled, this,
                            [this, c](bool on) { Grid->setColumnHidden(c, !on); });
                }
                menu.exec(Grid->header()->mapToGlobal(pos));
            });
    // Runs once so the field, hit label, reset button and filter row start in step with the
    // current filter.
    FilterChanged();
}

TMusicDbPanel::~TMusicDbPanel()
{
    // view_ is held by reference and its callbacks capture this, so they are cleared before the
    // panel's widgets go away.
    view_.OnChanged = nullptr;
    view_.OnCellsChanged = nullptr;
    view_.OnFilterChanged = nullptr;
}

QToolButton* TMusicDbPanel::AddButton(QToolBar* bar, const char* name, const QString& text,
                                      bool checkable)
{
    // The text doubles as the tooltip, so a button that shows only an icon or an overflow entry
    // still names its action.
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(text);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

void TMusicDbPanel::CreateBar()
{
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("MusicDbGroup"));
    auto* rows = new QVBoxLayout(group);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Tool bars: what does not fit the panel's width goes behind their extension button.
    auto* search = new QToolBar(group);
    auto* tools = new QToolBar(group);
    rows->addWidget(search);
    rows->addWidget(tools);
    layout()->addWidget(group);

    FilterEdit = new QLineEdit(search);
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterEdit->setClearButtonEnabled(true);
    // The panel filters this field's keys so that Escape moves focus to the grid; see eventFilter.
    FilterEdit->installEventFilter(this);
    FilterEdit->setMinimumWidth(160);
    search->addWidget(FilterEdit);
    // Every text change goes straight to the search; nothing here delays or batches the
    // keystrokes.
    connect(FilterEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { search_.Edited(text); });
    HitLabel = new QLabel(search);
    HitLabel->setObjectName(QStringLiteral("HitLabel"));
    search->addWidget(HitLabel);

    // Created with no text. SetFilterColumns and LoadSettings set its caption from the chosen
    // columns.
    FilterColumnsBtn = AddButton(search, "FilterColumns", QString(), false);
    FilterColumnsBtn->setPopupMode(QToolButton::InstantPopup);
    columnsMenu_ = new QMenu(FilterColumnsBtn);
    for (int i = 0; i < TDataSearch::kColumnCount; ++i) {
        QAction* item = columnsMenu_->addAction(TDataSearch::ColumnItem(i));
        item->setCheckable(true);
        // Any toggle rebuilds the whole mask from all entries, with entry k setting bit k. For
        // example, entries 0 and 2 checked give 1 | 4 = 5.
        connect(item, &QAction::toggled, this, [this] {
            int columns = 0;
            for (int k = 0; k < columnsMenu_->actions().size(); ++k) {
                if (columnsMenu_->actions()[k]->isChecked()) columns |= 1 << k;
            }
            SetFilterColumns(columns);
        });
    }
    FilterColumnsBtn->setMenu(columnsMenu_);
    EnhFilterBtn =
        AddButton(search, "EnhFilter", QStringLiteral("Erweiterte Filterfunktion verwenden"), true);
    connect(EnhFilterBtn, &QToolButton::toggled, this, &TMusicDbPanel::SetEnhFilter);
    ResetFilterBtn =
        AddButton(search, "ResetFilter_Btn", QStringLiteral("Alle Filter zurücksetzen"), false);
    connect(ResetFilterBtn, &QToolButton::clicked, this, &TMusicDbPanel::ResetSearch);

    FilterRowBtn = AddButton(tools, "FilterRow_Btn", QStringLiteral("Filterzeile verwenden"), true);
    connect(FilterRowBtn, &QToolButton::toggled, this, &TMusicDbPanel::SetFilterRowVisible);
    GroupByBtn = AddButton(tools, "GroupBy_Btn", QStringLiteral("Gruppieren nach Spalten"), true);
    connect(GroupByBtn, &QToolButton::toggled, this, &TMusicDbPanel::SetGrouping);
    FooterBtn = AddButton(tools, "Footer_Btn", QStringLiteral("Fußzeile darstellen"), true);
    connect(FooterBtn, &QToolButton::toggled, this, &TMusicDbPanel::SetFooterVisible);
    WriteModeBtn =
        AddButton(tools, "WriteMode_Btn", QStringLiteral("Musik DB im Schreibmodus"), true);
    connect(WriteModeBtn, &QToolButton::toggled, this, &TMusicDbPanel::SetWriteMode);
    LoadBtn = AddButton(tools, "TitleToPlaylist_Btn", QStringLiteral("Auswahl Playliste verwenden"),
                        false);
    connect(LoadBtn, &QToolButton::clicked, this,
            [this] { FillPlaylist(TPlaylistFill::Mode::Load); });
    AppendBtn = AddButton(tools, "AddTitleToPlaylist_Btn",
                          QStringLiteral("Auswahl an Playliste anhängen"), false);
    connect(AppendBtn, &QToolButton::clicked, this,
            [this] { FillPlaylist(TPlaylistFill::Mode::Append); });
    InsertBtn = AddButton(tools, "InsertTitleToPlaylist_Btn",
                          QStringLiteral("Auswahl in Playliste einfügen"), false);
    connect(InsertBtn, &QToolButton::clicked, this,
            [this] { FillPlaylist(TPlaylistFill::Mode::Insert); });
    auto* playSelection =
        AddButton(tools, "TitleToPlaylistAndPlay_Btn", QStringLiteral("Auswahl abspielen"), false);
    connect(playSelection, &QToolButton::clicked, this, [this] {
        // Plays only the selected rows, whereas PlayAll below plays every visible title.
        fill_.LoadAndPlay(view_.Titles(Grid->SelectedRows()), TPlaylistFill::Source::DatabaseView);
    });
    auto* playAll = AddButton(tools, "PlayAll_Btn", QStringLiteral("Alles abspielen"), false);
    connect(playAll, &QToolButton::clicked, this, [this] {
        fill_.LoadAndPlay(view_.VisibleTitles(), TPlaylistFill::Source::DatabaseView);
    });
    AddToWishlistBtn = AddButton(tools, "AddSelectedDataToWishlistBtn",
                                 QStringLiteral("Auswahl der Wunschliste hinzufügen"), false);
    connect(AddToWishlistBtn, &QToolButton::clicked, this, [this] {
        if (OnAddToWishlist) OnAddToWishlist(view_.Titles(Grid->SelectedRows()));
    });
    PrePlaySelectedTitleBtn = AddButton(tools, "PrePlaySelectedTitleBtn",
                                        QStringLiteral("Selektierten Titel vorhören"), false);
    connect(PrePlaySelectedTitleBtn, &QToolButton::clicked, this, [this] {
        if (OnPreListen) OnPreListen(view_.TitleAt(Grid->FocusedRow()));
    });
    LocateBtn = AddButton(tools, "LocateFolder_Btn",
                          QStringLiteral("Zeige Ordner im Musik Navigator"), false);
    connect(LocateBtn, &QToolButton::clicked, this,
            [this] { RunCommand(int(TDataView::Command::LocateFocused)); });
    PrintBtn =
        AddButton(tools, "PrintMusicDb_Btn", QStringLiteral("Titelauswahl Drucken..."), false);
    connect(PrintBtn, &QToolButton::clicked, this, &TMusicDbPanel::PrintMusicDb);
}

void TMusicDbPanel::LoadSettings()
{
    // Signals are blocked while the entries are ticked, so restoring the mask does not call
    // SetFilterColumns once per entry; the button caption is set once afterwards.
    const int columns = search_.FilterColumns;
    for (int k = 0; k < columnsMenu_->actions().size(); ++k) {
        QSignalBlocker block(columnsMenu_->actions()[k]);
        columnsMenu_->actions()[k]->setChecked(columns & (1 << k));
    }
    FilterColumnsBtn->setText(TDataSearch::ColumnsText(columns));
    {
        // Blocked so that restoring the mode is not reported to the search as an operator change.
        QSignalBlocker block(EnhFilterBtn);
        EnhFilterBtn->setChecked(search_.EnhFilter);
    }
    // These two are not blocked, so a changed value runs SetGrouping and SetFooterVisible through
    // toggled. An unchanged value emits nothing.
    GroupByBtn->setChecked(controls_.GroupByColumn);
    FooterBtn->setChecked(controls_.ViewFooter);
    // The grid state: the header's columns and sorting, then the grouped columns.
    const TGridState state =
        TGridState::FromText(controls_.DataViewState, TDataViewItemModel::kColumns);
    Grid->ApplyGridState(state);
    // The group columns are restored together with the grouping state, then hidden in the grid
    // like columns grouped by hand.
    view_.RestoreGroupColumns(state.groups, GroupByBtn->isChecked());
    for (TDataColumn column : view_.GroupColumns()) Grid->setColumnHidden(int(column), true);
    RebuildGroupByBox();
    // The filter text is set last and unblocked, so it reaches the search through textChanged once
    // the columns and mode are in place.
    FilterEdit->setText(controls_.FilterText);
}

void TMusicDbPanel::SaveSettings()
{
    // The stored text comes from the search, not from the line edit.
    controls_.FilterText = search_.FieldText();
    controls_.GroupByColumn = GroupByBtn->isChecked();
    controls_.ViewFooter = FooterBtn->isChecked();
    // The grid's header state passes through the view before it is stored as text; LoadSettings
    // reads the groups back from that same state.
    controls_.DataViewState = view_.StoredGridState(Grid->GridState()).ToText();
}

bool TMusicDbPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the search field moves focus to the grid and is consumed. Every other event goes
    // on unchanged.
    if (watched == FilterEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Grid->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMusicDbPanel::ShowTitles(const TTitleList& titles)
{
    view_.ShowTitles(titles);
    // Focus goes to the first visible row when there is one.
    if (view_.VisibleCount() > 0) Grid->FocusRow(view_.VisibleRow(0));
    UpdateFilterFeedback();
}

void TMusicDbPanel::ResetSearch()
{
    search_.Reset();  // the view's filter change brings the emptied text into the field
}

void TMusicDbPanel::RefreshTitle(const TPlayerTitle* title)
{
    view_.RefreshTitle(title);
}

void TMusicDbPanel::FocusTitle(const TPlayerTitle* title)
{
    const int row = view_.RowOf(title);
    if (row >= 0) Grid->FocusRow(row);
}

void TMusicDbPanel::ShowFieldText()
{
    // Equal text is skipped so the cursor stays put. Otherwise the text is set with signals
    // blocked, so it does not go back into the search as an edit.
    if (FilterEdit->text() == search_.FieldText()) return;
    QSignalBlocker block(FilterEdit);
    FilterEdit->setText(search_.FieldText());
}

void TMusicDbPanel::FilterChanged()
{
    // The search decides what the field shows now (nothing when no filter is left).
    search_.FilterChanged();
    ShowFieldText();
    UpdateFilterFeedback();
    // The search field keeps the focus while the operator types.
    if (FilterEdit->hasFocus() || !Grid->hasFocus()) FilterEdit->setFocus();
}

void TMusicDbPanel::UpdateFilterFeedback()
{
    // The reset button is enabled, and the hit label's tooltip shows the filter text, only while a
    // filter is set.
    const bool filtered = !view_.Filter().IsEmpty();
    ResetFilterBtn->setEnabled(filtered);
    HitLabel->setText(view_.HitText());
    HitLabel->setToolTip(filtered ? view_.Filter().Text() : QString());
    FilterRow->SyncFromFilter();
    if (OnStatusChanged) OnStatusChanged();
}

void TMusicDbPanel::SetFilterColumns(int columns)
{
    FilterColumnsBtn->setText(TDataSearch::ColumnsText(columns));
    search_.ColumnsChanged(columns);
}

void TMusicDbPanel::SetEnhFilter(bool on)
{
    search_.EnhFilterChanged(on);
}

void TMusicDbPanel::SetFilterRowVisible(bool on)
{
    FilterRow->setVisible(on);
}

void TMusicDbPanel::SetGrouping(bool on)
{
    // Turning grouping off shows the grouped columns again and clears the group list. Turning it
    // on only shows the box.
    GroupByBox->setVisible(on);
    if (!on) {
        for (TDataColumn column : view_.GroupColumns()) Grid->setColumnHidden(int(column), false);
        view_.SetGroupColumns({});
    }
    RebuildGroupByBox();
}

void TMusicDbPanel::GroupByColumn(int column)
{
    // When the view refuses the column, neither the grid nor the box changes.
    if (!view_.AddGroupColumn(TDataColumn(column))) return;
    Grid->setColumnHidden(column, true);
    RebuildGroupByBox();
}

void TMusicDbPanel::RebuildGroupByBox()
{
    QLayout* box = GroupByBox->layout();
    // Deletes each label and chip before the box is built anew.
    while (QLayoutItem* item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& columns = view_.GroupColumns();
    auto* label = new QLabel(
        columns.empty() ? QStringLiteral("Spaltenkopf rechts anklicken, um danach zu gruppieren")
                        : QStringLiteral("Gruppiert nach:"),
        GroupByBox);
    box->addWidget(label);
    for (TDataColumn column : columns) {
        auto* chip = new QToolButton(GroupByBox);
        chip->setText(DataColumnCaption(column) + QStringLiteral("  ✕"));
        // Each chip removes only its own column from the group list, shows that column in the grid
        // again and rebuilds the box.
        connect(chip, &QToolButton::clicked, this, [this, column] {
            std::vector<TDataColumn> rest = view_.GroupColumns();
            std::erase(rest, column);
            Grid->setColumnHidden(int(column), false);
            view_.SetGroupColumns(rest);
            RebuildGroupByBox();
        });
        box->addWidget(chip);
    }
    // The stretch keeps the label and chips packed at the left; the box was created as a
    // QHBoxLayout in the constructor.
    static_cast<QHBoxLayout*>(box)->addStretch(1);
}

void TMusicDbPanel::SetFooterVisible(bool on)
{
    Footer->setVisible(on);
}

void TMusicDbPanel::SetWriteMode(bool on)
{
    Grid->SetWriteMode(on);
}

void TMusicDbPanel::FillPlaylist(TPlaylistFill::Mode mode)
{
    fill_.Fill(view_.Titles(Grid->SelectedRows()), mode, TPlaylistFill::Source::DatabaseView);
}

void TMusicDbPanel::PickNote(int note)
{
    view_.SetNote(database_, Grid->SelectedRows(), note);
    if (OnTitlesEdited) OnTitlesEdited();
}

void TMusicDbPanel::PickFavorit(bool favorit)
{
    view_.SetFavorit(database_, Grid->SelectedRows(), favorit);
    if (OnTitlesEdited) OnTitlesEdited();
}

void TMusicDbPanel::PrintMusicDb()
{
    TDataViewPrint::Preview(*Grid, this);
}

void TMusicDbPanel::RunCommand(int command)
{
    using Command = TDataView::Command;
    // The focused title is looked up once for all commands. It can be null, which the load and
    // locate cases check.
    TPlayerTitle* focused = view_.TitleAt(Grid->FocusedRow());
    switch (Command(command)) {
        case Command::PlayFocused:
        case Command::LoadFocused:
            // Play and load share one path; the bool tells OnLoadTitle whether to play.
            if (focused && OnLoadTitle)
                OnLoadTitle(focused, Command(command) == Command::PlayFocused);
            break;
        case Command::AppendToPlaylist:
            FillPlaylist(TPlaylistFill::Mode::Append);
            break;
        case Command::ToggleWriteMode:
            // Toggling the button runs SetWriteMode through its toggled signal, so button and grid
            // stay in step; grouping below works the same way.
            WriteModeBtn->toggle();
            break;
        case Command::FocusSearch:
            FilterEdit->setFocus();
            FilterEdit->selectAll();
            break;
        case Command::ToggleGrouping:
            GroupByBtn->toggle();
            break;
        case Command::LocateFocused:
            // Locating needs a focused title and a handler, and also a passing CanLocate check
            // when one is set.
            if (focused && OnLocate && (!CanLocate || CanLocate())) OnLocate(focused);
            break;
        case Command::ResetSearch:
            ResetSearch();
            break;
        case Command::RemoveSelected:
            RemoveSelected();
            break;
    }
}

void TMusicDbPanel::RemoveSelected()
{
    // Nothing is sent for an empty selection.
    const TTitleList selected = SelectedTitles();
    if (!selected.empty() && OnRemoveSelected) OnRemoveSelected(selected);
}

TTitleList TMusicDbPanel::SelectedTitles() const
{
    return view_.Titles(Grid->SelectedRows());
}
