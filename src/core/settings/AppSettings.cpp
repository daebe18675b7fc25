#include "AppSettings.h"

#include <QDir>
#include <QFile>
#include <QStringList>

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

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

QString ColKey(int column, const char* what)
{
    return QStringLiteral("Col%1_%2").arg(column).arg(QLatin1String(what));
}

QString PresetSection(int index)
{
    return QStringLiteral("System\\DSP\\Item_%1").arg(index);
}

QString TwoDecimals(double value)
{
    return QString::asprintf("%.2f", value);
}

// A stored preset number: keeps the current value when the text is unreadable.
void ReadPresetNumber(const SettingsStore& store, const QString& section, const QString& key,
                      double& field)
{
    const QString text = store.ReadString(section, key, QStringLiteral("0"));
    if (auto value = ParseDecimal(text)) field = *value;
}

QString ReadGridState(const SettingsStore& store, const QString& section, const QString& version)
{
    if (store.ReadString(section, QStringLiteral("Version"), QStringLiteral("--")) != version)
        return {};
    return store.ReadString(section, QStringLiteral("State"), QString());
}

void WriteGridState(SettingsStore& store, const QString& section, const QString& state,
                    const QString& version)
{
    if (state.isEmpty()) return;
    store.WriteString(section, QStringLiteral("State"), state);
    store.WriteString(section, QStringLiteral("Version"), version);
}

void ReadPathsAndFiles(const SettingsStore& store, const TEnvironment& env, INI_IMAGE& ini)
{
    const QString dataHome = env.DataHome();
    const QString defaultData =
        dataHome.isEmpty() ? QString() : dataHome + QStringLiteral("/Duomix/3.0");
    PATH_IMAGE& p = ini.Path;
    p.Daten =
        StripTrailingSeparators(store.ReadString(kPath, QStringLiteral("Daten"), defaultData));
    p.Install = StripTrailingSeparators(
        store.ReadString(kPath, QStringLiteral("Install"), env.executableDir));
    p.Languages = StripTrailingSeparators(store.ReadString(
        kPath, QStringLiteral("Languages"), p.Install + QStringLiteral("/Languages")));
    p.Layouts = StripTrailingSeparators(
        store.ReadString(kPath, QStringLiteral("Layouts"), p.Daten + QStringLiteral("/Layouts")));
    p.Log = p.Daten + QStringLiteral("/Log");

    FILE_IMAGE& f = ini.File;
    f.MusicDB =
        store.ReadString(kFile, QStringLiteral("MusicDB"), p.Daten + QStringLiteral("/DM_DB.dmd"));
    f.Playlist =
        store.ReadString(kFile, QStringLiteral("Playlist"), p.Daten + QStringLiteral("/DM_PL.dmp"));
    f.Layout =
        store.ReadString(kFile, QStringLiteral("Layout"), p.Daten + QStringLiteral("/Layout.dml"));
    f.Menu = store.ReadString(kFile, QStringLiteral("Menu"), p.Daten + QStringLiteral("/Menu.ini"));
    f.ExportDetails = store.ReadString(kFile, QStringLiteral("ExportDetails"), QString());
    f.Language = p.Languages + QStringLiteral("/German.ini");
}

void ReadSystem(SettingsStore& store, TAppSettings& settings)
{
    SYSTEM_IMAGE& s = settings.Ini.System;
    TControlSettings& c = settings.Controls;
    s.SoundDevice = store.ReadInteger(kSystem, QStringLiteral("SoundDevice"), -1);
    s.PreDevice = store.ReadInteger(kSystem, QStringLiteral("PreDevice"), -1);
    s.SaveTags = store.ReadBool(kSystem, QStringLiteral("SaveTags"), true);
    s.SaveStatistics = store.ReadBool(kSystem, QStringLiteral("SaveStatistics"), true);
    s.StatisticsTime = store.ReadInteger(kSystem, QStringLiteral("StatisticsTime"), 50);
    s.RemovePlayedTitlesFromPlaylist =
        store.ReadBool(kSystem, QStringLiteral("RemovePlayedTitlesFromPlaylist"), false);
    s.UseRamCache = store.ReadBool(kSystem, QStringLiteral("UseRamCache"), false);
    s.SaveNewImportAsPlaylist =
        store.ReadBool(kSystem, QStringLiteral("SaveNewImportAsPlaylist"), false);
    s.ViewImportedPlaylist = store.ReadBool(kSystem, QStringLiteral("ViewImportedPlaylist"), false);
    s.EnhFilter = store.ReadBool(kSystem, QStringLiteral("EnhFilter"), false);
    s.LastPlaylist =
        store.ReadString(kSystem, QStringLiteral("LastPlaylist"), QStringLiteral("~~LAST~~"));
    s.FadePlayPrevNext = store.ReadBool(kSystem, QStringLiteral("FadePlayPrevNext"), true);
    s.Volume = store.ReadInteger(kSystem, QStringLiteral("Volume"), 80);
    settings.Ini.Export.LastExportPath =
        store.ReadString(kSystem, QStringLiteral("LastExportPath"), QString());
    s.last_db_selection =
        store.ReadString(kSystem, QStringLiteral("last_db_selection"), QStringLiteral("--"));
    s.last_pl_selection =
        store.ReadString(kSystem, QStringLiteral("last_pl_selection"), QStringLiteral("--"));
    s.title_1 = store.ReadString(kSystem, QStringLiteral("title_1"), QString());
    s.title_2 = store.ReadString(kSystem, QStringLiteral("title_2"), QString());
    s.MuteValue = store.ReadInteger(kSystem, QStringLiteral("MuteValue"), 10);
    s.FilterTimeout = store.ReadInteger(kSystem, QStringLiteral("FilterTimeout"), 1000);
    s.PichRange = store.ReadInteger(kSystem, QStringLiteral("PichRange"), 1);
    c.Skin = store.ReadString(kSystem, QStringLiteral("Skin"), QStringLiteral("Darkroom"));
    c.next_index = store.ReadInteger(kSystem, QStringLiteral("next_index"), 0);
    s.check_pl_entries = store.ReadBool(kSystem, QStringLiteral("check_pl_entries"), true);
    settings.Ini.Path.last_scan =
        StripTrailingSeparators(store.ReadString(kSystem, QStringLiteral("last_scan"), QString()));
    c.View_WindowTitles = store.ReadBool(kSystem, QStringLiteral("View_WindowTitles"), false);
    s.AutoSavePlaylistTab = true;
}

void ReadMain(const SettingsStore& store, TControlSettings& c)
{
    c.Pos =
        TWindowPos::FromText(store.ReadString(kMain, QStringLiteral("Pos"), TWindowPos().ToText()));
    c.RibbonStyle = store.ReadInteger(kMain, QStringLiteral("RibbonStyle"), 0);
    c.EP_ActiveTab = store.ReadInteger(kMain, QStringLiteral("EP_ActiveTab"), 1);
    c.EP_SplitterPosition = store.ReadInteger(kMain, QStringLiteral("EP_SplitterPosition"), 2);
    c.FilterText = store.ReadString(kMain, QStringLiteral("FilterText"), QString());
    c.GroupByColumn = store.ReadBool(kMain, QStringLiteral("GroupByColumn"), false);
    c.ViewFooter = store.ReadBool(kMain, QStringLiteral("ViewFooter"), false);
    c.ViewChilds = store.ReadBool(kMain, QStringLiteral("ViewChilds"), true);
    c.UsePlaylistSubfolder = store.ReadBool(kMain, QStringLiteral("UsePlaylistSubfolder"), false);
    c.FadeTime = store.ReadInteger(kMain, QStringLiteral("FadeTime"), 30);
}

void ReadColumns(const SettingsStore& store, const TSettingsDefaults& defaults, TControlSettings& c)
{
    c.FilterColumns = store.ReadInteger(kFilterColumns, QStringLiteral("Value"), -1);
    c.ActPlayList.clear();
    for (size_t i = 0; i < defaults.actPlayListColumns.size(); ++i) {
        const int column = int(i) + 1;  // column 0 is the fixed one
        const TColumnSetting& d = defaults.actPlayListColumns[i];
        c.ActPlayList.push_back(
            {store.ReadInteger(kActPlayList, ColKey(column, "Width"), d.width),
             store.ReadString(kActPlayList, ColKey(column, "Header"), d.header)});
    }
    c.HistoryWidths.clear();
    for (size_t i = 0; i < defaults.historyWidths.size(); ++i) {
        c.HistoryWidths.push_back(
            store.ReadInteger(kHistory, ColKey(int(i), "Width"), defaults.historyWidths[i]));
    }
}

void ReadSwitches(const SettingsStore& store, SYSTEM_IMAGE& s)
{
    for (size_t i = 0; i < s.PlaylistColumns.size(); ++i) {
        s.PlaylistColumns[i] =
            store.ReadBool(kPlaylist, Key(kPlaylistColumnKeys[i]), kPlaylistColumnDefaults[i]);
    }
    for (size_t i = 0; i < s.Confirm.size(); ++i)
        s.Confirm[i] = store.ReadBool(kConfirm, Key(kConfirmKeys[i]), true);
    for (size_t i = 0; i < s.FileTypes.size(); ++i)
        s.FileTypes[i] = store.ReadBool(kFileTypes, Key(kFileTypeKeys[i]), true);
    for (size_t i = 0; i < kFontViewKeys.size(); ++i) {
        const QString key = Key(kFontViewKeys[i]);
        s.FontSize[i] = store.ReadInteger(kFontSize, key, 10);
        s.FontBold[i] = store.ReadBool(kFontBold, key, FontView(i) == FontView::ActPlaylist);
        s.FontItalic[i] = store.ReadBool(kFontItalic, key, false);
    }
}

void ReadDsp(const SettingsStore& store, TControlSettings& c)
{
    TDspControlPositions& d = c.Dsp;
    d.Tempo = store.ReadInteger(kDsp, QStringLiteral("Tempo"), 0);
    d.Samplerate = store.ReadInteger(kDsp, QStringLiteral("Samplerate"), 44100);
    d.Pitch = store.ReadInteger(kDsp, QStringLiteral("Pitch"), 0);
    d.Preamp = store.ReadInteger(kDsp, QStringLiteral("Preamp"), 0);
    for (size_t i = 0; i < d.Eq.size(); ++i)
        d.Eq[i] = store.ReadInteger(kDsp, Key(kEqBandKeys[i]), 0);

    c.DspPresets.clear();
    const int count = store.ReadInteger(kDsp, QStringLiteral("count"), 0);
    for (int i = 0; i < count; ++i) {
        const QString section = PresetSection(i);
        TDspPresetValues preset;
        preset.Name = store.ReadString(section, QStringLiteral("Name"), QStringLiteral("--"));
        ReadPresetNumber(store, section, QStringLiteral("Tempo"), preset.Tempo);
        preset.Samplerate = store.ReadInteger(section, QStringLiteral("Samplerate"), 44100);
        ReadPresetNumber(store, section, QStringLiteral("Pitch"), preset.Pitch);
        ReadPresetNumber(store, section, QStringLiteral("Preamp"), preset.Preamp);
        for (size_t b = 0; b < preset.Eq.size(); ++b)
            ReadPresetNumber(store, section, Key(kEqBandKeys[b]), preset.Eq[b]);
        c.DspPresets.push_back(preset);
    }
}

void WriteDsp(SettingsStore& store, const TControlSettings& c)
{
    // Stale presets beyond the new count must not survive.
    const int oldCount = store.ReadInteger(kDsp, QStringLiteral("count"), 0);
    store.EraseSection(kDsp);
    for (int i = 0; i < std::max(oldCount, int(c.DspPresets.size())); ++i)
        store.EraseSection(PresetSection(i));

    const TDspControlPositions& d = c.Dsp;
    store.WriteInteger(kDsp, QStringLiteral("Tempo"), d.Tempo);
    store.WriteInteger(kDsp, QStringLiteral("Samplerate"), d.Samplerate);
    store.WriteInteger(kDsp, QStringLiteral("Pitch"), d.Pitch);
    store.WriteInteger(kDsp, QStringLiteral("Preamp"), d.Preamp);
    for (size_t i = 0; i < d.Eq.size(); ++i) store.WriteInteger(kDsp, Key(kEqBandKeys[i]), d.Eq[i]);
    store.WriteInteger(kDsp, QStringLiteral("count"), int(c.DspPresets.size()));
    for (size_t i = 0; i < c.DspPresets.size(); ++i) {
        const TDspPresetValues& p = c.DspPresets[i];
        const QString section = PresetSection(int(i));
        store.WriteString(section, QStringLiteral("Name"), p.Name);
        store.WriteString(section, QStringLiteral("Tempo"), TwoDecimals(p.Tempo));
        store.WriteInteger(section, QStringLiteral("Samplerate"), p.Samplerate);
        store.WriteString(section, QStringLiteral("Pitch"), TwoDecimals(p.Pitch));
        store.WriteString(section, QStringLiteral("Preamp"), TwoDecimals(p.Preamp));
        for (size_t b = 0; b < p.Eq.size(); ++b)
            store.WriteString(section, Key(kEqBandKeys[b]), TwoDecimals(p.Eq[b]));
    }
}

}  // namespace

QString TWindowPos::ToText() const
{
    return QString::asprintf("%d | %d | %d | %d | %d", state, left, top, width, height);
}

TWindowPos TWindowPos::FromText(const QString& text)
{
    TWindowPos pos;
    const QStringList parts = text.split(QStringLiteral(" | "));
    int* fields[] = {&pos.state, &pos.left, &pos.top, &pos.width, &pos.height};
    for (int i = 0; i < 5 && i < parts.size(); ++i) {
        if (auto v = ParseStoredInteger(parts[i])) *fields[i] = *v;
    }
    return pos;
}

TSettingsDefaults TSettingsDefaults::Designed()
{
    TSettingsDefaults d;
    d.actPlayListColumns = {
        {81, QStringLiteral("<Z>INTERPRET</Z><P align=\"center\">Interpret</P>")},
        {47, QStringLiteral("<Z>TITLE</Z><P align=\"center\">Titel</P>")},
        {59, QStringLiteral("<Z>LENGTH</Z>Länge")},
        {58, QStringLiteral("<Z>GENRE</Z>Genre")},
        {50, QStringLiteral("<Z>NOTE</Z>Note")},
        {71, QStringLiteral("<Z>PLAYED</Z><P align=\"center\">Gespielt</P>")},
        {120, QStringLiteral("<Z>LASTPLAYED</Z><P align=\"center\">Zuletzt gespielt</P>")},
        {55, QStringLiteral("<Z>TRACK</Z><P align=\"center\">Track</P>")},
        {60, QStringLiteral("<Z>ALBUM</Z>Album")},
        {48, QStringLiteral("<Z>YEAR</Z>Jahr")},
        {54, QStringLiteral("<Z>FILE</Z>Datei")},
        {94, QStringLiteral("<Z>COMMENT</Z>Kommentar")},
    };
    d.historyWidths = {70, 160, 160, 90, 70};  // Zeit, Interpret, Titel, Genre, Note
    return d;
}

void CreateDataFolders(const PATH_IMAGE& paths)
{
    QDir dir;
    for (const QString& folder : {paths.Daten, paths.Log, paths.Layouts}) {
        if (!folder.isEmpty()) dir.mkpath(folder);
    }
}

void ReadSettings(SettingsStore& store, const TEnvironment& env, const TSettingsDefaults& defaults,
                  TAppSettings& settings)
{
    ReadPathsAndFiles(store, env, settings.Ini);
    CreateDataFolders(settings.Ini.Path);
    if (store.ReadBool(kSystem, QStringLiteral("DeleteMenuIni"), false)) {
        QFile::remove(settings.Ini.File.Menu);
        store.WriteBool(kSystem, QStringLiteral("DeleteMenuIni"), false);
    }
    ReadSystem(store, settings);
    ReadMain(store, settings.Controls);
    ReadColumns(store, defaults, settings.Controls);
    ReadSwitches(store, settings.Ini.System);
    ReadDsp(store, settings.Controls);
    settings.Controls.DataViewState = ReadGridState(store, kDataView, kDataViewVersion);
    settings.Controls.WishlistViewState = ReadGridState(store, kWishlistView, kWishlistViewVersion);
    settings.Ini.System.Associated = ReadAssociations(env);
}

void WriteSettingsAtClose(SettingsStore& store, const TAppSettings& settings)
{
    SettingsStore::Batch batch(store);
    const SYSTEM_IMAGE& s = settings.Ini.System;
    const TControlSettings& c = settings.Controls;

    WriteGridState(store, kDataView, c.DataViewState, kDataViewVersion);
    WriteGridState(store, kWishlistView, c.WishlistViewState, kWishlistViewVersion);
    store.WriteString(kSystem, QStringLiteral("last_db_selection"), s.last_db_selection);
    store.WriteString(kSystem, QStringLiteral("last_pl_selection"), s.last_pl_selection);
    store.WriteInteger(kSystem, QStringLiteral("Volume"), s.Volume);
    store.WriteString(kSystem, QStringLiteral("LastExportPath"),
                      settings.Ini.Export.LastExportPath);
    store.WriteString(kSystem, QStringLiteral("Skin"), c.Skin);
    store.WriteInteger(kMain, QStringLiteral("EP_ActiveTab"), c.EP_ActiveTab);
    store.WriteInteger(kMain, QStringLiteral("EP_SplitterPosition"), c.EP_SplitterPosition);
    store.WriteString(kSystem, QStringLiteral("last_scan"),
                      StripTrailingSeparators(settings.Ini.Path.last_scan));
    store.WriteInteger(kFilterColumns, QStringLiteral("Value"), c.FilterColumns);
    store.WriteString(kMain, QStringLiteral("FilterText"), c.FilterText);
    store.WriteBool(kMain, QStringLiteral("GroupByColumn"), c.GroupByColumn);
    store.WriteBool(kMain, QStringLiteral("ViewFooter"), c.ViewFooter);
    store.WriteBool(kMain, QStringLiteral("ViewChilds"), c.ViewChilds);
    store.WriteBool(kMain, QStringLiteral("UsePlaylistSubfolder"), c.UsePlaylistSubfolder);
    store.WriteInteger(kMain, QStringLiteral("FadeTime"), c.FadeTime);
    store.WriteInteger(kSystem, QStringLiteral("next_index"), c.next_index);
    store.WriteString(kFile, QStringLiteral("ExportDetails"), settings.Ini.File.ExportDetails);
    for (size_t i = 0; i < c.ActPlayList.size(); ++i) {
        store.WriteInteger(kActPlayList, ColKey(int(i) + 1, "Width"), c.ActPlayList[i].width);
        store.WriteString(kActPlayList, ColKey(int(i) + 1, "Header"), c.ActPlayList[i].header);
    }
    for (size_t i = 0; i < s.PlaylistColumns.size(); ++i)
        store.WriteBool(kPlaylist, Key(kPlaylistColumnKeys[i]), s.PlaylistColumns[i]);
    for (size_t i = 0; i < s.Confirm.size(); ++i)
        store.WriteBool(kConfirm, Key(kConfirmKeys[i]), s.Confirm[i]);
    store.WriteString(kSystem, QStringLiteral("LastPlaylist"), s.LastPlaylist);
    store.WriteBool(kSystem, QStringLiteral("View_WindowTitles"), c.View_WindowTitles);
    for (size_t i = 0; i < s.FileTypes.size(); ++i)
        store.WriteBool(kFileTypes, Key(kFileTypeKeys[i]), s.FileTypes[i]);
    WriteDsp(store, c);
    for (size_t i = 0; i < c.HistoryWidths.size(); ++i)
        store.WriteInteger(kHistory, ColKey(int(i), "Width"), c.HistoryWidths[i]);
    for (size_t i = 0; i < kFontViewKeys.size(); ++i)
        store.WriteInteger(kFontSize, Key(kFontViewKeys[i]), s.FontSize[i]);
    for (size_t i = 0; i < kFontViewKeys.size(); ++i)
        store.WriteBool(kFontBold, Key(kFontViewKeys[i]), s.FontBold[i]);
    for (size_t i = 0; i < kFontViewKeys.size(); ++i)
        store.WriteBool(kFontItalicWritten, Key(kFontViewKeys[i]), s.FontItalic[i]);
    store.WriteInteger(kMain, QStringLiteral("RibbonStyle"), c.RibbonStyle);
}

void WriteOptionSettings(SettingsStore& store, const INI_IMAGE& ini)
{
    SettingsStore::Batch batch(store);
    const SYSTEM_IMAGE& s = ini.System;
    store.WriteString(kPath, QStringLiteral("Install"), ini.Path.Install);
    store.WriteString(kFile, QStringLiteral("MusicDB"), ini.File.MusicDB);
    store.WriteString(kFile, QStringLiteral("Playlist"), ini.File.Playlist);
    store.WriteString(kSystem, QStringLiteral("SoundDevice"), QString::number(s.SoundDevice));
    store.WriteString(kSystem, QStringLiteral("PreDevice"), QString::number(s.PreDevice));
    store.WriteBool(kSystem, QStringLiteral("SaveTags"), s.SaveTags);
    store.WriteBool(kSystem, QStringLiteral("SaveStatistics"), s.SaveStatistics);
    store.WriteInteger(kSystem, QStringLiteral("StatisticsTime"), s.StatisticsTime);
    store.WriteBool(kSystem, QStringLiteral("RemovePlayedTitlesFromPlaylist"),
                    s.RemovePlayedTitlesFromPlaylist);
    store.WriteBool(kSystem, QStringLiteral("UseRamCache"), s.UseRamCache);
    store.WriteBool(kSystem, QStringLiteral("SaveNewImportAsPlaylist"), s.SaveNewImportAsPlaylist);
    store.WriteBool(kSystem, QStringLiteral("ViewImportedPlaylist"), s.ViewImportedPlaylist);
    store.WriteBool(kSystem, QStringLiteral("EnhFilter"), s.EnhFilter);
    store.WriteBool(kSystem, QStringLiteral("FadePlayPrevNext"), s.FadePlayPrevNext);
    store.WriteInteger(kSystem, QStringLiteral("MuteValue"), s.MuteValue);
    store.WriteInteger(kSystem, QStringLiteral("FilterTimeout"), s.FilterTimeout);
    store.WriteInteger(kSystem, QStringLiteral("PichRange"), s.PichRange);
    store.WriteBool(kSystem, QStringLiteral("check_pl_entries"), s.check_pl_entries);
    for (size_t i = 0; i < s.Confirm.size(); ++i)
        store.WriteBool(kConfirm, Key(kConfirmKeys[i]), s.Confirm[i]);
}

void WriteDeckTitle(SettingsStore& store, int deck, const QString& fileName)
{
    store.WriteString(kSystem, deck == 0 ? QStringLiteral("title_1") : QStringLiteral("title_2"),
                      fileName);
}

QString MimeTypeOfExtension(const QString& extension)
{
    static const QHash<QString, QString> mime = {
        {QStringLiteral("mp1"), QStringLiteral("audio/mpeg")},
        {QStringLiteral("mp2"), QStringLiteral("audio/mpeg")},
        {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
        {QStringLiteral("wav"), QStringLiteral("audio/x-wav")},
        {QStringLiteral("wma"), QStringLiteral("audio/x-ms-wma")},
        {QStringLiteral("ogg"), QStringLiteral("audio/ogg")},
        {QStringLiteral("aif"), QStringLiteral("audio/x-aiff")},
        {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},
    };
    return mime.value(extension.toLower());
}

std::array<bool, 8> ReadAssociations(const TEnvironment& env)
{
    std::array<bool, 8> result = {};
    const IniDocument doc = [&] {
        IniDocument d;
        d.Load(env.ConfigHome() + QStringLiteral("/mimeapps.list"));
        return d;
    }();
    for (size_t i = 0; i < result.size(); ++i) {
        const QString apps =
            doc.ReadString(QStringLiteral("Default Applications"),
                           MimeTypeOfExtension(Key(kFileTypeKeys[i])), QStringLiteral("--"));
        const QString first = apps.section(QLatin1Char(';'), 0, 0).trimmed();
        result[i] = first.compare(QStringLiteral("duomix.desktop"), Qt::CaseInsensitive) == 0;
    }
    return result;
}
