/*
 * Every writer of the playlist file except RenameSection and Purge goes through Edit, which reads
 * the whole file into an IniDocument, runs one change on it and saves the result. RenameSection
 * rewrites the raw lines, so matching headers change in place. Purge deletes title lines from the
 * raw text, then parses what is left to erase sections. Section names are compared with letter
 * case ignored. The section "~~LAST~~" is written with Favorite=1 by every writer that writes its
 * Favorite key.
 */
#include "TPlaylistFile.h"

#include "DMPlayList.h"

#include "core/base/IniDocument.h"
#include "core/base/TTextFile.h"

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

// Favorite and Title_0.. into the section.
bool IsLast(const QString& name)
{
    return name.compare(u"~~LAST~~", Qt::CaseInsensitive) == 0;
}

// Favorite first, then one Title_<i> per title, numbered from 0. Three titles give Title_0,
// Title_1 and Title_2. Entries must hold at least TitleCount() items, since they are indexed
// directly.
void WriteKeys(IniDocument& doc, const DMPlayList& playlist)
{
    // "~~LAST~~" is the tab "Standard", a favourite in every run.
    doc.WriteString(playlist.Name(), kFavorite,
                    FlagText(playlist.Favorite || IsLast(playlist.Name())));
    for (int i = 0; i < playlist.TitleCount(); ++i) {
        doc.WriteString(playlist.Name(), TPlaylistFile::TitleKey(i),
                        playlist.Entries[size_t(i)].path);
    }
}

}  // namespace

// Only a failed read stops the edit. A missing file goes on as an empty document and is created by
// Save, whose result is returned.
bool TPlaylistFile::Edit(const std::function<void(IniDocument&)>& change) const
{
    IniDocument doc;
    // A file that cannot be read is not an empty one: it is not written (FileGuard).
    if (doc.Read(path_) == FileReadStatus::Failed) return false;
    change(doc);
    return doc.Save(path_);
}

// Clearing the keys before writing drops stale numbers. A section with Title_0..Title_4, rewritten
// with two titles, keeps no Title_2..Title_4.
bool TPlaylistFile::Rewrite(const DMPlayList& playlist) const
{
    return Edit([&](IniDocument& doc) {
        // Later sections of the name (differing in letter case) were loaded into this playlist.
        doc.EraseLaterSections(playlist.Name());
        ClearSection(doc, playlist.Name());
        // An empty playlist loses its whole section, Favorite included, rather than keeping a
        // section with only its flag.
        if (playlist.Entries.empty()) {
            doc.EraseSection(playlist.Name());
        } else {
            WriteKeys(doc, playlist);
        }
    });
}

bool TPlaylistFile::WriteFavorite(const DMPlayList& playlist) const
{
    return Edit([&](IniDocument& doc) {
        doc.WriteString(playlist.Name(), kFavorite,
                        FlagText(playlist.Favorite || IsLast(playlist.Name())));
    });
}

bool TPlaylistFile::WriteTitle(const QString& section, int number, const QString& path) const
{
    // A section name or path that IniDocument::OneLine rejects is refused before the file is read.
    if (!IniDocument::OneLine(section) || !IniDocument::OneLine(path)) return false;
    return Edit([&](IniDocument& doc) {
        if (IsLast(section)) doc.WriteString(section, kFavorite, FlagText(true));
        doc.WriteString(section, TitleKey(number), path);
    });
}

bool TPlaylistFile::AppendSection(const DMPlayList& playlist) const
{
    return Edit([&](IniDocument& doc) {
        // EraseSection is called until it returns false, so every section of the name is gone
        // before WriteKeys creates it anew.
        while (doc.EraseSection(playlist.Name())) {
        }
        WriteKeys(doc, playlist);
    });
}

bool TPlaylistFile::EraseSection(const QString& section) const
{
    return Edit([&](IniDocument& doc) {
        while (doc.EraseSection(section)) {
        }
    });
}

// The header is matched against the whole untrimmed line, so a header with spaces around it is not
// renamed. Keys and position stay as they are.
bool TPlaylistFile::RenameSection(const QString& oldName, const QString& newName) const
{
    if (!IniDocument::OneLine(newName)) return false;
    std::optional<TTextFile> file = TTextFile::Read(path_);
    if (!file) return false;
    QStringList lines = file->Lines();
    const QString oldHeader = QLatin1Char('[') + oldName + QLatin1Char(']');
    // Every header of the name: sections differing in letter case are one playlist.
    bool found = false;
    for (QString& line : lines) {
        if (line.compare(oldHeader, Qt::CaseInsensitive) == 0) {
            line = QLatin1Char('[') + newName + QLatin1Char(']');
            found = true;
        }
    }
    if (!found) return false;
    file->SetLines(lines);
    return file->Write(path_);
}

bool TPlaylistFile::Purge(const QSet<QString>& foldedPaths,
                          const std::function<void(const QString&)>& removed,
                          const std::function<QStringList()>& emptyAfter) const
{
    FileReadStatus status = FileReadStatus::Missing;
    std::optional<TTextFile> file = TTextFile::Read(path_, &status);
    if (status == FileReadStatus::Failed) return false;
    if (!file) file.emplace();
    QStringList lines = file->Lines();
    // The walk runs backwards so removeAt never shifts a line that is still to be visited.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QStringView line = QStringView(lines[i]).trimmed();
        if (line.startsWith(QLatin1Char('[')) || line.startsWith(QLatin1Char(';'))) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString value = line.mid(eq + 1).trimmed().toString();
        // Every key=value line is checked, whatever its key. The value is case-folded before
        // lookup, so foldedPaths must hold case-folded paths.
        if (!foldedPaths.contains(value.toCaseFolded())) continue;
        removed(value);
        lines.removeAt(i);
    }
    file->SetLines(lines);
    // emptyAfter is called only after all removals, so the caller can name the playlists that
    // ended empty. The text is parsed again in its original encoding so Save keeps that encoding.
    IniDocument doc = IniDocument::FromText(file->Text(), file->Encoding());
    for (const QString& name : emptyAfter()) doc.EraseSection(name);
    return doc.Save(path_);
}
