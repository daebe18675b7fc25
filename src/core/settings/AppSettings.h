#pragma once

#include "TIniImage.h"
#include "core/base/Environment.h"
#include "core/base/SettingsStore.h"

#include <QString>

#include <array>
#include <vector>

// Settings that belong to controls rather than to the record: the window, the views, the
// equaliser positions and the DSP presets. Read at start with the record, written at close.

struct TWindowPos {
    int state = 2;  // 0 normal, 1 minimised, 2 maximised
    int left = 0;
    int top = 0;
    int width = 1200;
    int height = 1024;

    QString ToText() const;  // "state | left | top | width | height"
    // Unreadable parts keep the defaults.
    static TWindowPos FromText(const QString& text);
    bool operator==(const TWindowPos&) const = default;
};

inline constexpr std::array<const char*, 10> kEqBandKeys = {
    "Eq60", "Eq170", "Eq310", "Eq600", "Eq1K", "Eq3K", "Eq6K", "Eq12K", "Eq14K", "Eq16K"};

// Positions of the deck DSP controls.
struct TDspControlPositions {
    int Tempo = 0;
    int Samplerate = 44100;
    int Pitch = 0;
    int Preamp = 0;
    std::array<int, 10> Eq = {};
    bool operator==(const TDspControlPositions&) const = default;
};

// One stored DSP preset, in DSP-settings units.
struct TDspPresetValues {
    QString Name = QStringLiteral("--");
    double Tempo = 0;
    int Samplerate = 44100;
    double Pitch = 0;
    double Preamp = 0;
    std::array<double, 10> Eq = {};
    bool operator==(const TDspPresetValues&) const = default;
};

struct TColumnSetting {
    int width = 0;
    QString header;
    bool operator==(const TColumnSetting&) const = default;
};

struct TControlSettings {
    TWindowPos Pos;
    int RibbonStyle = 0;
    int EP_ActiveTab = 1;
    int EP_SplitterPosition = 2;
    QString FilterText;
    bool GroupByColumn = false;
    bool ViewFooter = false;
    bool ViewChilds = true;
    bool UsePlaylistSubfolder = false;
    int FadeTime = 30;

    QString Skin = QStringLiteral("Darkroom");
    int next_index = 0;
    bool View_WindowTitles = false;
    int FilterColumns = -1;

    // Current playlist columns from the first non-fixed one (index 1) on.
    std::vector<TColumnSetting> ActPlayList;
    std::vector<int> HistoryWidths;

    TDspControlPositions Dsp;
    std::vector<TDspPresetValues> DspPresets;

    // Stored view states of two grids; empty when none or of another version.
    QString DataViewState;
    QString WishlistViewState;

    bool operator==(const TControlSettings&) const = default;
};

// The designed column layout, the default of each stored column.
struct TSettingsDefaults {
    std::vector<TColumnSetting> actPlayListColumns;
    std::vector<int> historyWidths;

    static TSettingsDefaults Designed();
};

struct TAppSettings {
    INI_IMAGE Ini;
    TControlSettings Controls;
};

inline const QString kDataViewVersion = QStringLiteral("3");
inline const QString kWishlistViewVersion = QStringLiteral("1");

// Reads every key of the store in the order of its tables, settles the folders and files, and
// creates the data, log and layouts folders. A "DeleteMenuIni" set at start deletes the menu file
// and is cleared in the store.
void ReadSettings(SettingsStore& store, const TEnvironment& env, const TSettingsDefaults& defaults,
                  TAppSettings& settings);

// The close-time write, in its fixed order, as one file write.
void WriteSettingsAtClose(SettingsStore& store, const TAppSettings& settings);
// The keys the options dialog owns; the two device numbers are written as text.
void WriteOptionSettings(SettingsStore& store, const INI_IMAGE& ini);
// Immediate write when a title is loaded into deck 1 or 2.
void WriteDeckTitle(SettingsStore& store, int deck, const QString& fileName);

// Data, log and layouts folders with every missing parent; failures are not reported.
void CreateDataFolders(const PATH_IMAGE& paths);

// Whether the program is the default application of each of the eight file types
// (the user's mimeapps.list), in the order of kFileTypeKeys.
std::array<bool, 8> ReadAssociations(const TEnvironment& env);
QString MimeTypeOfExtension(const QString& extension);
