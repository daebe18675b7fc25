#pragma once

#include "AppSettings.h"

#include <QString>

#include <functional>
#include <vector>

// When a key is written, besides a write of its own the moment it changes (WriteSetting).
enum class TKeyWrite : unsigned {
    Never = 0,  // read only, or written only at once (a deck's title, the menu switch)
    Close = 1,
    Options = 2,  // by the options dialog
    CloseAndOptions = 3,
};

// What reading needs besides the record: the store (the menu switch clears itself), the
// environment and the designed column layouts (defaults that are not constants).
struct TKeyReadContext {
    SettingsStore& store;
    const TEnvironment& env;
    const TSettingsDefaults& defaults;
};

// One row of the key table: where a setting is stored, its default, and how it is read into the
// record and written from it. A row without a key stands for keys that belong together (a grid's
// columns, a grid state, the DSP presets).
struct TSettingKey {
    QString section;
    QString key;
    TKeyWrite written = TKeyWrite::Never;
    // Written under another spelling of the same section (sections ignore letter case).
    QString writeSection;

    // The record's field the row fills; none for a row of several keys.
    std::function<const void*(const TAppSettings&)> field;
    // Puts the default into the record; none when the default is not a constant (folders,
    // files, the designed columns).
    std::function<void(TAppSettings&)> setDefault;
    std::function<void(const TSettingKey&, const TKeyReadContext&, TAppSettings&)> read;
    std::function<void(const TSettingKey&, SettingsStore&, const TAppSettings&)> write;

    bool WrittenAt(TKeyWrite when) const { return (unsigned(written) & unsigned(when)) != 0; }
    const QString& WriteSection() const { return writeSection.isEmpty() ? section : writeSection; }
};

// Every key of the settings store, one row each. Reading goes through the whole table in this
// order (the folders first: later defaults follow them); the close and the options dialog write
// their rows in this order, which is the order the keys appear in a new settings file.
const std::vector<TSettingKey>& SettingKeys();

// The stored keys of one DSP preset section ("System\DSP\Item_%d"); defaults as the table's.
struct TPresetKey {
    const char* key;
    std::function<void(const SettingsStore&, const QString& section, TDspPresetValues&)> read;
    std::function<void(SettingsStore&, const QString& section, const TDspPresetValues&)> write;
    std::function<void(TDspPresetValues&)> setDefault;
};
const std::vector<TPresetKey>& PresetKeys();
