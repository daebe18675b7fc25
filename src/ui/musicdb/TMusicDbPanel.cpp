#include "TMusicDbPanel.h"

#include "ui/views/TDataFilterRow.h"
#include "ui/views/TDataView.h"
#include "ui/views/TDataViewItemModel.h"
#include "ui/views/TDataViewPrint.h"

#include "core/app/TDMCore.h"
#include "core/playlist/TPlaylistFill.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TMusicDbPanel::TMusicDbPanel(TDMCore& core, QWidget* parent)
    : QWidget(parent), core_(core), model_(std::make_unique<TDataViewItemModel>(core.DataView()))
{
    setObjectName(QStringLiteral("DataGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    CreateBar();

    GroupByBox = new QWidget(this);
    GroupByBox->setObjectName(QStringLiteral("GroupByBox"));
    GroupByBox->setLayout(new QHBoxLayout);
    GroupByBox->layout()->setContentsMargins(4, 2, 4, 2);
    GroupByBox->setVisible(false);
    layout->addWidget(GroupByBox);

    Grid = new TDataView(*model_, this);
    FilterRow = new TDataFilterRow(core_.DataView(), *Grid, this);
    FilterRow->setVisible(false);
    layout->addWidget(FilterRow);
    layout->addWidget(Grid, 1);
    Footer = new QLabel(this);
    Footer->setObjectName(QStringLiteral("Footer"));
    Footer->setVisible(false);
    layout->addWidget(Footer);

    TDataViewModel& view = core_.DataView();
    view.OnChanged = [this] {
        model_->Reset();
        Grid->SpanGroupRows();
        Footer->setText(QStringLiteral("Summe Länge: %1").arg(core_.DataView().FooterText()));
    };
    view.OnCellsChanged = [this] { Grid->viewport()->update(); };
    view.OnFilterChanged = [this] { FilterChanged(); };
    model_->OnNotePicked = [this](int note) { PickNote(note); };
    model_->OnFavoritPicked = [this](bool favorit) { PickFavorit(favorit); };
    Grid->OnCommand = [this](TDataView::Command command) { RunCommand(int(command)); };

    // The grid's popup menu; locating a folder needs the folder tree on show.
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("DataViewPopup"));
        menu.addAction(AppendBtn->text(), this,
                       [this] { FillPlaylist(int(TPlaylistFill::Mode::Append)); });
        menu.addAction(InsertBtn->text(), this,
                       [this] { FillPlaylist(int(TPlaylistFill::Mode::Insert)); });
        QAction* locate = menu.addAction(LocateBtn->text(), this, [this] {
            RunCommand(int(TDataView::Command::LocateFocused));
        });
        locate->setEnabled(!CanLocate || CanLocate());
        menu.addSeparator();
        menu.addAction(PrintBtn->text(), this, &TMusicDbPanel::PrintMusicDb);
        menu.exec(Grid->viewport()->mapToGlobal(pos));
    });
    Grid->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid->header(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& pos) {
                const int column = Grid->header()->logicalIndexAt(pos);
                QMenu menu(this);
                if (column >= 0 && DataColumnInfo(TDataColumn(column)).filterable &&
                    GroupByBtn->isChecked()) {
                    menu.addAction(QStringLiteral("Nach dieser Spalte gruppieren"), this,
                                   [this, column] { GroupByColumn(column); });
                    menu.addSeparator();
                }
                for (int c = 0; c < TDataViewItemModel::kColumns; ++c) {
                    QAction* show = menu.addAction(DataColumnCaption(TDataColumn(c)));
                    show->setCheckable(true);
                    show->setChecked(!Grid->isColumnHidden(c));
                    connect(show, &QAction::toggled, this,
                            [this, c](bool on) { Grid->setColumnHidden(c, !on); });
                }
                menu.exec(Grid->header()->mapToGlobal(pos));
            });
    FilterChanged();
}

TMusicDbPanel::~TMusicDbPanel()
{
    TDataViewModel& view = core_.DataView();
    view.OnChanged = nullptr;
    view.OnCellsChanged = nullptr;
    view.OnFilterChanged = nullptr;
}

QToolButton* TMusicDbPanel::AddButton(QToolBar* bar, const char* name, const QString& text,
                                      bool checkable)
{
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
    FilterEdit->installEventFilter(this);
    FilterEdit->setMinimumWidth(160);
    search->addWidget(FilterEdit);
    connect(FilterEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { core_.FilterEdited(text); });
    HitLabel = new QLabel(search);
    HitLabel->setObjectName(QStringLiteral("HitLabel"));
    search->addWidget(HitLabel);

    FilterColumnsBtn = AddButton(search, "FilterColumns", QString(), false);
    FilterColumnsBtn->setPopupMode(QToolButton::InstantPopup);
    columnsMenu_ = new QMenu(FilterColumnsBtn);
    for (int i = 0; i < TDataSearch::kColumnCount; ++i) {
        QAction* item = columnsMenu_->addAction(TDataSearch::ColumnItem(i));
        item->setCheckable(true);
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
    LoadBtn = AddButton(tools, "TitleToPlaylist_Btn", QStringLiteral("Auswahl als Playliste laden"),
                        false);
    connect(LoadBtn, &QToolButton::clicked, this,
            [this] { FillPlaylist(int(TPlaylistFill::Mode::Load)); });
    AppendBtn = AddButton(tools, "AddTitleToPlaylist_Btn",
                          QStringLiteral("Auswahl an Playliste anhängen"), false);
    connect(AppendBtn, &QToolButton::clicked, this,
            [this] { FillPlaylist(int(TPlaylistFill::Mode::Append)); });
    InsertBtn = AddButton(tools, "InsertTitleToPlaylist_Btn",
                          QStringLiteral("Auswahl in Playliste einfügen"), false);
    connect(InsertBtn, &QToolButton::clicked, this,
            [this] { FillPlaylist(int(TPlaylistFill::Mode::Insert)); });
    auto* playSelection =
        AddButton(tools, "TitleToPlaylistAndPlay_Btn", QStringLiteral("Auswahl abspielen"), false);
    connect(playSelection, &QToolButton::clicked, this, [this] {
        FillPlaylist(int(TPlaylistFill::Mode::Load));
        if (OnPlayFromFirstRow) OnPlayFromFirstRow();
    });
    auto* playAll = AddButton(tools, "PlayAll_Btn", QStringLiteral("Alles abspielen"), false);
    connect(playAll, &QToolButton::clicked, this, [this] {
        std::vector<int> rows;
        for (int position = 0; position < core_.DataView().VisibleCount(); ++position) {
            rows.push_back(core_.DataView().VisibleRow(position));
        }
        const TTitleList titles = core_.DataView().Titles(rows);
        if (titles.empty()) return;
        TPlaylistFill::Fill(core_.ActPlayList(), titles, TPlaylistFill::Mode::Load, true);
        if (OnPlayFromFirstRow) OnPlayFromFirstRow();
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
    const TAppSettings& settings = core_.Settings();
    const int columns = core_.DataSearch().FilterColumns;
    for (int k = 0; k < columnsMenu_->actions().size(); ++k) {
        QSignalBlocker block(columnsMenu_->actions()[k]);
        columnsMenu_->actions()[k]->setChecked(columns & (1 << k));
    }
    FilterColumnsBtn->setText(TDataSearch::ColumnsText(columns));
    {
        QSignalBlocker block(EnhFilterBtn);
        EnhFilterBtn->setChecked(settings.Ini.System.EnhFilter);
    }
    GroupByBtn->setChecked(settings.Controls.GroupByColumn);
    FooterBtn->setChecked(settings.Controls.ViewFooter);
    // The grid state: the header's layout and sorting, then the grouped columns.
    const QStringList state = settings.Controls.DataViewState.split(QLatin1Char('|'));
    if (!state.value(0).isEmpty())
        Grid->header()->restoreState(QByteArray::fromBase64(state[0].toLatin1()));
    if (GroupByBtn->isChecked()) {
        for (const QString& column : state.value(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int c = column.toInt();
            if (c >= 0 && c < TDataViewItemModel::kColumns) GroupByColumn(c);
        }
    }
    FilterEdit->setText(settings.Controls.FilterText);
}

void TMusicDbPanel::SaveSettings()
{
    TControlSettings& controls = core_.Settings().Controls;
    controls.FilterText = FilterEdit->text();
    controls.GroupByColumn = GroupByBtn->isChecked();
    controls.ViewFooter = FooterBtn->isChecked();
    QStringList groups;
    for (TDataColumn column : core_.DataView().GroupColumns())
        groups << QString::number(int(column));
    controls.DataViewState = QString::fromLatin1(Grid->header()->saveState().toBase64()) +
                             QLatin1Char('|') + groups.join(QLatin1Char(','));
}

bool TMusicDbPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FilterEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Grid->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMusicDbPanel::ShowTitles(const TTitleList& titles)
{
    core_.DataView().ShowTitles(titles);
    if (core_.DataView().VisibleCount() > 0) Grid->FocusRow(core_.DataView().VisibleRow(0));
    UpdateFilterFeedback();
}

void TMusicDbPanel::ResetSearch()
{
    {
        QSignalBlocker block(FilterEdit);
        FilterEdit->clear();
    }
    core_.FilterEdited(QString());
    core_.DataSearch().Reset();
}

void TMusicDbPanel::RefreshTitle(const TPlayerTitle* title)
{
    core_.DataView().RefreshTitle(title);
}

void TMusicDbPanel::FocusTitle(const TPlayerTitle* title)
{
    const int row = core_.DataView().RowOf(title);
    if (row >= 0) Grid->FocusRow(row);
}

void TMusicDbPanel::FilterChanged()
{
    // No filter left: the search field is emptied too.
    if (core_.DataView().Filter().IsEmpty() && !FilterEdit->text().isEmpty()) {
        QSignalBlocker block(FilterEdit);
        FilterEdit->clear();
    }
    UpdateFilterFeedback();
    // The search field keeps the focus while the operator types.
    if (FilterEdit->hasFocus() || !Grid->hasFocus()) FilterEdit->setFocus();
}

void TMusicDbPanel::UpdateFilterFeedback()
{
    const TDataViewModel& view = core_.DataView();
    const bool filtered = !view.Filter().IsEmpty();
    ResetFilterBtn->setEnabled(filtered);
    if (filtered) {
        HitLabel->setText(QString::asprintf(" [%d Treffer]", view.VisibleCount()));
        HitLabel->setToolTip(view.Filter().Text());
    } else {
        HitLabel->clear();
        HitLabel->setToolTip(QString());
    }
    FilterRow->SyncFromFilter();
    if (OnStatusChanged) OnStatusChanged();
}

void TMusicDbPanel::SetFilterColumns(int columns)
{
    FilterColumnsBtn->setText(TDataSearch::ColumnsText(columns));
    core_.DataSearch().ColumnsChanged(columns, FilterEdit->text());
}

void TMusicDbPanel::SetEnhFilter(bool on)
{
    core_.SetEnhFilter(on);
    core_.DataSearch().EnhFilterChanged(on, FilterEdit->text());
}

void TMusicDbPanel::SetFilterRowVisible(bool on)
{
    FilterRow->setVisible(on);
}

void TMusicDbPanel::SetGrouping(bool on)
{
    GroupByBox->setVisible(on);
    if (!on) {
        for (TDataColumn column : core_.DataView().GroupColumns())
            Grid->setColumnHidden(int(column), false);
        core_.DataView().SetGroupColumns({});
    }
    RebuildGroupByBox();
}

void TMusicDbPanel::GroupByColumn(int column)
{
    if (!DataColumnInfo(TDataColumn(column)).filterable) return;
    std::vector<TDataColumn> columns = core_.DataView().GroupColumns();
    columns.push_back(TDataColumn(column));
    core_.DataView().SetGroupColumns(columns);
    Grid->setColumnHidden(column, true);
    RebuildGroupByBox();
}

void TMusicDbPanel::RebuildGroupByBox()
{
    QLayout* box = GroupByBox->layout();
    while (QLayoutItem* item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& columns = core_.DataView().GroupColumns();
    auto* label = new QLabel(
        columns.empty() ? QStringLiteral("Spaltenkopf rechts anklicken, um danach zu gruppieren")
                        : QStringLiteral("Gruppiert nach:"),
        GroupByBox);
    box->addWidget(label);
    for (TDataColumn column : columns) {
        auto* chip = new QToolButton(GroupByBox);
        chip->setText(DataColumnCaption(column) + QStringLiteral("  ✕"));
        connect(chip, &QToolButton::clicked, this, [this, column] {
            std::vector<TDataColumn> rest = core_.DataView().GroupColumns();
            std::erase(rest, column);
            Grid->setColumnHidden(int(column), false);
            core_.DataView().SetGroupColumns(rest);
            RebuildGroupByBox();
        });
        box->addWidget(chip);
    }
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

void TMusicDbPanel::FillPlaylist(int mode)
{
    const TTitleList titles = core_.DataView().Titles(Grid->SelectedRows());
    if (!titles.empty())
        TPlaylistFill::Fill(core_.ActPlayList(), titles, TPlaylistFill::Mode(mode), true);
}

void TMusicDbPanel::PickNote(int note)
{
    core_.DataView().SetNote(core_.MusicDB(), Grid->SelectedRows(), note);
    if (OnTitlesEdited) OnTitlesEdited();
}

void TMusicDbPanel::PickFavorit(bool favorit)
{
    core_.DataView().SetFavorit(core_.MusicDB(), Grid->SelectedRows(), favorit);
    if (OnTitlesEdited) OnTitlesEdited();
}

void TMusicDbPanel::PrintMusicDb()
{
    TDataViewPrint::Preview(*Grid, this);
}

void TMusicDbPanel::RunCommand(int command)
{
    using Command = TDataView::Command;
    TPlayerTitle* focused = core_.DataView().TitleAt(Grid->FocusedRow());
    switch (Command(command)) {
        case Command::PlayFocused:
        case Command::LoadFocused:
            if (focused && OnLoadTitle)
                OnLoadTitle(focused, Command(command) == Command::PlayFocused);
            break;
        case Command::AppendToPlaylist:
            FillPlaylist(int(TPlaylistFill::Mode::Append));
            break;
        case Command::DeleteSelected:
            // Removing titles belongs to the tag editing and maintenance work.
            break;
        case Command::ToggleWriteMode:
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
            if (focused && OnLocate && (!CanLocate || CanLocate())) OnLocate(focused);
            break;
        case Command::ResetSearch:
            ResetSearch();
            break;
    }
}
