// The database file: full save, load, and the writers that touch single sections.
#include "DMMusicDB.h"

#include "core/base/Logging.h"

#include "core/base/DateTimeValue.h"
#include "core/base/TIniSectionReader.h"
#include "core/base/TTextFile.h"
#include "core/titles/TitleValues.h"

#include "core/base/IniDocument.h"
#include "core/base/ProgressRunner.h"
#include "core/base/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Name of the header section. Load reads the flags from the first section whose name matches this
// ignoring letter case, but skips as a non-title only a section spelled exactly like this.
const QString kHeader = QStringLiteral("~~HEADER~~");
const QString kTagKey = QStringLiteral("TAG");
const QString kDataKey = QStringLiteral("DATA");
const QString kDspKey = QStringLiteral("DSP");
const QString kLoudnessKey = QStringLiteral("R128");
const QString kCueKey = QStringLiteral("CUE");
// A key that is absent reads as this value. A stored "--" under TAG, DATA or DSP is treated the
// same as an absent key, so nothing is read for it.
const QString kMissing = QStringLiteral("--");

// The keys of a title's section in one pass over its lines (the first of a repeated key counts,
// letter case ignored), rather than one search of the section per key.
struct TTitleKeys {
    // Each slot holds a view into the reader's text, not a copy, so it is only usable while that
    // text is alive. A slot stays empty when its key never appears.
    std::optional<QStringView> tag, data, dsp, loudness, cue;
    explicit TTitleKeys(const TIniSectionReader& section)
    {
        // Fills the slot only if it is still empty and the key matches ignoring case. It returns
        // true when it took the entry, so the caller stops trying the other keys for that line.
        const auto take = [](std::optional<QStringView>& slot, const TIniSectionReader::Entry& e,
                             const QString& key) {
            if (slot || e.key.compare(key, Qt::CaseInsensitive) != 0) return false;
            slot = e.value;
            return true;
        };
        for (const TIniSectionReader::Entry& e : section.Entries()) {
            // The key length picks the candidates: TAG, DSP and CUE have three letters, DATA and
            // R128 have four. Keys of any other length are never compared. For example, "dsp=..."
            // fails take(tag) and is then taken as dsp.
            if (e.key.size() == 3) {
                if (!take(tag, e, kTagKey) && !take(dsp, e, kDspKey)) take(cue, e, kCueKey);
            } else if (e.key.size() == 4) {
                if (!take(data, e, kDataKey)) take(loudness, e, kLoudnessKey);
            }
        }
    }
};

// Appends the edits for one title's section. TAG and DATA are always sent; DSP only when it is
// enabled; R128 and CUE together, only when the title is measured. A disabled DSP adds no edit at
// all here, whereas SaveTitleDsp sends a valueless edit for it.
void WriteTitleKeys(std::vector<TSectionWriter::Edit>& edits, const TPlayerTitle& record)
{
    edits.push_back({record.FileName, kTagKey, TagValue(record)});
    edits.push_back({record.FileName, kDataKey, DataValue(record)});
    if (record.Dsp->Enabled) edits.push_back({record.FileName, kDspKey, DspValue(*record.Dsp)});
    if (record.Measured) {
        edits.push_back({record.FileName, kLoudnessKey, LoudnessValue(record)});
        edits.push_back({record.FileName, kCueKey, CueValue(record)});
    }
}

}  // namespace

// Builds the whole database text with CRLF line ends. It writes the header section (DateTime,
// CorrectedNotes as 0/1, ClearDSP) and then one section per title in TitleAt order. The reserve is
// an estimate of 200 characters per title plus 100 for the header.
QString DMMusicDB::FullText() const
{
    QString out;
    out.reserve(qsizetype(titles_.size()) * 200 + 100);
    const QLatin1StringView eol("\r\n");
    out.append(QLatin1Char('[')).append(kHeader).append(QLatin1Char(']')).append(eol);
    out.append(QLatin1StringView("DateTime="))
        .append(FixedText(ToDateTimeValue(Now())))
        .append(eol);
    out.append(QLatin1StringView("CorrectedNotes="))
        .append(QLatin1Char(CorrectedNotes ? '1' : '0'))
        .append(eol);
    // Always written as 1. After any full save, the file no longer triggers the rewrite that Load
    // performs when ClearDSP is 0 or missing.
    out.append(QLatin1StringView("ClearDSP=1")).append(eol);
    for (int i = 0; i < Count(); ++i) {
        const TPlayerTitle* title = TitleAt(i);
        // Null entries, temporary titles and paths that StorablePath rejects get no section, so
        // they drop out of the file at this save.
        if (!title || title->Temporary || !StorablePath(title->FileName)) continue;
        out.append(QLatin1Char('[')).append(title->FileName).append(QLatin1Char(']')).append(eol);
        AppendTitleLines(out, *title);
    }
    return out;
}

// Queued section writes are flushed first, so the full text written next is the latest write to
// the file. The text goes out in the encoding last read or written, and on success the encoding
// the file ended up with is kept.
bool DMMusicDB::Save()
{
    // Without a path nothing is written and the save reports failure.
    if (DatabasePath.isEmpty()) return false;
    writer_.Flush();
    TTextFile file(FullText(), databaseEncoding_);
    const bool written = file.Write(DatabasePath);
    if (written) {
        databaseEncoding_ = file.Encoding();
        writer_.Superseded(DatabasePath);  // the file holds every value of memory now
    }
    return written;
}

// With no report given, the local one absorbs the results. Parsing pushes records into newTitles_,
// and CommitNewTitles moves them into the catalogue after all sections are read.
void DMMusicDB::Load(TLoadReport* report, bool writeBack)
{
    TLoadReport local;
    TLoadReport& r = report ? *report : local;
    writer_.Flush();
    FileReadStatus status = FileReadStatus::Missing;
    std::optional<TTextFile> file = TTextFile::Read(DatabasePath, &status);
    if (!file) {
        // A missing file leaves fileFound and readFailed false. Only a failed read counts as
        // found, and only then is its reason copied from the FileGuard entry for the same file;
        // QFileInfo compares the files, not the path spellings.
        r.readFailed = status == FileReadStatus::Failed;
        r.fileFound = r.readFailed;
        for (const auto& failed : FileGuard::UnreadableFiles()) {
            if (r.readFailed && QFileInfo(failed.path) == QFileInfo(DatabasePath))
                r.failure = failed.reason;
        }
        return;
    }
    r.fileFound = true;
    r.encoding = databaseEncoding_ = file->Encoding();

    // Both flags are reset before parsing, so a file without a header section leaves them false,
    // and the migration and rewrite below become due.
    CorrectedNotes = false;  // a missing header or key reads as 0
    ClearDSP = false;
    TTagValueReader tags;
    bool headerSeen = false;
    int sinceYield = 0;
    TIniSectionReader reader(file->Text());
    while (reader.Next()) {
        ++r.sections;
        const QStringView name = reader.Name();
        // Only the first header section counts. A header spelled in a different case is read for
        // its flags here, and because the exact comparison below does not match it, it then goes
        // on as a title section.
        if (!headerSeen && name.compare(kHeader, Qt::CaseInsensitive) == 0) {
            headerSeen = true;
            CorrectedNotes =
                ParseStoredBool(reader.Value(u"CorrectedNotes").value_or(u"")).value_or(false);
            ClearDSP = ParseStoredBool(reader.Value(u"ClearDSP").value_or(u"")).value_or(false);
        }
        if (name == kHeader) continue;
        QString path = name.toString();
        if (!StorablePath(path)) {
            // A lone CR inside a header line: no save could write this section back.
            r.skipped.append(path.simplified() + QLatin1String(": Zeilenumbruch im Pfad"));
            continue;
        }
        try {
            // Any exception thrown while this section is parsed is caught below. Only this section
            // is lost, and loading goes on with the next one.
            const TTitleKeys keys(reader);
            auto record = std::make_unique<TPlayerTitle>();
            record->FileName = std::move(path);
            const QStringView tag = keys.tag.value_or(kMissing);
            if (tag != kMissing) tags.Read(*record, tag);
            const QStringView data = keys.data.value_or(kMissing);
            // An unreadable DATA value is reported, but the title is still loaded with whatever
            // the other keys gave.
            if (data != kMissing && !ReadDataValue(*record, data))
                r.unreadable.append(record->FileName + QLatin1String(": DATA"));
            const QStringView dsp = keys.dsp.value_or(kMissing);
            if (dsp != kMissing && !ReadDspValue(*record->Dsp, dsp))
                r.unreadable.append(record->FileName + QLatin1String(": DSP"));
            // Measured once, kept; an unreadable pair is measured again.
            if (keys.loudness) {
                // CUE is optional here: when it is absent, an empty value is passed along with
                // R128.
                if (!ReadMeasuredValues(*record, *keys.loudness, keys.cue.value_or(u"")))
                    r.unreadable.append(record->FileName + QLatin1String(": R128/CUE"));
            }
            // Straight into NewTitles: the commit sorts once and refuses repeated paths there.
            newTitles_.push_back(std::move(record));
        } catch (...) {
            // The section name is logged, a beep sounds, and the section is listed as skipped.
            Logging::LogCaught(lcMusicDb(), qPrintable(name.toString()));
            Beep();
            r.skipped.append(name.toString() + QLatin1String(": Fehler beim Lesen"));
        }
        // Pending work is processed once every 251 sections: the counter must pass 250 before it
        // resets.
        if (++sinceYield > 250) {
            sinceYield = 0;
            ProcessPending();
        }
    }
    QStringList refused;
    // Sections whose paths repeat one already committed come back in refused and are reported as
    // skipped.
    CommitNewTitles(&refused);
    for (const QString& path : refused) r.skipped.append(path + QLatin1String(": doppelter Pfad"));
    // The file text is released only here, after every view taken from it is done with.
    file.reset();

    // Both report flags are set whether or not writeBack allows the fixes below.
    r.migrationDue = !CorrectedNotes;
    r.rewriteDue = !ClearDSP;
    if (!writeBack) return;
    // MigrateRatings saves the file itself, so when both fixes are due the file is written twice:
    // once there and once below.
    if (!CorrectedNotes) MigrateRatings();
    if (!ClearDSP) {
        ClearDSP = true;
        Save();
    }
}

// Writes the sections of all changed titles in one waited write, then clears Changed on the titles
// that made it. Temporary titles get the callback and their tag flag, but no section. WriteTags is
// read once at the start, so every title in this pass sees the same value.
bool DMMusicDB::SaveChanged(bool showProgress)
{
    // Needs an existing, writable database file; a missing file is not created here.
    if (!QFileInfo::exists(DatabasePath) || !FileGuard::CanWrite(DatabasePath)) return false;
    if (showProgress && OnSaveBegin) OnSaveBegin();
    std::vector<TSectionWriter::Edit> edits;
    bool writeTags = WriteTags;
    int number = 0;
    std::vector<std::pair<TTitleRef, bool>> saving;  // title, its file takes the tags
    for (const auto& title : titles_) {
        if (!title->HasValidMarker() || !title->Changed) continue;
        if (OnSaveTitle) OnSaveTitle(*title, writeTags, showProgress, ++number);
        if (!title->Temporary) WriteTitleKeys(edits, *title);
        saving.emplace_back(title.get(), writeTags && WriteFileTags);
    }
    // A title counts as written only when its section is in the file (and its tags in its
    // audio file, when they were to go there); otherwise it stays changed and is tried again.
    const bool saved = edits.empty() || writer_.WriteAndWait(DatabasePath, std::move(edits));
    for (auto& [ref, tags] : saving) {
        // The title is looked up again through its reference after the write. A title gone by then
        // yields null and is skipped.
        TPlayerTitle* title = ref.Get();
        if (!saved || !title) continue;
        // Changed is cleared only after a successful section write, and only if no file tags were
        // due or writing them succeeded.
        if (!tags || WriteFileTags(*title)) title->Changed = false;
    }
    if (showProgress && OnSaveEnd) OnSaveEnd();
    return saved;
}

// Writes one title's section through the writer without waiting. Titles with no path, temporary
// titles, unstorable paths and a file that cannot be written are refused. With onlyWhenFileExists
// set, a missing database file is refused too.
bool DMMusicDB::SaveTitle(TPlayerTitle& record, bool onlyWhenFileExists)
{
    if (DatabasePath.isEmpty() || record.Temporary || !StorablePath(record.FileName)) return false;
    if (onlyWhenFileExists && !QFileInfo::exists(DatabasePath)) return false;
    if (!FileGuard::CanWrite(DatabasePath)) return false;
    std::vector<TSectionWriter::Edit> edits;
    WriteTitleKeys(edits, record);
    return writer_.Write(DatabasePath, std::move(edits));
}

bool DMMusicDB::SaveTitleDsp(TPlayerTitle& record)
{
    // A temporary title has no section: one written here would join the catalogue.
    if (record.Temporary || !StorablePath(record.FileName)) return false;
    // Unlike SaveTitle, this always requires the database file to exist already.
    if (!QFileInfo::exists(DatabasePath) || !FileGuard::CanWrite(DatabasePath)) return false;
    std::vector<TSectionWriter::Edit> edits;
    if (record.Dsp->Enabled) {
        edits.push_back({record.FileName, kDspKey, DspValue(*record.Dsp)});
    } else {
        // A disabled DSP is sent as an edit with no value, rather than being left out as
        // WriteTitleKeys does.
        edits.push_back({record.FileName, kDspKey, std::nullopt});
    }
    return writer_.Write(DatabasePath, std::move(edits));
}

bool DMMusicDB::RemoveMarked()
{
    // Names are case-folded because RemoveSectionsFromFile compares folded section names.
    QSet<QString> names;
    std::vector<TPlayerTitle*> marked;
    for (const auto& title : titles_) {
        if (!title->HasValidMarker() || !title->RemovalMark) continue;
        names.insert(title->FileName.toCaseFolded());
        marked.push_back(title.get());
    }
    // With nothing marked, the file is not touched and the call succeeds.
    if (marked.empty()) return true;
    // One rewrite for all of them rather than one per title.
    const bool written = RemoveSectionsFromFile(names, false);
    // The marked titles leave memory even when the file rewrite failed; only the return value
    // reports that failure.
    for (TPlayerTitle* title : marked) RemoveTitle(title, false);
    return written;
}

// Filters the file line by line. A section header line decides whether it and the lines up to the
// next header are kept. For example, with lines "[a]", "x=1", "[B]", "y=2" and foldedNames {"b"},
// only "[a]" and "x=1" remain. foldedNames must already be case-folded.
bool DMMusicDB::RemoveSectionsFromFile(const QSet<QString>& foldedNames, bool withProgress)
{
    // Flushed first so that queued section edits are already in the text read here and are not
    // lost in the rewrite.
    writer_.Flush();
    std::optional<TTextFile> file = TTextFile::Read(DatabasePath);
    if (!file) return false;
    const QStringList lines = file->Lines();
    const int last = int(lines.size()) - 1;
    // The maximum is the last line index, which is -1 for an empty file.
    if (withProgress && OnProgressMax) OnProgressMax(last);
    QStringList kept;
    kept.reserve(lines.size());
    bool copying = true;  // lines before the first section stay
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString& line = lines[i];
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.size() >= 2 && trimmed.front() == QLatin1Char('[') &&
            trimmed.back() == QLatin1Char(']')) {
            // The name is trimmed inside the brackets too, so "[ x ]" matches the name "x".
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed().toString();
            copying = !foldedNames.contains(name.toCaseFolded());
        }
        if (copying) kept.append(line);
        if (withProgress && OnProgress) OnProgress(i, last);
        if (withProgress && i % 100 == 99) ProcessPending();
    }
    file->SetLines(kept);
    const bool written = file->Write(DatabasePath);
    if (withProgress && OnProgressEnd) OnProgressEnd();
    return written;
}

bool DMMusicDB::SaveSections(const TTitleList& titles)
{
    if (!QFileInfo::exists(DatabasePath) || !FileGuard::CanWrite(DatabasePath)) return false;
    std::vector<TSectionWriter::Edit> edits;
    for (const TTitleRef& ref : titles) {
        const TPlayerTitle* title = ref.Get();
        if (title && !title->Temporary && StorablePath(title->FileName))
            WriteTitleKeys(edits, *title);
    }
    // Unlike SaveChanged, this neither reads nor clears Changed and writes no file tags. A list
    // that yields no edits counts as saved.
    return edits.empty() || writer_.WriteAndWait(DatabasePath, std::move(edits));
}
