#include "core/settings/AppSettings.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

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
    for (const QString& folder : {data, data + "/Log", data + "/Layouts"})
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();

    TControlSettings c = s.Controls;
    EXPECT_EQ(c.Pos, TWindowPos{});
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
    read.Ini.System.Associated = written.Ini.System.Associated;
    EXPECT_EQ(read.Ini.System, written.Ini.System);
    EXPECT_EQ(read.Ini.Path, written.Ini.Path);
    EXPECT_EQ(read.Ini.File, written.Ini.File);
    EXPECT_EQ(read.Ini.Export, written.Ini.Export);
    EXPECT_EQ(read.Controls, written.Controls);

    // Fewer presets at the next close leave no stale preset sections behind.
    TAppSettings fewer = read;
    fewer.Controls.DspPresets.resize(1);
    {
        SettingsStore store(f.env.SettingsFile());
        WriteSettingsAtClose(store, fewer);
        EXPECT_FALSE(store.SectionExists("System\\DSP\\Item_1"));
        EXPECT_TRUE(store.SectionExists("System\\DSP\\Item_0"));
    }
    EXPECT_EQ(f.Read().Controls.DspPresets, fewer.Controls.DspPresets);
}

TEST(AppSettings, StoredTextsReadAsTheirTypes)
{
    Fixture f;
    f.Put("System", "SoundDevice", "2");
    f.Put("System", "PreDevice", " 3 ");
    f.Put("System", "Volume", "laut");  // unreadable: default
    f.Put("System", "SaveTags", "0");
    f.Put("System", "EnhFilter", "True");
    f.Put("System\\DSP", "count", "1");
    f.Put("System\\DSP\\Item_0", "Tempo", "1,50");
    f.Put("System\\DSP\\Item_0", "Pitch", "-2.25");
    f.Put("System\\DSP\\Item_0", "Preamp", "viel");  // unreadable: keeps the field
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
    QFile(menu).open(QIODevice::WriteOnly);
    f.Put("System", "DeleteMenuIni", "1");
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
        EXPECT_EQ(home.isEmpty() ? QString() : home + "/Duomix/3.0", c.expected) << c.name;
    }
}

TEST(AppSettings, AssociationsComeFromTheUsersDefaultApplications)
{
    Fixture f;
    QDir().mkpath(f.env.xdgConfigHome);
    QFile list(f.env.xdgConfigHome + "/mimeapps.list");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(
        "[Default "
        "Applications]\naudio/mpeg=duomix.desktop;vlc.desktop;\naudio/"
        "ogg=vlc.desktop;duomix.desktop\n");
    list.close();
    const auto associated = ReadAssociations(f.env);
    EXPECT_EQ(associated,
              (std::array<bool, 8>{true, true, true, false, false, false, false, false}));
}

}  // namespace
