/*
 * Reads, writes and checks the INI-style layout files that hold a window arrangement, using
 * IniDocument. Every read path goes through Check, which parses the file and accepts it only when
 * the header's ProduktVersion equals kFormat. Read reuses the document Check parsed, so the file
 * is read once. Save builds a fresh document from the values and writes it whole, while Read lays
 * only the keys that parse over the values passed in. List walks a folder in case-insensitive name
 * order and, through CheckAndPurge, deletes the files of another version as it goes.
 */
#include "TLayoutFile.h"

#include "core/base/IniDocument.h"
#include "core/base/Logging.h"
#include "core/base/PlainName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kWinPos = QStringLiteral("WinPos");
const QString kMenu = QStringLiteral("Menu");
const QString kHeader = QStringLiteral("~~HEADER~~");
const QString kActPlayList = QStringLiteral("ActPlayList");

// Builds the per-column keys, e.g. column 3 and "Width" give "Col3_Width"; Save and Read must use
// the same numbering from 1.
QString ColumnKey(int column, const char* what)
{
    return QStringLiteral("Col%1_%2").arg(column).arg(QLatin1String(what));
}

// Booleans are stored as the text "1" or "0".
QString Bool(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

enum class Validity { Missing, Unreadable, Valid, OtherVersion };

// The header key falls back to "0", so a file without it counts as OtherVersion rather than Valid.
// The parsed document is handed out through read only on Valid, so a caller's document stays empty
// otherwise.
Validity Check(const QString& path, IniDocument* read = nullptr)
{
    IniDocument doc;
    switch (doc.Read(path)) {
        case FileReadStatus::Missing:
            return Validity::Missing;
        case FileReadStatus::Failed:
            return Validity::Unreadable;
        case FileReadStatus::Ok:
            break;
    }
    const bool valid = doc.ReadString(kHeader, QStringLiteral("ProduktVersion"),
                                      QStringLiteral("0")) == TLayoutFile::kFormat;
    if (valid && read) *read = std::move(doc);
    return valid ? Validity::Valid : Validity::OtherVersion;
}

void Purge(const QString& path)
{
    // Only the outcome of the removal is logged; the caller is not told whether the file went.
    if (QFile::remove(path))
        qCInfo(lcApp) << "Layout anderer Version gelöscht:" << path;
    else
        qCWarning(lcApp) << "Layout anderer Version nicht gelöscht:" << path;
}

// Both a missing key and text that does not parse yield fallback, so a damaged value never
// overwrites the present one; ReadBool below keeps the same rule.
int ReadInteger(const IniDocument& doc, const QString& section, const QString& key, int fallback)
{
    const std::optional<QString> text = doc.Value(section, key);
    if (!text) return fallback;
    return ParseStoredInteger(*text).value_or(fallback);
}

bool ReadBool(const IniDocument& doc, const QString& section, const QString& key, bool fallback)
{
    const std::optional<QString> text = doc.Value(section, key);
    if (!text) return fallback;
    return ParseStoredBool(*text).value_or(fallback);
}

}  // namespace

// Returns an empty string for a rejected name, so the caller gets no usable path; otherwise e.g.
// folder "/x" and name "Abend" give "/x/Abend.dml".
QString TLayoutFile::PathOf(const QString& folder, const QString& name)
{
    // A name with "/" or ".." would save (and, closing its tab, delete) a file elsewhere.
    if (!IsPlainName(name)) {
        qCWarning(lcApp).noquote() << "Layoutname abgelehnt:" << name;
        return {};
    }
    return QStringLiteral("%1/%2.%3").arg(folder, name, kExtension);
}

bool TLayoutFile::Save(const QString& path, const TLayoutValues& v)
{
    IniDocument doc;
    // Each write stands before "&& ok" so that it still runs after an earlier failure; ok ends
    // false if any single write failed, and the document is then not saved at all.
    bool ok = doc.WriteString(kDockSection, kDockKey, v.dockState);
    const auto integer = [&](const QString& section, const char* key, int value) {
        ok = doc.WriteString(section, QLatin1String(key), QString::number(value)) && ok;
    };
    integer(kWinPos, "State", v.window.state);
    integer(kWinPos, "Left", v.window.left);
    integer(kWinPos, "Top", v.window.top);
    integer(kWinPos, "Width", v.window.width);
    integer(kWinPos, "Height", v.window.height);
    integer(kMenu, "QatPosition", v.QatPosition);
    ok = doc.WriteString(kMenu, QStringLiteral("ShowTabGroups"), Bool(v.ShowTabGroups)) && ok;
    ok = doc.WriteString(kHeader, QStringLiteral("Version"), v.version) && ok;
    ok = doc.WriteString(kHeader, QStringLiteral("ProduktVersion"), kFormat) && ok;
    // One key per entry of columns, named by kPlaylistColumnKeys at the same index, so that array
    // needs at least as many entries as columns.
    for (size_t i = 0; i < v.columns.size(); ++i)
        ok = doc.WriteString(kActPlayList, QLatin1String(kPlaylistColumnKeys[i]),
                             Bool(v.columns[i])) &&
             ok;
    for (size_t i = 0; i < v.columnLayout.size(); ++i) {
        const int column = int(i) + 1;
        ok = doc.WriteString(kActPlayList, ColumnKey(column, "Width"),
                             QString::number(v.columnLayout[i].width)) &&
             ok;
        ok = doc.WriteString(kActPlayList, ColumnKey(column, "Header"), v.columnLayout[i].header) &&
             ok;
    }
    if (!ok) {
        qCWarning(lcApp) << "Layout nicht gespeichert, ein Wert passt nicht in eine Zeile:" << path;
        return false;
    }
    if (!doc.Save(path)) {
        qCWarning(lcApp) << "Layout nicht gespeichert:" << path;
        return false;
    }
    return true;
}

bool TLayoutFile::Read(const QString& path, TLayoutValues& v)
{
    IniDocument doc;
    if (Check(path, &doc) != Validity::Valid) return false;
    // Unlike the other fields, a missing dock key clears dockState to empty instead of keeping the
    // present value.
    v.dockState = doc.ReadString(kDockSection, kDockKey, QString());
    TWindowPos& w = v.window;
    w.state = ReadInteger(doc, kWinPos, QStringLiteral("State"), w.state);
    w.left = ReadInteger(doc, kWinPos, QStringLiteral("Left"), w.left);
    w.top = ReadInteger(doc, kWinPos, QStringLiteral("Top"), w.top);
    w.width = ReadInteger(doc, kWinPos, QStringLiteral("Width"), w.width);
    w.height = ReadInteger(doc, kWinPos, QStringLiteral("Height"), w.height);
    v.QatPosition = ReadInteger(doc, kMenu, QStringLiteral("QatPosition"), v.QatPosition);
    v.ShowTabGroups = ReadBool(doc, kMenu, QStringLiteral("ShowTabGroups"), v.ShowTabGroups);
    v.version = doc.ReadString(kHeader, QStringLiteral("Version"), v.version);
    // A key that is absent or does not parse leaves that visibility flag as it was.
    for (size_t i = 0; i < v.columns.size(); ++i)
        v.columns[i] =
            ReadBool(doc, kActPlayList, QLatin1String(kPlaylistColumnKeys[i]), v.columns[i]);
    for (size_t i = 0; i < v.columnLayout.size(); ++i) {
        const int column = int(i) + 1;
        TColumnSetting& c = v.columnLayout[i];
        c.width = ReadInteger(doc, kActPlayList, ColumnKey(column, "Width"), c.width);
        c.header = doc.ReadString(kActPlayList, ColumnKey(column, "Header"), c.header);
    }
    return true;
}

bool TLayoutFile::IsValid(const QString& path)
{
    return Check(path) == Validity::Valid;
}

bool TLayoutFile::CheckAndPurge(const QString& path)
{
    // Missing falls through to false without a log entry; only OtherVersion leads to a deletion.
    switch (Check(path)) {
        case Validity::Valid:
            return true;
        case Validity::OtherVersion:
            Purge(path);
            return false;
        case Validity::Unreadable:
            // Not known to be of another version: kept.
            qCWarning(lcApp) << "Layout nicht lesbar:" << path;
            return false;
        case Validity::Missing:
            break;
    }
    return false;
}

TLayoutFile::TListing TLayoutFile::List(const QString& folder, const QString& lastFile)
{
    TListing listing;
    const QDir dir(folder);
    // An empty folder string is rejected first, since a QDir on an empty path means the current
    // directory.
    if (folder.isEmpty() || !dir.exists()) return listing;
    // hasLast is checked with IsValid, which never deletes, so the last file survives even when it
    // is of another version; it is judged on its own and need not lie in folder.
    listing.hasLast = IsValid(lastFile);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.%1").arg(kExtension)},
                                                  QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        // completeBaseName strips only the last suffix, so "a.b.dml" lists as "a.b"; invalid and
        // unreadable files are left out of names.
        if (CheckAndPurge(file.filePath())) listing.names.append(file.completeBaseName());
    }
    return listing;
}
