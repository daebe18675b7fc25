#pragma once

#include <QString>
#include <QStringList>

// The playlist file written beside the files of an exported playlist, so that a player in the
// car or on another system plays them in the list's order.
class TPlaylistExport {
public:
    // "<name>.m3u8"; separators and a leading dot of the name become "_", so a list name
    // never places the file outside the target folder.
    static QString FileName(const QString& playlistName);
    // The copied files (those still in the list after the export), by name relative to the
    // folder, in order. False (and a log line) when the file cannot be written.
    static bool Write(const QString& targetFolder, const QString& playlistName,
                      const QStringList& copiedSources);
};
