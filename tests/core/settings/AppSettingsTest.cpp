/*
 * Checks the settings layer against a temporary folder. Fixture points the environment's data,
 * config, home and executable folders into that folder. Its Read builds a TAppSettings through
 * ReadSettings with the designed defaults, and its Put writes raw strings into the same file.
 * Tests write with WriteOptionSettings, WriteDeckTitle, WriteSettingsAtClose or the single-key
 * WriteSetting, then read back and compare whole records, single keys or the file text. The key
 * table from SettingKeys is also checked, for unique keys and for defaults that rebuild a
 * default-constructed record.
 */
#include "core/settings/AppSettings.h"
#include "core/settings/TSettingKeys.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

namespace {

// Each Fixture owns its own temporary directory, which QTemporaryDir removes when the fixture goes
// out of scope, so loop cases start from an empty folder.
struct Fixture {
    QTemporaryDir dir;
    TEnvironment env;
    Fixture()
    {
        env.xdgDataHome = dir.filePath("data");
        env.xdgConfigHome = dir.filePath("config");
        env.home = dir.filePath("home");
        env.executableDir = dir.filePath("bin");
    }
    // Opens a fresh store on the settings file for every read, so values written through earlier
    // stores are what it sees.
    TAppSettings Read()
    {
        SettingsStore store(env.SettingsFile());
        TAppSettings s;
        ReadSettings(store, env, TSettingsDefaults::Designed(), s);
        return s;
    }
    void Put(const QString& section, const QString& key, const QString& value)
    {
        SettingsStore store(env.SettingsFile());
        store.WriteString(section, key, value);
    }
};

// Every value differs from its default.
TAppSettings Changed(const TAppSettings& base)
{
    TAppSettings s = base;
    SYSTEM_IMAGE& y = s.Ini.System;
    s.Ini.Path.Install = "/opt/duomix";
    s.Ini.Path.Languages = "/opt/duomix/Languages";  // follows the install folder
    s.Ini.File.Language = "/opt/duomix/Languages/German.ini";
    s.Ini.Path.last_scan = "/musik/neu";
    s.Ini.File.MusicDB = "/musik/db.dmd";
    s.Ini.File.Playlist = "/musik/pl.dmp";
    s.Ini.File.ExportDetails = "/musik/x.eti";
    s.Ini.Export.LastExportPath = "/media/stick";
    y.SoundDevice = 2;
    y.PreDevice = 3;
    y.SoundDeviceName = "USB Audio: - (hw:2,0)";
    y.PreDeviceName = "Onboard";
    y.StatisticsTime = 70;
    y.MuteValue = 25;
    y.Volume = 55;
    y.PichRange = 4;
    y.FilterTimeout = 300;
    y.SaveTags = false;
    y.check_pl_entries = false;
    y.SaveStatistics = false;
    y.RemovePlayedTitlesFromPlaylist = true;
    y.UseRamCache = true;
    y.SaveNewImportAsPlaylist = true;
    y.ViewImportedPlaylist = true;
    y.EnhFilter = true;
    y.FadePlayPrevNext = false;
    y.last_db_selection = "Musik | Rock";
    y.last_pl_selection = "Party | 2026";
    y.title_1 = "/musik/a.mp3";
    y.title_2 = "/musik/b.ogg";
    y.LastPlaylist = "Party\\Samstag";
    // Flipping every tick guarantees a difference whatever each default is.
    for (auto& b : y.PlaylistColumns) b = !b;
    for (auto& b : y.FileTypes) b = !b;
    for (auto& b : y.Confirm) b = !b;
    y.FontSize = {8, 9, 11, 12, 14};
    y.FontBold = {true, true, true, false, true};
    y.FontItalic = {true, false, true, false, true};

    TControlSettings& c = s.Controls;
    c.Pos = {0, 10, 20, 1000, 700};
    c.RibbonStyle = 3;
    c.EP_ActiveTab = 0;
    c.EP_SplitterPosition = 4;
    c.FilterText = "abba queen";
    c.GroupByColumn = true;
    c.ViewFooter = true;
    c.ViewChilds = false;
    c.UsePlaylistSubfolder = true;
    c.FadeTime = 45;
    c.Skin = "Lilian";
    c.next_index = 17;
    c.View_WindowTitles = true;
    c.FilterColumns = 0x15;
    for (auto& col : c.ActPlayList) col.width += 7;
    // Widths grow and columns 0 and 3 swap places, so both column order and widths must survive
    // the round trip.
    std::swap(c.ActPlayList[0], c.ActPlayList[3]);
    for (auto& w : c.HistoryWidths) w += 3;
    c.Dsp = {12, 48000, -3, 2, {1, 2, 3, 4, 5, -5, -4, -3, -2, -1}};
    TDspPresetValues preset;
    preset.Name = "Disco";
    preset.Tempo = 1.5;
    preset.Samplerate = 48000;
    preset.Pitch = -0.25;
    preset.Preamp = 3;
    preset.Eq = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10.5};
    // The second preset is default-constructed, so default presets must round-trip as well.
    c.DspPresets = {preset, TDspPresetValues{}};
    c.DataViewState = "AAAA";
    c.WishlistViewState = "BBBB";
    return s;
}

TEST(AppSettings, FreshStoreGivesEveryDefaultAndCreatesTheFolders)
{
    Fixture f;
    const TAppSettings s = f.Read();
    TAppSettings defaults;
    EXPECT_EQ(s.Ini.System, defaults.Ini.System);
    EXPECT_EQ(s.Ini.Export, defaults.Ini.Export);

    // With no stored path, the data folder is the XDG data home plus a versioned application
    // subfolder. Install, language and language-file paths come from the executable folder
    // instead.
    const QString data = f.dir.filePath("data") + "/Duomix/3.0";
    EXPECT_EQ(s.Ini.Path.Daten, data);
    EXPECT_EQ(s.Ini.Path.Install, f.env.executableDir);
    EXPECT_EQ(s.Ini.Path.Languages, f.env.executableDir + "/Languages");
    EXPECT_EQ(s.Ini.Path.Layouts, data + "/Layouts");
    EXPECT_EQ(s.Ini.Path.Log, data + "/Log");
    EXPECT_EQ(s.Ini.File.MusicDB, data + "/DM_DB.dmd");
    EXPECT_EQ(s.Ini.File.Playlist, data + "/DM_PL.dmp");
    EXPECT_EQ(s.Ini.File.Layout, data + "/Layout.dml");
    EXPECT_EQ(s.Ini.File.Menu, data + "/Menu.ini");
    EXPECT_EQ(s.Ini.File.Language, f.env.executableDir + "/Languages/German.ini");
    EXPECT_TRUE(s.Ini.File.ExportDetails.isEmpty());
    // Reading must also create the data, log and layouts folders on disk.
    for (const QString& folder : {data, data + "/Log", data + "/Layouts"})
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();

    TControlSettings c = s.Controls;
    EXPECT_EQ(c.Pos, TWindowPos{});
    // A default window position serialises as five values joined by " | ".
    EXPECT_EQ(c.Pos.ToText(), QString("2 | 0 | 0 | 1200 | 1024"));
    EXPECT_EQ(c.Skin, QString("Darkroom"));
    EXPECT_EQ(c.FadeTime, 30);
    EXPECT_EQ(c.FilterColumns, -1);
    EXPECT_TRUE(c.DspPresets.empty());
    EXPECT_EQ(c.Dsp.Samplerate, 44100);
    EXPECT_EQ(c.ActPlayList, TSettingsDefaults::Designed().actPlayListColumns);
    EXPECT_TRUE(c.DataViewState.isEmpty());
}

TEST(AppSettings, SecondStartReadsEverythingTheFirstWrote)
{
    Fixture f;
    // Read runs first so the paths derived from the temporary folder are in place before every
    // value is changed.
    const TAppSettings written = Changed(f.Read());
    {
        SettingsStore store(f.env.SettingsFile());
        WriteOptionSettings(store, written.Ini);
        WriteDeckTitle(store, 0, written.Ini.System.title_1);
        WriteDeckTitle(store, 1, written.Ini.System.title_2);
        WriteSettingsAtClose(store, written);
        store.WriteString("Main", "Pos", written.Controls.Pos.ToText());
    }
    TAppSettings read = f.Read();
    // Copying Associated across leaves it out of the comparison; the associations test reads it
    // from mimeapps.list rather than from these written values.
    read.Ini.System.Associated = written.Ini.System.Associated;
    EXPECT_EQ(read.Ini.System, written.Ini.System);
    EXPECT_EQ(read.Ini.Path, written.Ini.Path);
    EXPECT_EQ(read.Ini.File, written.Ini.File);
    EXPECT_EQ(read.Ini.Export, written.Ini.Export);
    EXPECT_EQ(read.Controls, written.Controls);

    // Fewer presets at the next close leave no stale preset sections behind.
    TAppSettings fewer = read;
    // With one preset instead of two, the next close must erase the Item_1 section the previous
    // close wrote.
    fewer.Controls.DspPresets.resize(1);
    {
        SettingsStore store(f.env.SettingsFile());
        WriteSettingsAtClose(store, fewer);
        EXPECT_FALSE(store.SectionExists("System\\DSP\\Item_1"));
        EXPECT_TRUE(store.SectionExists("System\\DSP\\Item_0"));
    }
    EXPECT_EQ(f.Read().Controls.DspPresets, fewer.Controls.DspPresets);
}

// Issue 31, mend 12: "System\DSP" "count" never builds more presets than the file has sections
// for, and the close erases no more sections than there are.
TEST(AppSettings, APresetCountBeyondTheSectionsIsCut)
{
    const struct {
        const char* count;
        size_t presets;
    } cases[] = {{"2000000000", 2}, {"2", 2}, {"1", 1}, {"-3", 0}, {"0", 0}};
    for (const auto& c : cases) {
        Fixture f;
        f.Put("System\\DSP", "count", c.count);
        f.Put("System\\DSP\\Item_0", "Name", "Eins");
        f.Put("System\\DSP\\Item_1", "Name", "Zwei");
        // The unrelated section shows that the close erases only preset sections.
        f.Put("Andere", "x", "1");
        const TAppSettings s = f.Read();
        ASSERT_EQ(s.Controls.DspPresets.size(), c.presets) << c.count;
        SettingsStore store(f.env.SettingsFile());
        WriteSettingsAtClose(store, s);
        EXPECT_EQ(store.ReadInteger("System\\DSP", "count", -1), int(c.presets)) << c.count;
        EXPECT_TRUE(store.SectionExists("Andere"));
    }
}

TEST(AppSettings, StoredTextsReadAsTheirTypes)
{
    Fixture f;
    f.Put("System", "SoundDevice", "2");
    // Spaces around a number are trimmed, so " 3 " reads as 3.
    f.Put("System", "PreDevice", " 3 ");
    f.Put("System", "Volume", "laut");  // unreadable: default
    f.Put("System", "SaveTags", "0");
    // A "True" text counts as true, alongside the "0"/"1" the writer produces.
    f.Put("System", "EnhFilter", "True");
    f.Put("System\\DSP", "count", "1");
    // A comma decimal separator is accepted: "1,50" reads as 1.5.
    f.Put("System\\DSP\\Item_0", "Tempo", "1,50");
    f.Put("System\\DSP\\Item_0", "Pitch", "-2.25");
    f.Put("System\\DSP\\Item_0", "Preamp", "viel");  // unreadable: keeps the field
    // Trailing slashes are stripped from the data path, and the file paths derived from it, such
    // as MusicDB, follow the cleaned folder.
    f.Put("System\\Path", "Daten", f.dir.filePath("eigene") + "///");
    f.Put("System", "last_scan", "/musik/import/");
    const TAppSettings s = f.Read();
    EXPECT_EQ(s.Ini.System.SoundDevice, 2);
    EXPECT_EQ(s.Ini.System.PreDevice, 3);
    EXPECT_EQ(s.Ini.System.Volume, 80);
    EXPECT_FALSE(s.Ini.System.SaveTags);
    EXPECT_TRUE(s.Ini.System.EnhFilter);
    ASSERT_EQ(s.Controls.DspPresets.size(), 1u);
    EXPECT_DOUBLE_EQ(s.Controls.DspPresets[0].Tempo, 1.5);
    EXPECT_DOUBLE_EQ(s.Controls.DspPresets[0].Pitch, -2.25);
    EXPECT_DOUBLE_EQ(s.Controls.DspPresets[0].Preamp, 0);
    // A preset section without a Name gets the preset default "--".
    EXPECT_EQ(s.Controls.DspPresets[0].Name, QString("--"));
    EXPECT_EQ(s.Ini.Path.Daten, f.dir.filePath("eigene"));
    EXPECT_EQ(s.Ini.File.MusicDB, f.dir.filePath("eigene") + "/DM_DB.dmd");
    EXPECT_EQ(s.Ini.Path.last_scan, QString("/musik/import"));
}

TEST(AppSettings, StartUpSwitchesAndGridVersions)
{
    Fixture f;
    const QString menu = f.dir.filePath("data") + "/Duomix/3.0/Menu.ini";
    QDir().mkpath(QFileInfo(menu).absolutePath());
    // Creates an empty Menu.ini. With DeleteMenuIni set to 1, Read must delete it and store the
    // switch as false.
    QFile(menu).open(QIODevice::WriteOnly);
    f.Put("System", "DeleteMenuIni", "1");
    // The stored DataView version 2 differs from the version 3 the writer uses, so its state is
    // dropped. WishlistView's version 1 matches, so its state is kept.
    f.Put("DataView", "Version", "2");
    f.Put("DataView", "State", "OLD");
    f.Put("WishlistView", "Version", "1");
    f.Put("WishlistView", "State", "KEEP");
    TAppSettings s = f.Read();
    EXPECT_FALSE(QFile::exists(menu));
    EXPECT_FALSE(SettingsStore(f.env.SettingsFile()).ReadBool("System", "DeleteMenuIni", true));
    EXPECT_TRUE(s.Controls.DataViewState.isEmpty());
    EXPECT_EQ(s.Controls.WishlistViewState, QString("KEEP"));

    // The italic fonts are written under another spelling of the same section.
    s.Ini.System.FontItalic[2] = true;
    {
        SettingsStore store(f.env.SettingsFile());
        WriteSettingsAtClose(store, s);
        // After the close exactly one section name contains "italic" in any case, so writing under
        // the other spelling adds no second section beside the one read.
        EXPECT_EQ(store.Document().Sections().filter("italic", Qt::CaseInsensitive).size(), 1);
    }
    EXPECT_TRUE(f.Read().Ini.System.FontItalic[2]);
}

TEST(AppSettings, DataFolderFollowsTheEnvironment)
{
    struct Case {
        const char* name;
        QString xdg, home, expected;
    };
    // A trailing slash on XDG is trimmed. A relative XDG path and one of 2048 characters are
    // ignored in favour of home. With neither usable, DataHome is empty.
    const Case cases[] = {
        {"xdg", "/x/share/", "/h", "/x/share/Duomix/3.0"},
        {"relativeXdgIgnored", "share", "/h", "/h/.local/share/Duomix/3.0"},
        {"tooLongXdgIgnored", "/" + QString(2047, 'a'), "/h", "/h/.local/share/Duomix/3.0"},
        {"noXdg", "", "/h", "/h/.local/share/Duomix/3.0"},
        {"nothingUsable", "", "", ""},
    };
    for (const Case& c : cases) {
        TEnvironment env;
        env.xdgDataHome = c.xdg;
        env.home = c.home;
        const QString home = env.DataHome();
        // The subfolder is appended only to a non-empty data home, so the last case expects an
        // empty string.
        EXPECT_EQ(home.isEmpty() ? QString() : home + "/Duomix/3.0", c.expected) << c.name;
    }
}

TEST(AppSettings, AssociationsComeFromTheUsersDefaultApplications)
{
    Fixture f;
    QDir().mkpath(f.env.xdgConfigHome);
    QFile list(f.env.xdgConfigHome + "/mimeapps.list");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The application's entry is the first default for audio/mpeg but comes second after another
    // player for audio/ogg. Only mp3, index 2 of the nine types, may be ticked.
    list.write(
        "[Default "
        "Applications]\naudio/mpeg=duomix.desktop;vlc.desktop;\naudio/"
        "ogg=vlc.desktop;duomix.desktop\n");
    list.close();
    const auto associated = ReadAssociations(f.env);
    EXPECT_EQ(associated,
              (TFileTypeTicks{false, false, true, false, false, false, false, false, false}))
        << "mp3 only: the other MPEG layers have types of their own";
}

TEST(AppSettings, OneRowPerKeyAndTheRecordsDefaultsAreTheTables)
{
    std::set<QString> seen;
    for (const TSettingKey& key : SettingKeys()) {
        ASSERT_TRUE(key.read) << key.section.toStdString() << " " << key.key.toStdString();
        // Entries without a key name are skipped in the duplicate check. Sections and keys are
        // compared lower-cased, so names differing only in case count as twice.
        if (key.key.isEmpty()) continue;
        EXPECT_TRUE(seen.insert(key.section.toLower() + '\n' + key.key.toLower()).second)
            << "twice: " << key.section.toStdString() << " " << key.key.toStdString();
    }
    // A record made without the table holds zeros; the table's defaults make it a default record.
    TAppSettings fromTable{TBareRecord{}};
    for (const TSettingKey& key : SettingKeys()) {
        // Applying every key's setDefault to a zeroed record must yield a default-constructed
        // record, so the table and the struct defaults cannot drift apart.
        if (key.setDefault) key.setDefault(fromTable);
    }
    EXPECT_EQ(fromTable.Ini, TAppSettings().Ini);
    EXPECT_EQ(fromTable.Controls, TAppSettings().Controls);
    EXPECT_EQ(SYSTEM_IMAGE().Volume, 80);
    EXPECT_EQ(TDspControlPositions().Samplerate, 44100);
    EXPECT_EQ(TDspPresetValues().Name, QString("--"));
    EXPECT_EQ(TDspPresetValues().Samplerate, 44100);
    EXPECT_EQ(TWindowPos().ToText(), QString("2 | 0 | 0 | 1200 | 1024"));
}

// The file a first run writes, byte for byte as before the key table: sections and keys appear
// in the order of the options dialog's write, a deck's title, the window position and the close.
TEST(AppSettings, ANewFileKeepsItsLayout)
{
    Fixture f;
    f.env.executableDir = "/opt/duomix";
    TAppSettings s = f.Read();
    // Removing the file Read may have touched makes the text hold only what the three writes below
    // produce.
    QFile::remove(f.env.SettingsFile());
    s.Ini.File.MusicDB = "/d/DM_DB.dmd";
    s.Ini.File.Playlist = "/d/DM_PL.dmp";
    // A single default preset gives count=1 and one Item_0 section, whose values are written with
    // two decimals unlike the plain DSP section.
    s.Controls.DspPresets = {TDspPresetValues{}};
    s.Controls.DataViewState = "AAAA";
    s.Controls.WishlistViewState = "BBBB";
    SettingsStore store(f.env.SettingsFile());
    WriteOptionSettings(store, s.Ini);
    WriteDeckTitle(store, 0, "/m/a.mp3");
    WriteSettingsAtClose(store, s);
    const QString expected = QString::fromUtf8(R"INI([System\Path]
Install=/opt/duomix
[System\File]
MusicDB=/d/DM_DB.dmd
Playlist=/d/DM_PL.dmp
ExportDetails=
[System]
SoundDevice=-1
PreDevice=-1
SoundDeviceName=
PreDeviceName=
SaveTags=1
SaveStatistics=1
StatisticsTime=50
RemovePlayedTitlesFromPlaylist=0
UseRamCache=0
SaveNewImportAsPlaylist=0
ViewImportedPlaylist=0
EnhFilter=0
FadePlayPrevNext=1
MuteValue=10
FilterTimeout=1000
PichRange=1
check_pl_entries=1
PlayLog=0
Loudness=0
LoudnessTarget=-18
SkipSilence=0
title_1=/m/a.mp3
last_db_selection=--
last_pl_selection=--
Volume=80
LastExportPath=
Skin=Darkroom
last_scan=
next_index=0
LastPlaylist=~~LAST~~
View_WindowTitles=0
[System\Confirm]
Close=1
OverwritePlaylist=1
DeletePlaylist=1
DeletePlaylistGroup=1
PlaySameTitle=1
AddToWishlist=1
TitleExistsWishlist=1
[Main]
Pos=2 | 0 | 0 | 1200 | 1024
EP_ActiveTab=1
EP_SplitterPosition=2
FilterText=
GroupByColumn=0
ViewFooter=0
ViewChilds=1
UsePlaylistSubfolder=0
FadeTime=30
RibbonStyle=0
[DataView]
State=AAAA
Version=3
[WishlistView]
State=BBBB
Version=1
[FilterColumns]
Value=-1
[ActPlayList]
Col1_Width=180
Col1_Header=<Z>INTERPRET</Z><P align="center">Interpret</P>
Col2_Width=270
Col2_Header=<Z>TITLE</Z><P align="center">Titel</P>
Col3_Width=50
Col3_Header=<Z>LENGTH</Z>Länge
Col4_Width=58
Col4_Header=<Z>GENRE</Z>Genre
Col5_Width=50
Col5_Header=<Z>NOTE</Z>Note
Col6_Width=64
Col6_Header=<Z>PLAYED</Z><P align="center">Gespielt</P>
Col7_Width=120
Col7_Header=<Z>LASTPLAYED</Z><P align="center">Zuletzt gespielt</P>
Col8_Width=55
Col8_Header=<Z>TRACK</Z><P align="center">Track</P>
Col9_Width=60
Col9_Header=<Z>ALBUM</Z>Album
Col10_Width=48
Col10_Header=<Z>YEAR</Z>Jahr
Col11_Width=54
Col11_Header=<Z>FILE</Z>Datei
Col12_Width=94
Col12_Header=<Z>COMMENT</Z>Kommentar
[System\Playlist]
Interpret=1
Title=1
Length=1
Note=0
PlayCount=1
LastPlay=1
Album=0
Filename=0
Track=0
Genre=0
Year=0
Comment=0
[System\FileTypes]
mp1=1
mp2=1
mp3=1
wav=1
wma=1
ogg=1
aif=1
m4a=1
flac=1
[System\DSP]
Tempo=0
Samplerate=44100
Pitch=0
Preamp=0
Eq60=0
Eq170=0
Eq310=0
Eq600=0
Eq1K=0
Eq3K=0
Eq6K=0
Eq12K=0
Eq14K=0
Eq16K=0
count=1
[System\DSP\Item_0]
Name=--
Tempo=0.00
Samplerate=44100
Pitch=0.00
Preamp=0.00
Eq60=0.00
Eq170=0.00
Eq310=0.00
Eq600=0.00
Eq1K=0.00
Eq3K=0.00
Eq6K=0.00
Eq12K=0.00
Eq14K=0.00
Eq16K=0.00
[System\HistoryList]
Col0_Width=70
Col1_Width=160
Col2_Width=160
Col3_Width=90
Col4_Width=70
[System\Fontsize]
DirTree=10
PlaylistTree=10
MusicDB=10
ActPlaylist=10
WishlistView=10
[System\FontBold]
DirTree=0
PlaylistTree=0
MusicDB=0
ActPlaylist=1
WishlistView=0
[System\Fontitalic]
DirTree=0
PlaylistTree=0
MusicDB=0
ActPlaylist=0
WishlistView=0
)INI");
    // Carriage returns are stripped so the comparison ignores line-ending style.
    EXPECT_EQ(store.Document().ToText().remove('\r'), expected);
}

TEST(AppSettings, SingleKeysAreReadAndWrittenByTheirField)
{
    Fixture f;
    TAppSettings s;
    s.Ini.System.EnhFilter = true;
    {
        SettingsStore store(f.env.SettingsFile());
        // WriteSetting finds the key by the field's address and writes just that key; a true bool
        // is stored as "1".
        WriteSetting(store, s, &s.Ini.System.EnhFilter);
        EXPECT_EQ(store.ReadString("System", "EnhFilter", "--"), QString("1"));
        store.WriteString("Main", "Pos", "0 | 5 | 6 | 700 | 500");
    }
    SettingsStore store(f.env.SettingsFile());
    TAppSettings read;
    // ReadSetting reads only the key for Pos, so the EnhFilter written above stays at its default
    // false in this record.
    ReadSetting(store, read, &read.Controls.Pos);
    EXPECT_EQ(read.Controls.Pos, TWindowPos(0, 5, 6, 700, 500));
    EXPECT_FALSE(read.Ini.System.EnhFilter) << "only the one key was read";
}

}  // namespace
