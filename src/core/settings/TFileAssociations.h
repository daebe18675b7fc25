#pragma once

#include "TIniImage.h"
#include "core/base/Environment.h"

#include <QString>

#include <array>

// The audio types Duomix opens from a file manager, the XDG way: a desktop entry in the user's
// applications folder and the user's defaults in mimeapps.list. Only what the operator changed
// is written; unticking takes Duomix out of a type's list and leaves the programs behind it.
class TFileAssociations {
public:
    struct TType {
        const char* extension;  // as the box shows it, without the dot
        const char* mimeType;
    };
    static constexpr int kCount = int(kFileTypeCount);
    using TTicks = std::array<bool, kCount>;
    // In the order of the settings' file types (kFileTypeKeys).
    static const std::array<TType, kCount>& Types();
    static constexpr const char* kDesktopId = "duomix.desktop";

    TFileAssociations(const TEnvironment& env, QString executable);

    QString DesktopFilePath() const;
    QString MimeAppsPath() const;

    // Whether Duomix is the user's default for each type.
    TTicks Read() const;
    // Writes the types whose tick differs between before and after; false (and a log line)
    // when a file could not be written.
    bool Apply(const TTicks& before, const TTicks& after) const;

    // The desktop entry's text for the program at executable.
    static QString DesktopEntry(const QString& executable);

private:
    bool WriteDesktopEntry() const;

    TEnvironment env_;
    QString executable_;
};
