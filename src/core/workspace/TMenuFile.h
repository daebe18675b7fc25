#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the operator made of the ribbon: the tab that was open, whether the tab groups show,
// where the quick access toolbar sits and which commands it holds (by their names).
struct TMenuState {
    QString activeTab;
    bool showTabGroups = true;
    int qatPosition = 0;  // 0 above the ribbon, 1 below it
    QStringList quickAccess;

    bool operator==(const TMenuState&) const = default;
};

// The ribbon's customisation file ("Menu.ini"). It is read only when its "~~HEADER~~"
// "MenuVersion" is the one this program writes, so a file of another build is ignored whole
// instead of half applied.
class TMenuFile {
public:
    static constexpr const char* kMenuVersion = "4";

    // Nothing for a missing or unreadable file and for one of another version.
    static std::optional<TMenuState> Load(const QString& path);
    // Replaces the file; false (and logged) when it could not be written.
    static bool Save(const QString& path, const TMenuState& state);
};
