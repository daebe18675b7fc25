/*
 * Builds the key table: one TSettingKey row per stored key or group of keys. Each row holds its
 * section, its key, when it is written, and lambdas that give the field's address, set its
 * default, read it from a SettingsStore and write it back. The helpers Value, Entries and Place,
 * and the special rows, make these lambdas for one member of the TAppSettings part picked by
 * PartOf. Rows are read and written in table order, and the order matters: folder and file
 * defaults are computed from rows read before them, and at close EraseDsp clears the DSP sections
 * before the rows that refill them. PresetKeys is a smaller table of the same kind for one preset
 * section.
 */
#include "TSettingKeys.h"

#include "core/base/Logging.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace {

const QString kSystem = QStringLiteral("System");
const QString kPath = QStringLiteral("System\\Path");
const QString kFile = QStringLiteral("System\\File");
const QString kMain = QStringLiteral("Main");
const QString kPlaylist = QStringLiteral("System\\Playlist");
const QString kConfirm = QStringLiteral("System\\Confirm");
const QString kFileTypes = QStringLiteral("System\\FileTypes");
const QString kFontSize = QStringLiteral("System\\Fontsize");
const QString kFontBold = QStringLiteral("System\\FontBold");
const QString kFontItalic = QStringLiteral("System\\FontItalic");
// The close writes the italic fonts under this spelling; it is the same section.
const QString kFontItalicWritten = QStringLiteral("System\\Fontitalic");
const QString kDsp = QStringLiteral("System\\DSP");
const QString kHistory = QStringLiteral("System\\HistoryList");
const QString kActPlayList = QStringLiteral("ActPlayList");
const QString kFilterColumns = QStringLiteral("FilterColumns");
const QString kDataView = QStringLiteral("DataView");
const QString kWishlistView = QStringLiteral("WishlistView");
const QString kPresetCount = QStringLiteral("count");

// --- the parts of the record a row's field lies in

template <class Part>
Part& PartOf(TAppSettings& s)
{
    // Chosen at compile time by the part's type. Every type not listed ends in the last branch,
    // which is how rows for TDspControlPositions reach Controls.Dsp.
    if constexpr (std::is_same_v<Part, SYSTEM_IMAGE>)
        return s.Ini.System;
    else if constexpr (std::is_same_v<Part, PATH_IMAGE>)
        return s.Ini.Path;
    else if constexpr (std::is_same_v<Part, FILE_IMAGE>)
        return s.Ini.File;
    else if constexpr (std::is_same_v<Part, EXPORT_INFO>)
        return s.Ini.Export;
    else if constexpr (std::is_same_v<Part, TControlSettings>)
        return s.Controls;
    else
        return s.Controls.Dsp;
}
template <class Part>
const Part& PartOf(const TAppSettings& s)
{
    // Reuses the non-const overload; the result goes back only as a const reference.
    return PartOf<Part>(const_cast<TAppSettings&>(s));
}

// --- how each type is stored

int ReadValue(const SettingsStore& store, const QString& section, const QString& key, int fallback)
{
    return store.ReadInteger(section, key, fallback);
}
bool ReadValue(const SettingsStore& store, const QString& section, const QString& key,
               bool fallback)
{
    return store.ReadBool(section, key, fallback);
}
QString ReadValue(const SettingsStore& store, const QString& section, const QString& key,
                  const QString& fallback)
{
    return store.ReadString(section, key, fallback);
}
TWindowPos ReadValue(const SettingsStore& store, const QString& section, const QString& key,
                     const TWindowPos& fallback)
{
    // The default passes through text as well, so a missing key yields
    // FromText(fallback.ToText()).
    return TWindowPos::FromText(store.ReadString(section, key, fallback.ToText()));
}

void WriteValue(SettingsStore& store, const QString& section, const QString& key, int value)
{
    store.WriteInteger(section, key, value);
}
void WriteValue(SettingsStore& store, const QString& section, const QString& key, bool value)
{
    store.WriteBool(section, key, value);
}
void WriteValue(SettingsStore& store, const QString& section, const QString& key,
                const QString& value)
{
    store.WriteString(section, key, value);
}
void WriteValue(SettingsStore& store, const QString& section, const QString& key,
                const TWindowPos& value)
{
    store.WriteString(section, key, value.ToText());
}

QString TwoDecimals(double value)
{
    // Always two decimals: 2.5 gives "2.50" and 1 gives "1.00".
    return QString::asprintf("%.2f", value);
}

// --- the kinds of rows

// One key with a constant default.
template <class Part, class T>
TSettingKey Value(const QString& section, const char* key, T Part::*member, T fallback,
                  TKeyWrite written)
{
    // setDefault and read share one fallback, so a missing key reads as the value Defaults holds.
    // The lambdas keep only the member pointer and reach the field through PartOf on every call,
    // so one row serves any record.
    TSettingKey row;
    row.section = section;
    row.key = QString::fromLatin1(key);
    row.written = written;
    row.field = [member](const TAppSettings& s) -> const void* {
        return &(PartOf<Part>(s).*member);
    };
    row.setDefault = [member, fallback](TAppSettings& s) { PartOf<Part>(s).*member = fallback; };
    row.read = [member, fallback](const TSettingKey& self, const TKeyReadContext& c,
                                  TAppSettings& s) {
        PartOf<Part>(s).*member = ReadValue(c.store, self.section, self.key, fallback);
    };
    row.write = [member](const TSettingKey& self, SettingsStore& store, const TAppSettings& s) {
        WriteValue(store, self.WriteSection(), self.key, PartOf<Part>(s).*member);
    };
    return row;
}

// The keys of a section that each fill one entry of an array of the record.
template <class Part, class T, size_t N>
void Entries(std::vector<TSettingKey>& rows, const QString& section,
             const std::array<const char*, N>& keys, std::array<T, N> Part::*member,
             const std::array<T, N>& fallbacks, TKeyWrite written,
             const QString& writeSection = QString())
{
    for (size_t i = 0; i < N; ++i) {
        // One row per entry: key keys[i], default fallbacks[i]. writeSection is stored for a
        // section written under another spelling, as the italic fonts are.
        TSettingKey row;
        row.section = section;
        row.key = QString::fromLatin1(keys[i]);
        row.written = written;
        row.writeSection = writeSection;
        row.field = [member, i](const TAppSettings& s) -> const void* {
            return &(PartOf<Part>(s).*member)[i];
        };
        row.setDefault = [member, i, fallback = fallbacks[i]](TAppSettings& s) {
            (PartOf<Part>(s).*member)[i] = fallback;
        };
        row.read = [member, i, fallback = fallbacks[i]](const TSettingKey& self,
                                                        const TKeyReadContext& c, TAppSettings& s) {
            (PartOf<Part>(s).*member)[i] = ReadValue(c.store, self.section, self.key, fallback);
        };
        row.write = [member, i](const TSettingKey& self, SettingsStore& store,
                                const TAppSettings& s) {
            WriteValue(store, self.WriteSection(), self.key, (PartOf<Part>(s).*member)[i]);
        };
        rows.push_back(std::move(row));
    }
}

template <size_t N, class T>
std::array<T, N> Filled(T value)
{
    // Filled<7>(true) gives seven true entries, for sections whose entries share one default.
    std::array<T, N> out;
    out.fill(value);
    return out;
}

using Derived = QString (*)(const TAppSettings& sofar, const TEnvironment& env);

// A folder or file whose default follows the environment or a folder read before it. Folders
// lose trailing separators when read and written.
template <class Part>
TSettingKey Place(const QString& section, const char* key, QString Part::*member, Derived fallback,
                  TKeyWrite written, bool folder)
{
    // No setDefault is set, so Defaults leaves these fields empty. Rows that need a cleared
    // default add one afterwards, as last_scan and ExportDetails do.
    TSettingKey row;
    row.section = section;
    row.key = QString::fromLatin1(key);
    row.written = written;
    row.field = [member](const TAppSettings& s) -> const void* {
        return &(PartOf<Part>(s).*member);
    };
    row.read = [member, fallback, folder](const TSettingKey& self, const TKeyReadContext& c,
                                          TAppSettings& s) {
        // The default is computed at read time from the record read so far. With Daten read as D,
        // the Layouts default is D/Layouts, so a row whose default uses a folder must come after
        // that folder's row.
        const QString text = c.store.ReadString(self.section, self.key, fallback(s, c.env));
        // A folder is stripped whether its text came from the file or from the default.
        PartOf<Part>(s).*member = folder ? StripTrailingSeparators(text) : text;
    };
    row.write = [member, folder](const TSettingKey& self, SettingsStore& store,
                                 const TAppSettings& s) {
        const QString& text = PartOf<Part>(s).*member;
        store.WriteString(self.WriteSection(), self.key,
                          folder ? StripTrailingSeparators(text) : text);
    };
    return row;
}

QString InData(const TAppSettings& s, const char* name)
{
    // Reads Daten from the record, so it holds only for rows placed after the Daten row.
    return s.Ini.Path.Daten + QLatin1Char('/') + QLatin1String(name);
}

// "DeleteMenuIni": set at start, the menu file is deleted and the switch cleared.
TSettingKey MenuSwitch()
{
    TSettingKey row;
    row.section = kSystem;
    row.key = QStringLiteral("DeleteMenuIni");
    row.read = [](const TSettingKey& self, const TKeyReadContext& c, TAppSettings& s) {
        // Deletes the file at s.Ini.File.Menu, so this row must come after the Menu row. The
        // switch is cleared in the store during the read itself. The row sets no write, default or
        // field.
        if (!c.store.ReadBool(self.section, self.key, false)) return;
        QFile::remove(s.Ini.File.Menu);
        c.store.WriteBool(self.section, self.key, false);
    };
    return row;
}

QString ColKey(int column, const char* what)
{
    // ColKey(3, "Width") gives "Col3_Width".
    return QStringLiteral("Col%1_%2").arg(column).arg(QLatin1String(what));
}

// "ActPlayList" "Col%d_Width" and "Col%d_Header" from the first non-fixed column (1) on; defaults
// are the designed columns.
TSettingKey PlaylistColumns()
{
    TSettingKey row;
    row.section = kActPlayList;
    row.written = TKeyWrite::Close;
    row.read = [](const TSettingKey& self, const TKeyReadContext& c, TAppSettings& s) {
        std::vector<TColumnSetting>& columns = s.Controls.ActPlayList;
        columns.clear();
        // The number read is the designed column count, not what the file holds. Missing keys take
        // the designed width and header. Stored column 1 fills entry 0, because column 0 is fixed
        // and not stored.
        for (size_t i = 0; i < c.defaults.actPlayListColumns.size(); ++i) {
            const int column = int(i) + 1;
            const TColumnSetting& d = c.defaults.actPlayListColumns[i];
            columns.push_back(
                {c.store.ReadInteger(self.section, ColKey(column, "Width"), d.width),
                 c.store.ReadString(self.section, ColKey(column, "Header"), d.header)});
        }
    };
    row.write = [](const TSettingKey& self, SettingsStore& store, const TAppSettings& s) {
        const std::vector<TColumnSetting>& columns = s.Controls.ActPlayList;
        // Writes as many columns as the record holds, numbered from 1 as in the read.
        for (size_t i = 0; i < columns.size(); ++i) {
            store.WriteInteger(self.section, ColKey(int(i) + 1, "Width"), columns[i].width);
            store.WriteString(self.section, ColKey(int(i) + 1, "Header"), columns[i].header);
        }
    };
    return row;
}

// "System\HistoryList" "Col%d_Width" from column 0 on; defaults are the designed widths.
TSettingKey HistoryColumns()
{
    TSettingKey row;
    row.section = kHistory;
    row.written = TKeyWrite::Close;
    row.read = [](const TSettingKey& self, const TKeyReadContext& c, TAppSettings& s) {
        std::vector<int>& widths = s.Controls.HistoryWidths;
        widths.clear();
        // Numbering starts at 0 here: entry i reads Col<i>_Width.
        for (size_t i = 0; i < c.defaults.historyWidths.size(); ++i) {
            widths.push_back(c.store.ReadInteger(self.section, ColKey(int(i), "Width"),
                                                 c.defaults.historyWidths[i]));
        }
    };
    row.write = [](const TSettingKey& self, SettingsStore& store, const TAppSettings& s) {
        for (size_t i = 0; i < s.Controls.HistoryWidths.size(); ++i)
            store.WriteInteger(self.section, ColKey(int(i), "Width"), s.Controls.HistoryWidths[i]);
    };
    return row;
}

// A grid's stored state ("State") with its "Version": read only when the version is this one;
// written only when there is a state.
TSettingKey GridState(const QString& section, QString TControlSettings::*member,
                      const QString& version)
{
    TSettingKey row;
    row.section = section;
    row.written = TKeyWrite::Close;
    row.field = [member](const TAppSettings& s) -> const void* { return &(s.Controls.*member); };
    row.setDefault = [member](TAppSettings& s) { (s.Controls.*member).clear(); };
    row.read = [member, version](const TSettingKey& self, const TKeyReadContext& c,
                                 TAppSettings& s) {
        // A missing Version reads as "--" and matches neither version, so an absent or older state
        // reads as empty and the grid keeps its design.
        const bool current = c.store.ReadString(self.section, QStringLiteral("Version"),
                                                QStringLiteral("--")) == version;
        s.Controls.*member =
            current ? c.store.ReadString(self.section, QStringLiteral("State"), QString())
                    : QString();
    };
    row.write = [member, version](const TSettingKey& self, SettingsStore& store,
                                  const TAppSettings& s) {
        const QString& state = s.Controls.*member;
        // An empty state writes nothing, so any State and Version already in the file stay.
        if (state.isEmpty()) return;
        store.WriteString(self.section, QStringLiteral("State"), state);
        store.WriteString(self.section, QStringLiteral("Version"), version);
    };
    return row;
}

QString PresetSection(int index)
{
    // PresetSection(2) gives "System\DSP\Item_2".
    return QStringLiteral("System\\DSP\\Item_%1").arg(index);
}

// The stored preset count, trusted only as far as the file holds preset sections: never beyond
// the highest "System\DSP\Item_%d" present plus one, nor beyond kMaxPresets. A count that was
// cut is logged.
constexpr int kMaxPresets = 1000;

int PresentPresetCount(const SettingsStore& store)
{
    const int stored = store.ReadInteger(kDsp, kPresetCount, 0);
    // A stored count of zero or less ends here, without looking at the sections.
    if (stored <= 0) return 0;
    const QString prefix = kDsp + QStringLiteral("\\Item_");
    int present = 0;
    for (const QString& section : store.Document().Sections()) {
        // The prefix is compared without case, and a suffix that is not a number in 0..999 is
        // skipped. Example: a count of 5 with sections Item_0 and Item_2 gives present 3. Three
        // presets are read, Item_1 entirely from its defaults, and the warning gives both numbers
        // and the file's path.
        if (!section.startsWith(prefix, Qt::CaseInsensitive)) continue;
        const auto index = ParseStoredInteger(QStringView(section).mid(prefix.size()));
        if (index && *index >= 0 && *index < kMaxPresets) present = std::max(present, *index + 1);
    }
    const int count = std::min(stored, present);
    if (count != stored) {
        qCWarning(lcSettings).noquote()
            << "Anzahl der DSP-Voreinstellungen" << stored << "in" << store.Path()
            << "übersteigt die vorhandenen Abschnitte, gelesen werden" << count;
    }
    return count;
}

// At close "System\DSP" and the preset sections are erased before they are written, so no stale
// preset beyond the new count survives.
TSettingKey EraseDsp()
{
    TSettingKey row;
    row.section = kDsp;
    row.written = TKeyWrite::Close;
    // Nothing to read: the row exists for its write, placed before every DSP row whose sections it
    // clears.
    row.read = [](const TSettingKey&, const TKeyReadContext&, TAppSettings&) {};
    row.write = [](const TSettingKey& self, SettingsStore& store, const TAppSettings& s) {
        // Taken before the erase, because erasing System\DSP removes the stored count it starts
        // from.
        const int oldCount = PresentPresetCount(store);
        store.EraseSection(self.section);
        // Erasing up to the larger of the old and new counts covers both the sections about to be
        // rewritten and any left beyond the new count.
        for (int i = 0; i < std::max(oldCount, int(s.Controls.DspPresets.size())); ++i)
            store.EraseSection(PresetSection(i));
    };
    return row;
}

// "System\DSP" "count" and the sections "System\DSP\Item_%d" of the presets.
TSettingKey DspPresets()
{
    TSettingKey row;
    row.section = kDsp;
    row.key = kPresetCount;
    row.written = TKeyWrite::Close;
    row.setDefault = [](TAppSettings& s) { s.Controls.DspPresets.clear(); };
    row.read = [](const TSettingKey& self, const TKeyReadContext& c, TAppSettings& s) {
        std::vector<TDspPresetValues>& presets = s.Controls.DspPresets;
        presets.clear();
        const int count = PresentPresetCount(c.store);
        for (int i = 0; i < count; ++i) {
            // Each preset starts from the preset defaults (Name "--", Samplerate 44100, numbers
            // 0), so keys missing from a section keep them.
            TDspPresetValues preset;
            for (const TPresetKey& key : PresetKeys()) key.read(c.store, PresetSection(i), preset);
            presets.push_back(preset);
        }
    };
    row.write = [](const TSettingKey& self, SettingsStore& store, const TAppSettings& s) {
        const std::vector<TDspPresetValues>& presets = s.Controls.DspPresets;
        // Writes into System\DSP, already emptied by EraseDsp, then fills Item_0, Item_1 and so
        // on, each in PresetKeys order.
        store.WriteInteger(self.section, self.key, int(presets.size()));
        for (size_t i = 0; i < presets.size(); ++i) {
            for (const TPresetKey& key : PresetKeys())
                key.write(store, PresetSection(int(i)), presets[i]);
        }
    };
    return row;
}

// A preset number: written with two decimals; read with "." or "," as the decimal mark, and an
// unreadable text keeps the field as it is.
TPresetKey PresetNumber(const char* key, std::function<double&(TDspPresetValues&)> field)
{
    TPresetKey row;
    row.key = key;
    const QString name = QString::fromLatin1(key);
    row.read = [name, field](const SettingsStore& store, const QString& section,
                             TDspPresetValues& p) {
        // In a range whose integer forms fit an int: a preset value becomes a control position.
        if (auto value =
                ParseDecimal(store.ReadString(section, name, QStringLiteral("0")), -1.0e5, 1.0e5))
            field(p) = *value;
    };
    row.write = [name, field](SettingsStore& store, const QString& section,
                              const TDspPresetValues& p) {
        // field needs a non-const preset, so the write works on a copy.
        TDspPresetValues copy = p;
        store.WriteString(section, name, TwoDecimals(field(copy)));
    };
    // Every numeric preset value defaults to 0.
    row.setDefault = [field](TDspPresetValues& p) { field(p) = 0; };
    return row;
}

std::vector<TPresetKey> MakePresetKeys()
{
    std::vector<TPresetKey> rows;
    {
        TPresetKey name;
        name.key = "Name";
        const QString fallback = QStringLiteral("--");
        // A section without a name reads as "--", the same text setDefault gives.
        name.read = [fallback](const SettingsStore& store, const QString& section,
                               TDspPresetValues& p) {
            p.Name = store.ReadString(section, QStringLiteral("Name"), fallback);
        };
        name.write = [](SettingsStore& store, const QString& section, const TDspPresetValues& p) {
            store.WriteString(section, QStringLiteral("Name"), p.Name);
        };
        name.setDefault = [fallback](TDspPresetValues& p) { p.Name = fallback; };
        rows.push_back(std::move(name));
    }
    rows.push_back(PresetNumber("Tempo", [](TDspPresetValues& p) -> double& { return p.Tempo; }));
    {
        TPresetKey rate;
        rate.key = "Samplerate";
        const int fallback = 44100;
        rate.read = [fallback](const SettingsStore& store, const QString& section,
                               TDspPresetValues& p) {
            p.Samplerate = store.ReadInteger(section, QStringLiteral("Samplerate"), fallback);
        };
        rate.write = [](SettingsStore& store, const QString& section, const TDspPresetValues& p) {
            store.WriteInteger(section, QStringLiteral("Samplerate"), p.Samplerate);
        };
        rate.setDefault = [fallback](TDspPresetValues& p) { p.Samplerate = fallback; };
        rows.push_back(std::move(rate));
    }
    rows.push_back(PresetNumber("Pitch", [](TDspPresetValues& p) -> double& { return p.Pitch; }));
    rows.push_back(PresetNumber("Preamp", [](TDspPresetValues& p) -> double& { return p.Preamp; }));
    // Ten band rows follow, keyed Eq60 to Eq16K, each bound by index to its Eq entry.
    for (size_t b = 0; b < kEqBandKeys.size(); ++b) {
        rows.push_back(
            PresetNumber(kEqBandKeys[b], [b](TDspPresetValues& p) -> double& { return p.Eq[b]; }));
    }
    return rows;
}

std::vector<TSettingKey> MakeSettingKeys()
{
    using W = TKeyWrite;
    using S = SYSTEM_IMAGE;
    using C = TControlSettings;
    using D = TDspControlPositions;
    std::vector<TSettingKey> k;

    // Folders and files first: the defaults of later ones follow them.
    k.push_back(Place(
        kPath, "Daten", &PATH_IMAGE::Daten,
        [](const TAppSettings&, const TEnvironment& env) {
            const QString home = env.DataHome();
            // Empty when there is no data home; otherwise <data home>/Duomix/3.0. Every later
            // default built with InData follows this value.
            return home.isEmpty() ? QString() : home + QStringLiteral("/Duomix/3.0");
        },
        W::Never, true));
    k.push_back(Place(
        kPath, "Install", &PATH_IMAGE::Install,
        [](const TAppSettings&, const TEnvironment& env) { return env.executableDir; }, W::Options,
        true));
    k.push_back(Place(
        kPath, "Languages", &PATH_IMAGE::Languages,
        [](const TAppSettings& s, const TEnvironment&) {
            // Follows Install, which the row just before reads.
            return s.Ini.Path.Install + QStringLiteral("/Languages");
        },
        W::Never, true));
    k.push_back(Place(
        kPath, "Layouts", &PATH_IMAGE::Layouts,
        [](const TAppSettings& s, const TEnvironment&) { return InData(s, "Layouts"); }, W::Never,
        true));
    k.push_back(Place(
        kFile, "MusicDB", &FILE_IMAGE::MusicDB,
        [](const TAppSettings& s, const TEnvironment&) { return InData(s, "DM_DB.dmd"); },
        W::Options, false));
    k.push_back(Place(
        kFile, "Playlist", &FILE_IMAGE::Playlist,
        [](const TAppSettings& s, const TEnvironment&) { return InData(s, "DM_PL.dmp"); },
        W::Options, false));
    k.push_back(Place(
        kFile, "Layout", &FILE_IMAGE::Layout,
        [](const TAppSettings& s, const TEnvironment&) { return InData(s, "Layout.dml"); },
        W::Never, false));
    k.push_back(Place(
        kFile, "Menu", &FILE_IMAGE::Menu,
        [](const TAppSettings& s, const TEnvironment&) { return InData(s, "Menu.ini"); }, W::Never,
        false));
    // Placed after the Menu row, whose path it deletes.
    k.push_back(MenuSwitch());

    // "System", the options dialog's share.
    k.push_back(Value(kSystem, "SoundDevice", &S::SoundDevice, -1, W::Options));
    k.push_back(Value(kSystem, "PreDevice", &S::PreDevice, -1, W::Options));
    k.push_back(Value(kSystem, "SoundDeviceName", &S::SoundDeviceName, QString(), W::Options));
    k.push_back(Value(kSystem, "PreDeviceName", &S::PreDeviceName, QString(), W::Options));
    k.push_back(Value(kSystem, "SaveTags", &S::SaveTags, true, W::Options));
    k.push_back(Value(kSystem, "SaveStatistics", &S::SaveStatistics, true, W::Options));
    k.push_back(Value(kSystem, "StatisticsTime", &S::StatisticsTime, 50, W::Options));
    k.push_back(Value(kSystem, "RemovePlayedTitlesFromPlaylist", &S::RemovePlayedTitlesFromPlaylist,
                      false, W::Options));
    k.push_back(Value(kSystem, "UseRamCache", &S::UseRamCache, false, W::Options));
    k.push_back(
        Value(kSystem, "SaveNewImportAsPlaylist", &S::SaveNewImportAsPlaylist, false, W::Options));
    k.push_back(
        Value(kSystem, "ViewImportedPlaylist", &S::ViewImportedPlaylist, false, W::Options));
    k.push_back(Value(kSystem, "EnhFilter", &S::EnhFilter, false, W::Options));
    k.push_back(Value(kSystem, "FadePlayPrevNext", &S::FadePlayPrevNext, true, W::Options));
    k.push_back(Value(kSystem, "MuteValue", &S::MuteValue, 10, W::Options));
    k.push_back(Value(kSystem, "FilterTimeout", &S::FilterTimeout, 1000, W::Options));
    k.push_back(Value(kSystem, "PichRange", &S::PichRange, 1, W::Options));
    k.push_back(Value(kSystem, "check_pl_entries", &S::check_pl_entries, true, W::Options));
    k.push_back(Value(kSystem, "PlayLog", &S::PlayLog, false, W::Options));
    k.push_back(Value(kSystem, "Loudness", &S::Loudness, false, W::Options));
    k.push_back(Value(kSystem, "LoudnessTarget", &S::LoudnessTarget, -18, W::Options));
    k.push_back(Value(kSystem, "SkipSilence", &S::SkipSilence, false, W::Options));
    // Written when a title is loaded into deck 1 or 2.
    k.push_back(Value(kSystem, "title_1", &S::title_1, QString(), W::Never));
    k.push_back(Value(kSystem, "title_2", &S::title_2, QString(), W::Never));

    // The close, in its order. The window's position comes first (the window keeps it).
    k.push_back(Value(kMain, "Pos", &C::Pos, TWindowPos(2, 0, 0, 1200, 1024), W::Close));
    k.push_back(GridState(kDataView, &C::DataViewState, kDataViewVersion));
    k.push_back(GridState(kWishlistView, &C::WishlistViewState, kWishlistViewVersion));
    k.push_back(
        Value(kSystem, "last_db_selection", &S::last_db_selection, QStringLiteral("--"), W::Close));
    k.push_back(
        Value(kSystem, "last_pl_selection", &S::last_pl_selection, QStringLiteral("--"), W::Close));
    k.push_back(Value(kSystem, "Volume", &S::Volume, 80, W::Close));
    k.push_back(
        Value(kSystem, "LastExportPath", &EXPORT_INFO::LastExportPath, QString(), W::Close));
    k.push_back(Value(kSystem, "Skin", &C::Skin, QStringLiteral("Darkroom"), W::Close));
    k.push_back(Value(kMain, "EP_ActiveTab", &C::EP_ActiveTab, 1, W::Close));
    k.push_back(Value(kMain, "EP_SplitterPosition", &C::EP_SplitterPosition, 2, W::Close));
    {
        TSettingKey lastScan = Place(
            kSystem, "last_scan", &PATH_IMAGE::last_scan,
            [](const TAppSettings&, const TEnvironment&) { return QString(); }, W::Close, true);
        // Place sets no default, so this line makes Defaults hold an empty last scan folder.
        lastScan.setDefault = [](TAppSettings& s) { s.Ini.Path.last_scan.clear(); };
        k.push_back(std::move(lastScan));
    }
    k.push_back(Value(kFilterColumns, "Value", &C::FilterColumns, -1, W::Close));
    k.push_back(Value(kMain, "FilterText", &C::FilterText, QString(), W::Close));
    k.push_back(Value(kMain, "GroupByColumn", &C::GroupByColumn, false, W::Close));
    k.push_back(Value(kMain, "ViewFooter", &C::ViewFooter, false, W::Close));
    k.push_back(Value(kMain, "ViewChilds", &C::ViewChilds, true, W::Close));
    k.push_back(Value(kMain, "UsePlaylistSubfolder", &C::UsePlaylistSubfolder, false, W::Close));
    k.push_back(Value(kMain, "FadeTime", &C::FadeTime, 30, W::Close));
    k.push_back(Value(kSystem, "next_index", &C::next_index, 0, W::Close));
    {
        TSettingKey details = Place(
            kFile, "ExportDetails", &FILE_IMAGE::ExportDetails,
            [](const TAppSettings&, const TEnvironment&) { return QString(); }, W::Close, false);
        // Gives ExportDetails an empty default in Defaults, as for last_scan.
        details.setDefault = [](TAppSettings& s) { s.Ini.File.ExportDetails.clear(); };
        k.push_back(std::move(details));
    }
    // Neither column list has a setDefault, so Defaults leaves ActPlayList and HistoryWidths
    // empty. Their defaults come from the TSettingsDefaults of the read context.
    k.push_back(PlaylistColumns());
    Entries(k, kPlaylist, kPlaylistColumnKeys, &S::PlaylistColumns, kPlaylistColumnDefaults,
            W::Close);
    // Every confirmation is on by default and is written both at close and by the options dialog.
    Entries(k, kConfirm, kConfirmKeys, &S::Confirm, Filled<7>(true), W::CloseAndOptions);
    k.push_back(
        Value(kSystem, "LastPlaylist", &S::LastPlaylist, QStringLiteral("~~LAST~~"), W::Close));
    k.push_back(Value(kSystem, "View_WindowTitles", &C::View_WindowTitles, false, W::Close));
    // Every file type is ticked by default.
    Entries(k, kFileTypes, kFileTypeKeys, &S::FileTypes, Filled<kFileTypeCount>(true), W::Close);
    // Must precede the DSP rows below, which rewrite what it erases.
    k.push_back(EraseDsp());
    k.push_back(Value(kDsp, "Tempo", &D::Tempo, 0, W::Close));
    k.push_back(Value(kDsp, "Samplerate", &D::Samplerate, 44100, W::Close));
    k.push_back(Value(kDsp, "Pitch", &D::Pitch, 0, W::Close));
    k.push_back(Value(kDsp, "Preamp", &D::Preamp, 0, W::Close));
    Entries(k, kDsp, kEqBandKeys, &D::Eq, Filled<10>(0), W::Close);
    k.push_back(DspPresets());
    k.push_back(HistoryColumns());
    // A font size of 10 in every view by default.
    Entries(k, kFontSize, kFontViewKeys, &S::FontSize, Filled<5>(int32_t(10)), W::Close);
    // Bold by default only in the current playlist.
    Entries(k, kFontBold, kFontViewKeys, &S::FontBold,
            std::array<bool, 5>{false, false, false, true, false}, W::Close);
    // Read from kFontItalic and written under kFontItalicWritten.
    Entries(k, kFontItalic, kFontViewKeys, &S::FontItalic, Filled<5>(false), W::Close,
            kFontItalicWritten);
    k.push_back(Value(kMain, "RibbonStyle", &C::RibbonStyle, 0, W::Close));
    return k;
}

}  // namespace

const std::vector<TSettingKey>& SettingKeys()
{
    // Built once on first use; a function-local static is initialised only once, even with
    // concurrent callers.
    static const std::vector<TSettingKey> keys = MakeSettingKeys();
    return keys;
}

const std::vector<TPresetKey>& PresetKeys()
{
    static const std::vector<TPresetKey> keys = MakePresetKeys();
    return keys;
}

const TAppSettings& TAppSettings::Defaults()
{
    // Starts from a bare record, so no default constructor runs here. Those constructors copy from
    // Defaults, and calling one while this static is being initialised would re-enter it. Rows
    // without setDefault (places, column lists, the menu switch, EraseDsp) leave their fields zero
    // or empty.
    static const TAppSettings defaults = [] {
        TAppSettings s{TBareRecord{}};
        for (const TSettingKey& key : SettingKeys()) {
            if (key.setDefault) key.setDefault(s);
        }
        return s;
    }();
    return defaults;
}

// Each record's default constructor copies its own part of Defaults, so the key table is the one
// source of these values.
SYSTEM_IMAGE::SYSTEM_IMAGE() : SYSTEM_IMAGE(TAppSettings::Defaults().Ini.System) {}

EXPORT_INFO::EXPORT_INFO() : EXPORT_INFO(TAppSettings::Defaults().Ini.Export) {}

TControlSettings::TControlSettings() : TControlSettings(TAppSettings::Defaults().Controls) {}

TWindowPos::TWindowPos() : TWindowPos(TAppSettings::Defaults().Controls.Pos) {}

TDspControlPositions::TDspControlPositions()
    : TDspControlPositions(TAppSettings::Defaults().Controls.Dsp)
{
}

// Preset defaults come from PresetKeys rather than Defaults, which holds no preset. The preset
// starts bare, then each row's setDefault fills it.
TDspPresetValues::TDspPresetValues() : TDspPresetValues(TBareRecord{})
{
    for (const TPresetKey& key : PresetKeys()) key.setDefault(*this);
}
