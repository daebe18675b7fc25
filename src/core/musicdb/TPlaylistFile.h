#pragma once

#include <QSet>
#include <QString>

#include <functional>

class DMPlayList;
class IniDocument;

// The writers of the playlist file. Each reads the whole file and writes it back atomically,
// keeping the encoding it was read in; a missing file reads as empty and is created.
// Sections: "[name]", "Favorite=0|1", "Title_<n>=<path>".
class TPlaylistFile {
public:
    explicit TPlaylistFile(QString path) : path_(std::move(path)) {}

    // Replaces the section's keys by Favorite and Title_0.. (erases it when the playlist is
    // empty); an existing section keeps its place, later ones of the name (letter case
    // ignored, loaded into the same playlist) go.
    bool Rewrite(const DMPlayList& playlist) const;
    bool WriteFavorite(const DMPlayList& playlist) const;
    // One key "Title_<number>" into the section, created when needed; nothing else changes.
    bool WriteTitle(const QString& section, int number, const QString& path) const;
    // Erases any section of the name and appends the playlist as a new last section.
    bool AppendSection(const DMPlayList& playlist) const;
    // Erases every section of the name (letter case ignored).
    bool EraseSection(const QString& section) const;
    // Replaces every header line "[oldName]" (letter case ignored); false when none is found.
    bool RenameSection(const QString& oldName, const QString& newName) const;
    // Deletes every title line whose path is in foldedPaths, last line first, calling removed
    // with each such path; then erases the sections of emptyAfter()'s names.
    bool Purge(const QSet<QString>& foldedPaths, const std::function<void(const QString&)>& removed,
               const std::function<QStringList()>& emptyAfter) const;

    static QString TitleKey(int number) { return QStringLiteral("Title_%1").arg(number); }

private:
    // Reads the file, applies the change and writes it back.
    bool Edit(const std::function<void(IniDocument&)>& change) const;

    QString path_;
};
