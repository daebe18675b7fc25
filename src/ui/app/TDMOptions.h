#pragma once

#include "core/settings/TFileAssociations.h"
#include "core/settings/TIniImage.h"
#include "core/views/TDataColumns.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QListWidget;
class QStackedWidget;

// "Duomix \"Einstellungen\"": folders and files, the two output devices, the system switches, the
// current playlist's columns, the file associations, the confirmations, the key overview and the
// pitch range. It edits a copy; the window takes the copy over after "OK".
class TDMOptions : public QDialog {
    Q_OBJECT
public:
    // deviceNames: "Standard Ausgabegerät" (device -1) first, then the outputs 0, 1, ...
    TDMOptions(const INI_IMAGE& values, const TFileAssociations::TTicks& associations,
               const QStringList& deviceNames, QWidget* parent = nullptr);

    INI_IMAGE Values() const;
    TFileAssociations::TTicks Associations() const;

    // The database grid's thirteen columns, in the order of their boxes.
    static const std::array<TDataColumn, 13>& DatabaseColumns();
    using TColumnTicks = std::array<bool, 13>;
    void SetDatabaseColumns(const TColumnTicks& shown);
    TColumnTicks DatabaseColumnsShown() const;

    QListWidget* PageList = nullptr;  // the pages' names on the left
    QStackedWidget* Pages = nullptr;
    QLineEdit* InstallDir = nullptr;
    QLineEdit* LayoutDir = nullptr;
    QLineEdit* DBFile = nullptr;
    QLineEdit* PlaylistFile = nullptr;
    QComboBox* SoundDevice = nullptr;
    QComboBox* PreDevice = nullptr;
    QCheckBox* SaveNewImportAsPlaylist = nullptr;
    QCheckBox* ViewImportedPlaylist = nullptr;
    QComboBox* PitchRangeSelector = nullptr;

private:
    QWidget* FoldersPage();
    QWidget* SystemPage(const QStringList& deviceNames);
    QWidget* ColumnsPage();
    QWidget* AssociationsPage();
    QWidget* ConfirmationsPage();
    QWidget* ShortcutsPage();
    QWidget* EqualizerPage();
    QCheckBox* Box(const char* name, const char* caption, bool checked);

    INI_IMAGE values_;
    TFileAssociations::TTicks associations_;
    QCheckBox* saveTags_ = nullptr;
    QCheckBox* checkEntries_ = nullptr;
    QCheckBox* saveStatistics_ = nullptr;
    QSpinBox* statisticsTime_ = nullptr;
    QCheckBox* removePlayed_ = nullptr;
    QCheckBox* useRamCache_ = nullptr;
    QCheckBox* enhFilter_ = nullptr;
    QCheckBox* fadePlayPrevNext_ = nullptr;
    QCheckBox* playLog_ = nullptr;
    QCheckBox* loudness_ = nullptr;
    QSpinBox* loudnessTarget_ = nullptr;
    QCheckBox* skipSilence_ = nullptr;
    QSpinBox* muteValue_ = nullptr;
    QSpinBox* filterTimeout_ = nullptr;
    std::array<QCheckBox*, 12> columns_ = {};
    std::array<QCheckBox*, 13> dbColumns_ = {};
    std::array<QCheckBox*, TFileAssociations::kCount> assign_ = {};
    std::array<QCheckBox*, 7> confirm_ = {};
};
