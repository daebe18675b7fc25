#pragma once

#include "core/settings/AppSettings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// What a layout file (".dml") holds: the dock arrangement as the window toolkit writes it, the
// window's state and bounds, two ribbon options, the program's version and the current
// playlist's columns. Saving writes every field; loading starts from the present values and
// takes what the file has, so a missing key keeps what is shown now.
struct TLayoutValues {
    QString dockState;  // the toolkit's own arrangement, Base64 text; empty: keep the present one
    TWindowPos window;  // "WinPos": state (0 normal, 1 minimised, 2 maximised) and bounds
    int QatPosition = 0;
    bool ShowTabGroups = true;
    QString version;                    // the program's file version
    std::array<bool, 12> columns = {};  // visibility, in the order of kPlaylistColumnKeys
    // Columns from the first non-fixed one (1) on: width and header text.
    std::vector<TColumnSetting> columnLayout;

    bool operator==(const TLayoutValues&) const = default;
};

// The rules of layout files. A file is valid only when its "~~HEADER~~" "ProduktVersion" reads
// "7"; files of another version are deleted where the rules say so.
class TLayoutFile {
public:
    static inline const QString kExtension = QStringLiteral("dml");
    static inline const QString kFormat = QStringLiteral("7");
    // The toolkit's section and key (the toolkit's bytes are Base64 in one line).
    static inline const QString kDockSection = QStringLiteral("MainWindow");
    static inline const QString kDockKey = QStringLiteral("State");

    // "folder/name.dml"
    static QString PathOf(const QString& folder, const QString& name);

    // Replaces the file: the dock section first, then the program's sections in their order.
    // Written beside the target and renamed over it; false when that failed.
    static bool Save(const QString& path, const TLayoutValues& values);
    // Reads a valid file over values; false (values untouched) when the file is missing,
    // unreadable or of another version.
    static bool Read(const QString& path, TLayoutValues& values);
    // The version check alone; a missing key reads "0".
    static bool IsValid(const QString& path);
    // True when the file exists and is valid; an existing file of another version is deleted.
    static bool CheckAndPurge(const QString& path);

    struct TListing {
        bool hasLast = false;  // the last layout file is valid: the tab "Letzter" comes first
        QStringList names;     // the layouts in the folder, by name
    };
    // The layouts of the folder; files of another version are deleted on the way.
    static TListing List(const QString& folder, const QString& lastFile);
};
