#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The settings record: what the program keeps of its settings while it runs.

enum class PlaylistColumnSwitch {
    Interpret,
    Title,
    Length,
    Note,
    PlayCount,
    LastPlay,
    Album,
    Filename,
    Track,
    Genre,
    Year,
    Comment
};
enum class FileTypeSwitch { mp1, mp2, mp3, wav, wma, ogg, aif, m4a };
enum class ConfirmSwitch {
    Close,
    OverwritePlaylist,
    DeletePlaylist,
    DeletePlaylistGroup,
    PlaySameTitle,
    AddToWishlist,
    TitleExistsWishlist
};
enum class FontView { DirTree, PlaylistTree, MusicDB, ActPlaylist, WishlistView };

inline constexpr std::array<const char*, 12> kPlaylistColumnKeys = {
    "Interpret", "Title",    "Length", "Note",  "PlayCount", "LastPlay",
    "Album",     "Filename", "Track",  "Genre", "Year",      "Comment"};
inline constexpr std::array<bool, 12> kPlaylistColumnDefaults = {
    true, true, false, false, true, true, false, false, false, false, false, false};
inline constexpr std::array<const char*, 8> kFileTypeKeys = {"mp1", "mp2", "mp3", "wav",
                                                             "wma", "ogg", "aif", "m4a"};
inline constexpr std::array<const char*, 7> kConfirmKeys = {
    "Close",         "OverwritePlaylist", "DeletePlaylist",     "DeletePlaylistGroup",
    "PlaySameTitle", "AddToWishlist",     "TitleExistsWishlist"};
inline constexpr std::array<const char*, 5> kFontViewKeys = {"DirTree", "PlaylistTree", "MusicDB",
                                                             "ActPlaylist", "WishlistView"};

struct PATH_IMAGE {
    QString Install;
    QString last_scan;
    QString Layouts;
    QString Daten;
    QString Log;
    QString Languages;

    bool operator==(const PATH_IMAGE&) const = default;
};

struct FILE_IMAGE {
    QString MusicDB;
    QString Playlist;
    QString Layout;
    QString ExportDetails;
    QString Menu;
    QString Language;

    bool operator==(const FILE_IMAGE&) const = default;
};

struct SYSTEM_IMAGE {
    int32_t SoundDevice = -1;
    int32_t PreDevice = -1;
    int32_t StatisticsTime = 50;
    int32_t MuteValue = 10;
    int32_t Volume = 80;
    int32_t PichRange = 1;
    int32_t FilterTimeout = 1000;

    bool SaveTags = true;
    bool check_pl_entries = true;
    bool SaveStatistics = true;
    bool RemovePlayedTitlesFromPlaylist = false;
    bool UseRamCache = false;
    bool AutoSavePlaylistTab = true;  // not stored; true after reading
    bool SaveNewImportAsPlaylist = false;
    bool ViewImportedPlaylist = false;
    bool EnhFilter = false;
    bool FadePlayPrevNext = true;

    QString last_db_selection = QStringLiteral("--");
    QString last_pl_selection = QStringLiteral("--");
    QString title_1;
    QString title_2;
    QString LastPlaylist = QStringLiteral("~~LAST~~");

    std::array<bool, 12> PlaylistColumns = kPlaylistColumnDefaults;
    std::array<bool, 8> FileTypes = {true, true, true, true, true, true, true, true};
    std::array<bool, 8> Associated = {};
    std::array<bool, 7> Confirm = {true, true, true, true, true, true, true};

    std::array<int32_t, 5> FontSize = {10, 10, 10, 10, 10};
    std::array<bool, 5> FontBold = {false, false, false, true, false};
    std::array<bool, 5> FontItalic = {};

    bool& Confirmation(ConfirmSwitch which) { return Confirm[size_t(which)]; }
    bool Confirmation(ConfirmSwitch which) const { return Confirm[size_t(which)]; }
    bool Column(PlaylistColumnSwitch which) const { return PlaylistColumns[size_t(which)]; }
    bool FileType(FileTypeSwitch which) const { return FileTypes[size_t(which)]; }

    bool operator==(const SYSTEM_IMAGE&) const = default;
};

struct EXPORT_INFO {
    QString LastExportPath;

    bool operator==(const EXPORT_INFO&) const = default;
};

struct INI_IMAGE {
    PATH_IMAGE Path;
    FILE_IMAGE File;
    SYSTEM_IMAGE System;
    EXPORT_INFO Export;

    bool operator==(const INI_IMAGE&) const = default;
};
