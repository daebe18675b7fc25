/*
 * Builds the settings dialog as a list of page names beside a stacked widget, with one page per
 * settings area. Every control starts from a copy of the settings passed in. The constructor
 * builds all pages, and each page builder keeps pointers to its controls in members. Values copies
 * the stored settings again and overwrites only the fields that have controls, so other fields
 * pass through unchanged. Database columns and file associations are read and set through their
 * own methods.
 */
#include "TDMOptions.h"

#include "core/settings/PitchRange.h"
#include "core/workspace/TShortcutOverview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Makes a page with an optional bold title at 1.2 times the normal size and an inner layout
// returned through body. A stretch below the inner layout keeps the controls at the top. A null or
// empty header gives no title.
QWidget* Page(const char* header, QLayout*& body)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    if (header && *header) {
        auto* title = new QLabel(QString::fromUtf8(header), page);
        QFont font = title->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.2);
        title->setFont(font);
        layout->addWidget(title);
    }
    auto* inner = new QVBoxLayout;
    layout->addLayout(inner);
    layout->addStretch(1);
    body = inner;
    return page;
}

// A path field with its browse button; folders or files by the filter.
QLineEdit* PathField(QFormLayout* form, const char* name, const char* caption, const QString& value,
                     const QString& filter, const QString& suffix)
{
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(value);
    edit->setObjectName(QString::fromLatin1(name));
    auto* browse = new QToolButton;
    browse->setText(QStringLiteral("..."));
    row->addWidget(edit, 1);
    row->addWidget(browse);
    form->addRow(QString::fromUtf8(caption), row);
    // With an empty filter, the button picks a folder. Otherwise a save dialog opens at the
    // field's text, with overwrite confirmation turned off.
    QObject::connect(browse, &QToolButton::clicked, edit, [edit, filter, suffix] {
        QString chosen;
        if (filter.isEmpty()) {
            chosen = QFileDialog::getExistingDirectory(
                edit, QStringLiteral("Verzeichnis auswählen..."), edit->text());
        } else {
            // The second filter is the preselected one.
            const QStringList filters = filter.split(QStringLiteral(";;"));
            QString selected = filters.value(1);
            chosen = QFileDialog::getSaveFileName(edit, QStringLiteral("Datei auswählen..."),
                                                  edit->text(), filter, &selected,
                                                  QFileDialog::DontConfirmOverwrite);
            // A name with no dot gets the suffix; for example, "C:/x/music" becomes
            // "C:/x/music.dmd". A dot anywhere in the path, even in a folder name, also counts and
            // stops the suffix.
            if (!chosen.isEmpty() && !chosen.contains(QLatin1Char('.')))
                chosen += QLatin1Char('.') + suffix;
        }
        // A cancelled dialog returns an empty string, which leaves the field as it was.
        if (!chosen.isEmpty()) edit->setText(chosen);
    });
    return edit;
}

// The item data role for the card name, kept beside the device number in the default user role.
constexpr int kCardNameRole = Qt::UserRole + 1;

// Entries stand for a device number and keep the card's name, which the settings store beside
// it. A stored card that is not there now is offered under its name, so an OK keeps it.
QComboBox* DeviceList(const char* name, const QStringList& deviceNames, int selected,
                      const QString& selectedName)
{
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    int at = -1;
    for (int i = 0; i < deviceNames.size(); ++i) {
        // Row i stands for device number i - 1, so the first name gets -1. For example, names {A,
        // B} give A = -1 and B = 0.
        list->addItem(deviceNames[i], i - 1);
        list->setItemData(i, deviceNames[i], kCardNameRole);
        const bool named = selectedName.isEmpty() || deviceNames[i] == selectedName;
        // A row qualifies by name, and with no stored name every row qualifies. The first
        // qualifying row is taken unless a later one also has the stored number. For example,
        // names {A, B, B}, selected 1 and name B: row 1 qualifies first (at = 1), then row 2 has
        // number 1, so at = 2.
        if (named && (at < 0 || i - 1 == selected)) at = i;
    }
    // No row carries the stored name, so an extra row keeps the stored number and name for Values
    // to return.
    if (at < 0 && !selectedName.isEmpty()) {
        list->addItem(QStringLiteral("%1 (nicht angeschlossen)").arg(selectedName), selected);
        at = list->count() - 1;
        list->setItemData(at, selectedName, kCardNameRole);
    }
    // Reached only with no stored name and an empty name list. findData then gives -1, which max
    // raises to 0.
    if (at < 0) at = std::max(0, list->findData(selected));
    list->setCurrentIndex(at);
    return list;
}

// The range is set before the value, so a stored value outside it is clamped. For example, a
// statistics time of 2 shows as 5.
QSpinBox* Number(const char* name, int minimum, int maximum, int value, int step = 1)
{
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

}  // namespace

// List row i shows stack page i, because both are filled from one array in the same order. All
// page builders run here, so every control Values reads exists once the dialog is built.
TDMOptions::TDMOptions(const INI_IMAGE& values, const TFileAssociations::TTicks& associations,
                       const QStringList& deviceNames, QWidget* parent)
    : QDialog(parent), values_(values), associations_(associations)
{
    setObjectName(QStringLiteral("TDMOptions"));
    setWindowTitle(QStringLiteral("Duomix \"Einstellungen\""));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    PageList = new QListWidget(this);
    PageList->setObjectName(QStringLiteral("PageList"));
    PageList->setSpacing(3);
    Pages = new QStackedWidget(this);
    const std::pair<QString, QWidget*> pages[] = {
        {QStringLiteral("Verzeichnisse"), FoldersPage()},
        {QStringLiteral("System"), SystemPage(deviceNames)},
        {QStringLiteral("Sichtbare Spalten"), ColumnsPage()},
        {QStringLiteral("Dateizuordnung"), AssociationsPage()},
        {QStringLiteral("Bestätigungen"), ConfirmationsPage()},
        {QStringLiteral("Tastenkürzel"), ShortcutsPage()},
        {QStringLiteral("Equalizer"), EqualizerPage()},
    };
    for (const auto& [caption, page] : pages) {
        PageList->addItem(caption);
        Pages->addWidget(page);
    }
    // The list is as wide as its widest caption plus 24 pixels of margin.
    PageList->setFixedWidth(PageList->sizeHintForColumn(0) + 24);
    connect(PageList, &QListWidget::currentRowChanged, Pages, &QStackedWidget::setCurrentIndex);
    // The row is set after the connect, so the list and the stack start on the same page.
    PageList->setCurrentRow(0);
    row->addWidget(PageList);
    row->addWidget(Pages, 1);
    layout->addLayout(row, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setToolTip(QStringLiteral("Save options and close!"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    cancel->setToolTip(QStringLiteral("Cancel without saving!"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 560);
}

QCheckBox* TDMOptions::Box(const char* name, const char* caption, bool checked)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

QWidget* TDMOptions::FoldersPage()
{
    QLayout* body = nullptr;
    QWidget* page = Page("Grundeinstellungen...", body);
    auto* form = new QFormLayout;
    // Page always makes body a QVBoxLayout, which this cast and the ones on the other pages rely
    // on.
    static_cast<QVBoxLayout*>(body)->addLayout(form);
    // An empty filter and suffix make these two fields folder pickers.
    InstallDir = PathField(form, "InstallDir", "Installation:", values_.Path.Install, {}, {});
    LayoutDir = PathField(form, "LayoutDir", "Layouts:", values_.Path.Layouts, {}, {});
    DBFile = PathField(form, "DBFile", "Musik Datenbank:", values_.File.MusicDB,
                       QStringLiteral("Alle Dateien (*);;Duomix Dateien (*.dmd)"),
                       QStringLiteral("dmd"));
    PlaylistFile = PathField(form, "PlaylistFile", "Playlisten:", values_.File.Playlist,
                             QStringLiteral("Alle Dateien (*);;Duomix Playlisten (*.dmp)"),
                             QStringLiteral("dmp"));
    return page;
}

QWidget* TDMOptions::SystemPage(const QStringList& deviceNames)
{
    const SYSTEM_IMAGE& s = values_.System;
    QLayout* body = nullptr;
    QWidget* page = Page("Systemeinstellungen...", body);
    auto* box = static_cast<QVBoxLayout*>(body);
    auto* devices = new QFormLayout;
    // Both lists show the same device names, each with its own stored number and card name.
    SoundDevice = DeviceList("SoundDevice", deviceNames, s.SoundDevice, s.SoundDeviceName);
    PreDevice = DeviceList("PreDevice", deviceNames, s.PreDevice, s.PreDeviceName);
    devices->addRow(QStringLiteral("Soundkarte:"), SoundDevice);
    devices->addRow(QStringLiteral("Soundkarte\nzum vorhören"), PreDevice);
    box->addLayout(devices);
    saveTags_ =
        Box("SaveTags", "Tag Information bei Änderungen in Musik-Datei speichern", s.SaveTags);
    checkEntries_ = Box("CheckPL_Entries",
                        "Warnen wenn Titel mehrfach in eine Playliste eingefügt werden sollen",
                        s.check_pl_entries);
    box->addWidget(saveTags_);
    box->addWidget(checkEntries_);
    auto* statistics = new QHBoxLayout;
    saveStatistics_ = Box("SaveStatistics", "Abspielstatistik speichern bei:", s.SaveStatistics);
    statisticsTime_ = Number("StatisticsTime", 5, 95, s.StatisticsTime);
    statistics->addWidget(saveStatistics_);
    statistics->addWidget(statisticsTime_);
    statistics->addWidget(new QLabel(QStringLiteral("%  Spieldauer")));
    statistics->addStretch(1);
    box->addLayout(statistics);
    removePlayed_ =
        Box("RemovePlayedTitlesFromPlaylist", "Gespielte Titel aus der Playliste entfernen",
            s.RemovePlayedTitlesFromPlaylist);
    useRamCache_ = Box("UseRamCache",
                       "Nächsten Title auto. vorladen. (Nur bei schnellem Zugriff auf Musikdateien "
                       "verwenden)",
                       s.UseRamCache);
    SaveNewImportAsPlaylist =
        Box("SaveNewImportAsPlaylist", "Neu Importierte Titel in Playliste speichern",
            s.SaveNewImportAsPlaylist);
    ViewImportedPlaylist =
        Box("ViewImportedPlaylist", "Die neu Importierten Titel auto. darstellen",
            s.ViewImportedPlaylist);
    // The viewing option is editable only while imports are saved as a playlist, and it follows
    // that box.
    ViewImportedPlaylist->setEnabled(s.SaveNewImportAsPlaylist);
    connect(SaveNewImportAsPlaylist, &QCheckBox::toggled, ViewImportedPlaylist,
            &QCheckBox::setEnabled);
    enhFilter_ = Box("EnhFilter", "Erweiterte Filterfunktion (Filter wird als Wortliste verwendet)",
                     s.EnhFilter);
    fadePlayPrevNext_ =
        Box("FadePlayPrevNext", "Die Playertasten (Play, Previous, Next) verwenden auto. den Fader",
            s.FadePlayPrevNext);
    playLog_ = Box("PlayLog",
                   "Abspielprotokoll führen (jeder gespielte Titel mit Datum und Uhrzeit, z. B. "
                   "für die GEMA-Musikfolge)",
                   s.PlayLog);
    for (QCheckBox* b : {removePlayed_, useRamCache_, SaveNewImportAsPlaylist, ViewImportedPlaylist,
                         enhFilter_, fadePlayPrevNext_, playLog_})
        box->addWidget(b);
    auto* numbers = new QFormLayout;
    auto* mute = new QHBoxLayout;
    muteValue_ = Number("MuteValue", 0, 100, s.MuteValue);
    mute->addWidget(muteValue_);
    mute->addWidget(new QLabel(QStringLiteral("%")));
    mute->addStretch(1);
    numbers->addRow(QStringLiteral("Wert der Automatischen Lautstärken Herabsetzung:"), mute);
    auto* filter = new QHBoxLayout;
    filterTimeout_ = Number("FilterTimeout", 100, 5000, s.FilterTimeout, 100);
    filter->addWidget(filterTimeout_);
    filter->addWidget(new QLabel(QStringLiteral("Millisekunden verwendet")));
    filter->addStretch(1);
    numbers->addRow(QStringLiteral("Filteränderungen werden nach "), filter);
    box->addLayout(numbers);

    // Levelling and silence skipping act on measured titles; the measuring runs in the
    // background while one of them is on.
    auto* loudness = new QHBoxLayout;
    loudness_ = Box("Loudness", "Lautheit angleichen auf", s.Loudness);
    // The target ranges from -30 to -8 LUFS and is editable only while levelling is ticked.
    loudnessTarget_ = Number("LoudnessTarget", -30, -8, s.LoudnessTarget);
    loudnessTarget_->setEnabled(s.Loudness);
    connect(loudness_, &QCheckBox::toggled, loudnessTarget_, &QSpinBox::setEnabled);
    loudness->addWidget(loudness_);
    loudness->addWidget(loudnessTarget_);
    loudness->addWidget(new QLabel(QStringLiteral("LUFS")));
    loudness->addStretch(1);
    box->addLayout(loudness);
    skipSilence_ =
        Box("SkipSilence", "Stille am Titelanfang und -ende überspringen", s.SkipSilence);
    box->addWidget(skipSilence_);
    return page;
}

QWidget* TDMOptions::ColumnsPage()
{
    QLayout* body = nullptr;
    QWidget* page =
        Page("Sichtbare Spalten der Aktuellen Playliste und der Musik-Datenbank...", body);
    auto* group = new QGroupBox(QStringLiteral("Aktuelle Playliste"));
    auto* grid = new QGridLayout(group);
    // In the order of the playlist's column switches.
    static const std::array<std::pair<const char*, const char*>, 12> kColumns = {{
        {"PL_Interpret", "Interpret"},
        {"PL_Title", "Titel"},
        {"PL_Length", "Länge"},
        {"PL_Note", "Note"},
        {"PL_PlayCount", "Wie oft gespielt"},
        {"PL_LastPlay", "Wann zuletzt gespielt"},
        {"PL_Album", "Album"},
        {"PL_Filename", "Dateiname"},
        {"PL_Track", "Track"},
        {"PL_Genre", "Genre"},
        {"PL_Year", "Jahr"},
        {"PL_Comment", "Kommentar"},
    }};
    for (size_t i = 0; i < kColumns.size(); ++i) {
        columns_[i] = Box(kColumns[i].first, kColumns[i].second, values_.System.PlaylistColumns[i]);
        // The boxes are laid out six rows per column: box i goes to row i % 6 and column i / 6.
        // For example, box 7 sits in row 1, column 1.
        grid->addWidget(columns_[i], int(i % 6), int(i / 6));
    }
    body->addWidget(group);
    auto* database = new QGroupBox(QStringLiteral("Musik Datenbank"));
    auto* dbGrid = new QGridLayout(database);
    static const std::array<std::pair<const char*, const char*>, 13> kDbBoxes = {{
        {"DB_Track", "Track"},
        {"DB_Interpret", "Interpret"},
        {"DB_Title", "Titel"},
        {"DB_Length", "Länge"},
        {"DB_Note", "Note"},
        {"DB_PlayCount", "Wie oft gespielt"},
        {"DB_LastPlay", "Wann zuletzt gespielt"},
        {"DB_Genre", "Genre"},
        {"DB_Album", "Album"},
        {"DB_Year", "Jahr"},
        {"DB_Filename", "Dateiname"},
        {"DB_Comment", "Kommentar"},
        {"DB_Favorit", "Favoriten"},
    }};
    for (size_t i = 0; i < kDbBoxes.size(); ++i) {
        // Every database box starts ticked. SetDatabaseColumns gives them their stored state.
        dbColumns_[i] = Box(kDbBoxes[i].first, kDbBoxes[i].second, true);
        // The boxes are laid out seven rows per column, so the 13 boxes fill two columns of 7 and
        // 6.
        dbGrid->addWidget(dbColumns_[i], int(i % 7), int(i / 7));
    }
    body->addWidget(database);
    return page;
}

QWidget* TDMOptions::AssociationsPage()
{
    QLayout* body = nullptr;
    QWidget* page = Page("Automatische Dateiverknüpfungen...", body);
    auto* grid = new QGridLayout;
    // Each box is named "Assign_" plus its extension and labelled with the extension. They are
    // laid out three rows per column. Its tick comes from the associations copy at the same index.
    for (int i = 0; i < TFileAssociations::kCount; ++i) {
        const char* extension = TFileAssociations::Types()[size_t(i)].extension;
        const QByteArray name = QByteArray("Assign_") + extension;
        assign_[size_t(i)] = Box(name.constData(), extension, associations_[size_t(i)]);
        grid->addWidget(assign_[size_t(i)], i % 3, i / 3);
    }
    static_cast<QVBoxLayout*>(body)->addLayout(grid);
    return page;
}

QWidget* TDMOptions::ConfirmationsPage()
{
    QLayout* body = nullptr;
    QWidget* page = Page("Bestätigungen verwenden...", body);
    // In the order of the confirmation switches.
    static const std::array<std::pair<const char*, const char*>, 7> kConfirm = {{
        {"ConfirmClose", "Bestätigung beim beenden von Duomix einblenden"},
        {"ConfirmOverwritePlaylist",
         "Bestätigung beim überschreiben von vorhandenen Playlisten einblenden"},
        {"ConfirmDeletePlaylist", "Bestätigung beim löschen von Playlisten einblenden"},
        {"ConfirmDeletePlaylistGroup",
         "Bestätigung beim löschen von Playlisten-Gruppen einblenden"},
        {"ConfirmPlaySameTitle",
         "Bestätigung beim Versuch den laufenden Titel nochmal abzuspielen"},
        {"ConfirmAddToWishlist", "Bestätigung beim hinzufügen eines Titels zur Wunschliste"},
        {"TitleExistsWishlist", "Titel existiert bereits in der Wunschliste"},
    }};
    for (size_t i = 0; i < kConfirm.size(); ++i) {
        // Box i shows and later sets Confirm[i], so kConfirm must keep the order of the
        // confirmation switches.
        confirm_[i] = Box(kConfirm[i].first, kConfirm[i].second, values_.System.Confirm[i]);
        body->addWidget(confirm_[i]);
    }
    return page;
}

QWidget* TDMOptions::ShortcutsPage()
{
    // This page only lists the shortcuts. None of its items is read back by Values.
    auto* list = new QTreeWidget;
    list->setObjectName(QStringLiteral("ShortcutList"));
    list->setHeaderLabels({QStringLiteral("Aktion"), QStringLiteral("Taste")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (const TShortcutRow& row : TShortcutOverview::Rows()) {
        auto* item = new QTreeWidgetItem(list);
        if (row.IsCategory()) {
            item->setText(0, row.category);
            QFont font = item->font(0);
            font.setBold(true);
            item->setFont(0, font);
            item->setFirstColumnSpanned(true);
        } else {
            item->setText(0, QStringLiteral("    ") + row.action);
            item->setText(1, row.key);
        }
    }
    return list;
}

QWidget* TDMOptions::EqualizerPage()
{
    QLayout* body = nullptr;
    QWidget* page = Page("Equalizer...", body);
    auto* form = new QFormLayout;
    PitchRangeSelector = new QComboBox;
    PitchRangeSelector->setObjectName(QStringLiteral("PitchRangeSelector"));
    // The rows follow kPitchRanges, so the stored PichRange is used as a row index here and read
    // back as one in Values.
    for (const PitchRangeItem& item : kPitchRanges) PitchRangeSelector->addItem(item.DisplayText());
    PitchRangeSelector->setCurrentIndex(values_.System.PichRange);
    form->addRow(QStringLiteral("Bereich Pitch [Halbtöne]:"), PitchRangeSelector);
    static_cast<QVBoxLayout*>(body)->addLayout(form);
    return page;
}

// Starts from the settings copy, so fields without controls keep their stored values.
INI_IMAGE TDMOptions::Values() const
{
    INI_IMAGE v = values_;
    // Strips every trailing slash or backslash; for example, "C:/Music//" becomes "C:/Music". A
    // path made only of slashes becomes empty.
    const auto folder = [](QString text) {
        while (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'))) text.chop(1);
        return text;
    };
    v.Path.Install = folder(InstallDir->text());
    v.Path.Layouts = folder(LayoutDir->text());
    v.File.MusicDB = DBFile->text();
    v.File.Playlist = PlaylistFile->text();
    SYSTEM_IMAGE& s = v.System;
    s.SoundDevice = SoundDevice->currentData().toInt();
    s.PreDevice = PreDevice->currentData().toInt();
    // The card name comes from the chosen row's own role. A kept "not connected" row therefore
    // returns the stored name and number unchanged.
    s.SoundDeviceName = SoundDevice->currentData(kCardNameRole).toString();
    s.PreDeviceName = PreDevice->currentData(kCardNameRole).toString();
    s.SaveTags = saveTags_->isChecked();
    s.check_pl_entries = checkEntries_->isChecked();
    s.SaveStatistics = saveStatistics_->isChecked();
    s.StatisticsTime = statisticsTime_->value();
    s.RemovePlayedTitlesFromPlaylist = removePlayed_->isChecked();
    s.UseRamCache = useRamCache_->isChecked();
    s.SaveNewImportAsPlaylist = SaveNewImportAsPlaylist->isChecked();
    s.ViewImportedPlaylist = ViewImportedPlaylist->isChecked();
    s.EnhFilter = enhFilter_->isChecked();
    s.FadePlayPrevNext = fadePlayPrevNext_->isChecked();
    s.PlayLog = playLog_->isChecked();
    s.Loudness = loudness_->isChecked();
    s.LoudnessTarget = loudnessTarget_->value();
    s.SkipSilence = skipSilence_->isChecked();
    s.MuteValue = muteValue_->value();
    s.FilterTimeout = filterTimeout_->value();
    // Only the playlist columns and confirmations go into the settings here. Database column ticks
    // are read through DatabaseColumnsShown.
    for (size_t i = 0; i < columns_.size(); ++i) s.PlaylistColumns[i] = columns_[i]->isChecked();
    for (size_t i = 0; i < confirm_.size(); ++i) s.Confirm[i] = confirm_[i]->isChecked();
    s.PichRange = PitchRangeSelector->currentIndex();
    return v;
}

// The columns follow the order of the database boxes on the columns page, so tick i belongs to
// columns[i].
const std::array<TDataColumn, 13>& TDMOptions::DatabaseColumns()
{
    using C = TDataColumn;
    static const std::array<TDataColumn, 13> columns = {
        C::IndexCol,     C::InterpretCol, C::TitleCol,   C::LengthCol, C::NoteCol,
        C::PlayCountCol, C::LastPlayCol,  C::GenreCol,   C::AlbumCol,  C::YearCol,
        C::FilenameCol,  C::CommentCol,   C::FavoritCol,
    };
    return columns;
}

void TDMOptions::SetDatabaseColumns(const TColumnTicks& shown)
{
    // Tick i sets box i, and the size of shown decides how many boxes are set.
    for (size_t i = 0; i < shown.size(); ++i) dbColumns_[i]->setChecked(shown[i]);
}

TDMOptions::TColumnTicks TDMOptions::DatabaseColumnsShown() const
{
    TColumnTicks shown{};
    for (size_t i = 0; i < shown.size(); ++i) shown[i] = dbColumns_[i]->isChecked();
    return shown;
}

// Tick i is the state of the box built for TFileAssociations::Types()[i].
TFileAssociations::TTicks TDMOptions::Associations() const
{
    TFileAssociations::TTicks ticks{};
    for (size_t i = 0; i < ticks.size(); ++i) ticks[i] = assign_[i]->isChecked();
    return ticks;
}
