#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The settings record: what the program keeps of its settings while it runs. The defaults of
// every stored field come from the key table (TSettingKeys.h), the one place that names a key,
// its default and how it is read and written; a default-constructed record holds them.

// Tag of the constructors that leave a record's stored fields zero, for the key table to fill.
struct TBareRecord {};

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
enum class FileTypeSwitch { mp1, mp2, mp3, wav, wma, ogg, aif, m4a, flac };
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
// The current playlist's column switches at first start (also the chooser's starting state):
// the length is shown beside artist and title, so the operator sees how long a title runs.
inline constexpr std::array<bool, 12> kPlaylistColumnDefaults = {
    true, true, true, false, true, true, false, false, false, false, false, false};
// The audio file types the program imports, plays, exports and can be associated with: the one
// list every other follows.
inline constexpr std::array<const char*, 9> kFileTypeKeys = {"mp1", "mp2", "mp3", "wav", "wma",
                                                             "ogg", "aif", "m4a", "flac"};
inline constexpr size_t kFileTypeCount = kFileTypeKeys.size();
using TFileTypeTicks = std::array<bool, kFileTypeCount>;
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
    SYSTEM_IMAGE();  // the key table's defaults
    explicit SYSTEM_IMAGE(TBareRecord) {}

    // The cards by their position in the device list (for other readers of the file) and by
    // name, which is what the start chooses by: a card plugged in before them shifts the numbers.
    int32_t SoundDevice = 0;
    int32_t PreDevice = 0;
    QString SoundDeviceName;
    QString PreDeviceName;
    int32_t StatisticsTime = 0;
    int32_t MuteValue = 0;
    int32_t Volume = 0;
    int32_t PichRange = 0;
    int32_t FilterTimeout = 0;

    bool SaveTags = false;
    bool check_pl_entries = false;
    bool SaveStatistics = false;
    bool RemovePlayedTitlesFromPlaylist = false;
    bool UseRamCache = false;
    bool AutoSavePlaylistTab = true;  // not stored; true after reading
    bool SaveNewImportAsPlaylist = false;
    bool ViewImportedPlaylist = false;
    bool EnhFilter = false;
    bool FadePlayPrevNext = false;
    bool PlayLog = false;          // every heard play of the decks into the month's play log
    bool Loudness = false;         // decks play every measured title at LoudnessTarget
    int32_t LoudnessTarget = -18;  // LUFS
    bool SkipSilence = false;      // decks start at the first sound and fade before the last

    QString last_db_selection;
    QString last_pl_selection;
    QString title_1;
    QString title_2;
    QString LastPlaylist;

    std::array<bool, 12> PlaylistColumns = {};
    TFileTypeTicks FileTypes = {};
    TFileTypeTicks Associated = {};  // not stored; read from the desktop's defaults
    std::array<bool, 7> Confirm = {};

    std::array<int32_t, 5> FontSize = {};
    std::array<bool, 5> FontBold = {};
    std::array<bool, 5> FontItalic = {};

    bool& Confirmation(ConfirmSwitch which) { return Confirm[size_t(which)]; }
    bool Confirmation(ConfirmSwitch which) const { return Confirm[size_t(which)]; }
    bool Column(PlaylistColumnSwitch which) const { return PlaylistColumns[size_t(which)]; }
    bool FileType(FileTypeSwitch which) const { return FileTypes[size_t(which)]; }

    bool operator==(const SYSTEM_IMAGE&) const = default;
};

struct EXPORT_INFO {
    EXPORT_INFO();  // the key table's defaults
    explicit EXPORT_INFO(TBareRecord) {}

    QString LastExportPath;

    bool operator==(const EXPORT_INFO&) const = default;
};

// The folders and files have no constant defaults: they follow the environment when read.
struct INI_IMAGE {
    INI_IMAGE() = default;
    explicit INI_IMAGE(TBareRecord bare) : System(bare), Export(bare) {}

    PATH_IMAGE Path;
    FILE_IMAGE File;
    SYSTEM_IMAGE System;
    EXPORT_INFO Export;

    bool operator==(const INI_IMAGE&) const = default;
};
