#pragma once

#include "TIniImage.h"
#include "core/base/Environment.h"
#include "core/base/SettingsStore.h"

#include <QString>

#include <array>
#include <vector>

// Settings that belong to controls rather than to the record: the window, the views, the
// equaliser positions and the DSP presets. Read at start with the record, written at close.
// Defaults come from the key table (TSettingKeys.h), as for the record.

struct TWindowPos {
    TWindowPos();  // the key table's default ("Main" "Pos")
    explicit TWindowPos(TBareRecord) {}
    TWindowPos(int state, int left, int top, int width, int height)
        : state(state), left(left), top(top), width(width), height(height)
    {
    }

    int state = 0;  // 0 normal, 1 minimised, 2 maximised
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    QString ToText() const;  // "state | left | top | width | height"
    // "--" or fewer than five parts: the designed window. Unreadable parts keep the designed
    // values, and so do the bounds of a window lying entirely off the left or top edge.
    static TWindowPos FromText(const QString& text);
    bool operator==(const TWindowPos&) const = default;
};

inline constexpr std::array<const char*, 10> kEqBandKeys = {
    "Eq60", "Eq170", "Eq310", "Eq600", "Eq1K", "Eq3K", "Eq6K", "Eq12K", "Eq14K", "Eq16K"};

// Positions of the deck DSP controls; by default the stored defaults of "System\DSP", which
// are also the controls' neutral positions.
struct TDspControlPositions {
    TDspControlPositions();  // the key table's defaults
    explicit TDspControlPositions(TBareRecord) {}
    TDspControlPositions(int tempo, int samplerate, int pitch, int preamp, std::array<int, 10> eq)
        : Tempo(tempo), Samplerate(samplerate), Pitch(pitch), Preamp(preamp), Eq(eq)
    {
    }

    int Tempo = 0;
    int Samplerate = 0;
    int Pitch = 0;
    int Preamp = 0;
    std::array<int, 10> Eq = {};
    bool operator==(const TDspControlPositions&) const = default;
};

// One stored DSP preset, in DSP-settings units; by default the stored defaults of a preset.
struct TDspPresetValues {
    TDspPresetValues();  // the key table's defaults
    explicit TDspPresetValues(TBareRecord) {}

    QString Name;
    double Tempo = 0;
    int Samplerate = 0;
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
    TControlSettings();  // the key table's defaults
    explicit TControlSettings(TBareRecord bare) : Pos(bare), Dsp(bare) {}

    TWindowPos Pos;
    int RibbonStyle = 0;
    int EP_ActiveTab = 0;
    int EP_SplitterPosition = 0;
    QString FilterText;
    bool GroupByColumn = false;
    bool ViewFooter = false;
    bool ViewChilds = false;
    bool UsePlaylistSubfolder = false;
    int FadeTime = 0;

    QString Skin;
    int next_index = 0;
    bool View_WindowTitles = false;
    int FilterColumns = 0;

    // Current playlist columns from the first non-fixed one (index 1) on.
    std::vector<TColumnSetting> ActPlayList;
    std::vector<int> HistoryWidths;

    TDspControlPositions Dsp;
    std::vector<TDspPresetValues> DspPresets;

    // Stored view states of two grids (TGridState's text); empty when none or of another
    // version.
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
    TAppSettings() = default;
    explicit TAppSettings(TBareRecord bare) : Ini(bare), Controls(bare) {}

    INI_IMAGE Ini;
    TControlSettings Controls;

    // Every default of the key table in one record (the folders and files stay empty: their
    // defaults follow the environment when read).
    static const TAppSettings& Defaults();
};

inline const QString kDataViewVersion = QStringLiteral("3");
inline const QString kWishlistViewVersion = QStringLiteral("1");

// Reads every key of the key table, settles the folders and files, and creates the data, log and
// layouts folders. A "DeleteMenuIni" set at start deletes the menu file and is cleared in the
// store.
void ReadSettings(SettingsStore& store, const TEnvironment& env, const TSettingsDefaults& defaults,
                  TAppSettings& settings);

// The close-time write: the keys of the table written at close, in the table's order, as one
// file write.
void WriteSettingsAtClose(SettingsStore& store, const TAppSettings& settings);
// The keys the options dialog owns, in the table's order.
void WriteOptionSettings(SettingsStore& store, const INI_IMAGE& ini);
// Immediate write when a title is loaded into deck 1 or 2.
void WriteDeckTitle(SettingsStore& store, int deck, const QString& fileName);

// One key at once, named by the record's field it fills: read with the table's default (only for
// keys whose default is a constant), or written. A field that no key fills is a programming
// error (asserted; nothing happens in a release build).
void ReadSetting(SettingsStore& store, TAppSettings& settings, const void* field);
void WriteSetting(SettingsStore& store, const TAppSettings& settings, const void* field);

// The HTML help page in the install folder ("help/index.html"); empty when it is not there.
QString HelpPageFile(const PATH_IMAGE& paths);

// Data, log and layouts folders with every missing parent; failures are not reported.
void CreateDataFolders(const PATH_IMAGE& paths);

// Whether the program is the default application of each file type
// (the user's mimeapps.list), in the order of kFileTypeKeys.
TFileTypeTicks ReadAssociations(const TEnvironment& env);
