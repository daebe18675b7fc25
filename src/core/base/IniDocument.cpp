/*
 * Keeps an INI file as its own lines so that editing a few values leaves every other line as
 * written. FromText sorts lines into an unparsed preamble and sections whose lines carry their raw
 * text plus key and value offsets; Reindex maps each folded section name to a position, and the
 * calls that remove sections rebuild it. Lookups go through Find and the first matching entry;
 * edits replace or insert single lines and set modified_. Save checks FileGuard::CanWrite, then
 * writes ToBytes atomically.
 */
#include "IniDocument.h"

#include "Logging.h"
#include "TTextFile.h"
#include "TextLines.h"

#include <QFile>
#include <QSaveFile>

IniDocument IniDocument::FromBytes(const QByteArray& bytes)
{
    DecodedText decoded = DecodeText(bytes);
    return FromText(decoded.text, decoded.encoding);
}

IniDocument IniDocument::FromText(const QString& text, TextEncoding encoding)
{
    IniDocument doc;
    doc.encoding_ = encoding;
    // Each line's raw text is kept; only headers and entries are interpreted, so untouched lines
    // are written back as they were.
    ForEachLine(text, [&doc](QStringView line) {
        QString raw = line.toString();
        const QStringView trimmed = QStringView(raw).trimmed();
        // A trimmed line enclosed in brackets is always a header; it keeps its raw spelling while
        // the name is trimmed, so "[ Deck ]" is found as Deck.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            Section section;
            section.name = trimmed.mid(1, trimmed.size() - 2).trimmed().toString();
            section.header = std::move(raw);
            doc.sections_.push_back(std::move(section));
            return;
        }
        // Lines before the first header go to the preamble unparsed and are written back first.
        if (doc.sections_.empty()) {
            doc.preamble_.push_back(std::move(raw));
            return;
        }
        doc.sections_.back().lines.push_back(ParseLine(std::move(raw)));
    });
    doc.Reindex();
    return doc;
}

IniDocument::Line IniDocument::ParseLine(QString raw)
{
    Line line;
    line.raw = std::move(raw);
    const QStringView view(line.raw);
    qsizetype first = 0;
    while (first < view.size() && view[first].isSpace()) ++first;
    if (first == view.size()) {
        line.kind = LineKind::Blank;
        return line;
    }
    // Only ';' after leading spaces marks a comment; a line with no '=' is Other, kept but never
    // read as an entry.
    if (view[first] == QLatin1Char(';')) {
        line.kind = LineKind::Comment;
        return line;
    }
    const qsizetype eq = view.indexOf(QLatin1Char('='), first);
    if (eq < 0) {
        line.kind = LineKind::Other;
        return line;
    }
    line.kind = LineKind::Entry;
    // Key and value are offsets into raw, trimmed of surrounding spaces: "  Vol = 80 " gives key
    // at 2 length 3 and value at 8 length 2.
    qsizetype keyEnd = eq;
    while (keyEnd > first && view[keyEnd - 1].isSpace()) --keyEnd;
    line.keyPos = first;
    line.keyLen = keyEnd - first;
    qsizetype valueStart = eq + 1;
    qsizetype valueEnd = view.size();
    while (valueStart < valueEnd && view[valueStart].isSpace()) ++valueStart;
    while (valueEnd > valueStart && view[valueEnd - 1].isSpace()) --valueEnd;
    line.valuePos = valueStart;
    line.valueLen = valueEnd - valueStart;
    return line;
}

IniDocument::Line IniDocument::MakeEntry(const QString& key, const QString& value)
{
    // Builds key=value with no spaces, so replacing an entry drops the spacing it had in the file.
    return ParseLine(key + QLatin1Char('=') + value);
}

FileReadStatus IniDocument::Read(const QString& path)
{
    FileReadResult read = FileGuard::Read(path);
    // Missing and Failed both leave an empty document; the caller tells them apart by the returned
    // status.
    if (read.status != FileReadStatus::Ok) {
        *this = IniDocument();
        return read.status;
    }
    *this = FromBytes(read.bytes);
    return FileReadStatus::Ok;
}

bool IniDocument::OneLine(QStringView text)
{
    // A CR or LF in a section, key or value would split into extra lines on the next read.
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

QString IniDocument::ToText() const
{
    QString out;
    qsizetype estimate = 0;
    for (const auto& s : sections_)
        estimate += s.header.size() + 2 + qsizetype(s.lines.size()) * 40;
    out.reserve(estimate);
    // Every line ends in CRLF on output, whatever the input used; the reserve is only an estimate.
    const QLatin1String eol("\r\n");
    for (const auto& line : preamble_) out.append(line).append(eol);
    for (const auto& s : sections_) {
        out.append(s.header).append(eol);
        for (const auto& line : s.lines) out.append(line.raw).append(eol);
    }
    return out;
}

QByteArray IniDocument::ToBytes()
{
    EncodedText encoded = EncodeForFile(ToText(), encoding_);
    // The encoding EncodeForFile reports is kept, so the next save starts from it.
    encoding_ = encoded.encoding;
    return std::move(encoded.bytes);
}

bool IniDocument::Save(const QString& path)
{
    // A file noted unreadable is never overwritten, and modified_ is left as it was.
    if (!FileGuard::CanWrite(path)) return false;
    if (!WriteFileAtomically(path, ToBytes())) return false;
    // Cleared only after the atomic write succeeded, so a failed save leaves the changes pending.
    modified_ = false;
    return true;
}

void IniDocument::Reindex()
{
    index_.clear();
    index_.reserve(qsizetype(sections_.size()));
    // Walking backwards lets the earliest of sections folding to one key win: with positions 0 and
    // 3, 3 is inserted first and 0 overwrites it. Later duplicates stay in sections_ and are
    // written out, but Find never reaches them.
    for (int i = int(sections_.size()) - 1; i >= 0; --i)
        index_.insert(FoldKey(sections_[i].name), i);
}

const IniDocument::Section* IniDocument::Find(QStringView section) const
{
    const auto it = index_.constFind(FoldKey(section));
    return it == index_.constEnd() ? nullptr : &sections_[*it];
}

IniDocument::Section* IniDocument::Find(QStringView section)
{
    const auto it = index_.constFind(FoldKey(section));
    return it == index_.constEnd() ? nullptr : &sections_[*it];
}

const IniDocument::Line* IniDocument::FindLine(const Section& section, QStringView key) const
{
    for (const auto& line : section.lines) {
        // Returns the first matching entry, keys compared case-insensitively; later duplicates in
        // the section are shadowed.
        if (line.kind == LineKind::Entry && line.Key().compare(key, Qt::CaseInsensitive) == 0)
            return &line;
    }
    return nullptr;
}

bool IniDocument::HasSection(QStringView section) const
{
    return Find(section) != nullptr;
}

bool IniDocument::HasKey(QStringView section, QStringView key) const
{
    const Section* s = Find(section);
    return s && FindLine(*s, key);
}

QStringList IniDocument::Sections() const
{
    QStringList out;
    out.reserve(qsizetype(sections_.size()));
    for (const auto& s : sections_) out.append(s.name);
    return out;
}

QStringList IniDocument::Keys(QStringView section) const
{
    QStringList out;
    if (const Section* s = Find(section)) {
        for (const auto& line : s->lines) {
            if (line.kind == LineKind::Entry) out.append(line.Key().toString());
        }
    }
    return out;
}

std::vector<std::pair<QString, QString>> IniDocument::Entries(QStringView section) const
{
    std::vector<std::pair<QString, QString>> out;
    if (const Section* s = Find(section)) {
        for (const auto& line : s->lines) {
            if (line.kind == LineKind::Entry)
                out.emplace_back(line.Key().toString(), line.ValueView().toString());
        }
    }
    return out;
}

std::vector<std::pair<QString, QString>> IniDocument::EntriesAt(int index) const
{
    std::vector<std::pair<QString, QString>> out;
    if (index < 0 || index >= SectionCount()) return out;
    for (const auto& line : sections_[size_t(index)].lines) {
        if (line.kind == LineKind::Entry)
            out.emplace_back(line.Key().toString(), line.ValueView().toString());
    }
    return out;
}

std::optional<QString> IniDocument::Value(QStringView section, QStringView key) const
{
    const Section* s = Find(section);
    if (!s) return std::nullopt;
    const Line* line = FindLine(*s, key);
    if (!line) return std::nullopt;
    return line->ValueView().toString();
}

QString IniDocument::ReadString(QStringView section, QStringView key, const QString& fallback) const
{
    return Value(section, key).value_or(fallback);
}

bool IniDocument::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (!OneLine(section) || !OneLine(key) || !OneLine(value)) {
        qCWarning(lcBase).noquote() << "Nicht geschrieben, Zeilenumbruch in" << section.simplified()
                                    << key.simplified() << value.simplified();
        return false;
    }
    // A missing section is appended together with its index entry; appending shifts no earlier
    // position, so no Reindex is needed.
    Section* s = Find(section);
    if (!s) {
        Section added;
        added.name = section;
        added.header = QLatin1Char('[') + section + QLatin1Char(']');
        sections_.push_back(std::move(added));
        index_.insert(FoldKey(section), int(sections_.size()) - 1);
        s = &sections_.back();
    }
    for (auto& line : s->lines) {
        if (line.kind == LineKind::Entry && line.Key().compare(key, Qt::CaseInsensitive) == 0) {
            // An equal value, compared case-sensitively, returns before modified_ is set.
            if (line.ValueView() == value) return true;
            // Keep the key as spelled in the file.
            line = MakeEntry(line.Key().toString(), value);
            modified_ = true;
            return true;
        }
    }
    modified_ = true;
    // A new key goes after the section's last entry, before trailing blank lines and comments.
    auto pos = s->lines.end();
    // With lines a=1, b=2, a blank and a comment, the walk stops after b=2 and the new key goes to
    // position 2; in a section of only comments and blanks it goes first.
    while (pos != s->lines.begin() && std::prev(pos)->kind != LineKind::Entry &&
           std::prev(pos)->kind != LineKind::Other) {
        --pos;
    }
    s->lines.insert(pos, MakeEntry(key, value));
    return true;
}

bool IniDocument::DeleteKey(QStringView section, QStringView key)
{
    Section* s = Find(section);
    if (!s) return false;
    // Only the first match goes; a later duplicate key then becomes the one Value finds.
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
        if (it->kind == LineKind::Entry && it->Key().compare(key, Qt::CaseInsensitive) == 0) {
            s->lines.erase(it);
            modified_ = true;
            return true;
        }
    }
    return false;
}

bool IniDocument::EraseSection(QStringView section)
{
    const auto it = index_.constFind(FoldKey(section));
    if (it == index_.constEnd()) return false;
    // Removes the indexed, that is the first, section of that name; positions after it shift, so
    // the index is rebuilt and a later duplicate becomes reachable.
    sections_.erase(sections_.begin() + *it);
    Reindex();
    modified_ = true;
    return true;
}

int IniDocument::EraseLaterSections(QStringView section)
{
    const auto first = index_.constFind(FoldKey(section));
    if (first == index_.constEnd()) return 0;
    const int keep = *first;
    const QString folded = FoldKey(section);
    int erased = 0;
    // Walking from the end erases without shifting positions still to visit: if sections 2 and 4
    // fold like section 1, keep is 1, 4 and then 2 go, and 2 is returned.
    for (int i = int(sections_.size()) - 1; i > keep; --i) {
        if (FoldKey(sections_[size_t(i)].name) != folded) continue;
        sections_.erase(sections_.begin() + i);
        ++erased;
    }
    if (erased > 0) {
        Reindex();
        modified_ = true;
    }
    return erased;
}

void IniDocument::Clear()
{
    preamble_.clear();
    sections_.clear();
    index_.clear();
    // An emptied document counts as modified so the next save writes it; the encoding is kept for
    // ToBytes.
    modified_ = true;
}
