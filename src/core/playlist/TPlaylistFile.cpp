/*
 * Edits the playlist INI file at path_. Each write method loads a fresh IniDocument, changes one
 * section and saves, answering whether the save succeeded. A section is named after its playlist
 * and holds a "Favorite" flag of "1" or "0" plus one key per title from TitleKey(0) on.
 * RenameSection and Purge read the raw lines through TTextFile instead, to edit headers and values
 * line by line.
 */
#include "TPlaylistFile.h"

#include "DMPlayList.h"

#include "core/app/IniDocument.h"
#include "core/musicdb/TTextFile.h"

namespace {

const QString kFavorite = QStringLiteral("Favorite");

QString FlagText(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

// Removes every key of the section but keeps the section (and its place) when asked.
void ClearSection(IniDocument& doc, const QString& section)
{
    for (const QString& key : doc.Keys(section)) doc.DeleteKey(section, key);
}

}  // namespace

bool TPlaylistFile::Rewrite(const DMPlayList& playlist) const
{
    IniDocument doc;
    doc.Load(path_);
    // Clearing the keys first keeps the section's place in the file and drops title keys beyond
    // the new count.
    ClearSection(doc, playlist.Name());
    if (playlist.Entries.empty()) {
        // An empty playlist leaves no section at all, not even its Favorite flag.
        doc.EraseSection(playlist.Name());
    } else {
        doc.WriteString(playlist.Name(), kFavorite, FlagText(playlist.Favorite));
        for (int i = 0; i < playlist.TitleCount(); ++i) {
            doc.WriteString(playlist.Name(), TitleKey(i), playlist.Entries[size_t(i)].path);
        }
    }
    return doc.Save(path_);
}

bool TPlaylistFile::WriteFavorite(const DMPlayList& playlist) const
{
    IniDocument doc;
    doc.Load(path_);
    // Only the flag is rewritten; the title keys stay as they are in the file.
    doc.WriteString(playlist.Name(), kFavorite, FlagText(playlist.Favorite));
    return doc.Save(path_);
}

bool TPlaylistFile::WriteTitle(const QString& section, int number, const QString& path) const
{
    IniDocument doc;
    doc.Load(path_);
    doc.WriteString(section, TitleKey(number), path);
    return doc.Save(path_);
}

bool TPlaylistFile::AppendSection(const DMPlayList& playlist) const
{
    IniDocument doc;
    doc.Load(path_);
    // Repeats until no section of the name is left, so duplicates vanish before the section is
    // written anew.
    while (doc.EraseSection(playlist.Name())) {
    }
    doc.WriteString(playlist.Name(), kFavorite, FlagText(playlist.Favorite));
    for (int i = 0; i < playlist.TitleCount(); ++i) {
        doc.WriteString(playlist.Name(), TitleKey(i), playlist.Entries[size_t(i)].path);
    }
    return doc.Save(path_);
}

bool TPlaylistFile::EraseSection(const QString& section) const
{
    IniDocument doc;
    doc.Load(path_);
    doc.EraseSection(section);
    return doc.Save(path_);
}

bool TPlaylistFile::RenameSection(const QString& oldName, const QString& newName) const
{
    std::optional<TTextFile> file = TTextFile::Read(path_);
    if (!file) return false;
    QStringList lines = file->Lines();
    // Only a line equal to "[oldName]", ignoring letter case, matches; the first match is renamed
    // and written, and the other lines stay as read.
    const QString oldHeader = QLatin1Char('[') + oldName + QLatin1Char(']');
    for (QString& line : lines) {
        if (line.compare(oldHeader, Qt::CaseInsensitive) == 0) {
            line = QLatin1Char('[') + newName + QLatin1Char(']');
            file->SetLines(lines);
            return file->Write(path_);
        }
    }
    // False when the file cannot be read or the header is not found; nothing is written then.
    return false;
}

bool TPlaylistFile::Purge(const QSet<QString>& foldedPaths, const std::function<void(const QString&)>& removed,
                          const std::function<QStringList()>& emptyAfter) const
{
    std::optional<TTextFile> file = TTextFile::Read(path_);
    // An unreadable file is treated as empty, so only the emptyAfter sections are handled.
    if (!file) file.emplace();
    QStringList lines = file->Lines();
    // Walks from the last line up, so removeAt does not shift lines still to be visited.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QStringView line = QStringView(lines[i]).trimmed();
        // Section headers, ';' comments and lines without '=' are never removed.
        if (line.startsWith(QLatin1Char('[')) || line.startsWith(QLatin1Char(';'))) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString value = line.mid(eq + 1).trimmed().toString();
        // The value is case-folded before the lookup, so the caller must pass foldedPaths already
        // folded. For example, "Title3 = X:\Music\A.mp3" is tested as "x:\music\a.mp3".
        if (!foldedPaths.contains(value.toCaseFolded())) continue;
        removed(value);
        lines.removeAt(i);
    }
    file->SetLines(lines);
    IniDocument doc = IniDocument::FromText(file->Text(), file->Encoding());
    // emptyAfter runs only after every removed callback, so it can name the sections those
    // removals left empty. They are erased from the reparsed text, which keeps the file's
    // encoding.
    for (const QString& name : emptyAfter()) doc.EraseSection(name);
    return doc.Save(path_);
}
