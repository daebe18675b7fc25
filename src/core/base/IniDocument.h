#pragma once

#include "FileGuard.h"
#include "TextEncoding.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// One INI-style text file held in memory: settings, database, playlists, title details, layouts.
//
// Parse rules: every line is trimmed; empty lines and lines beginning with ";" carry nothing; a
// line "[name]" opens a section; any other line inside a section splits at its first "=" into
// key and value, both trimmed; lines before the first section are ignored. Sections and keys
// compare without regard to letter case; order and duplicate keys are kept, and every line that
// is not changed is written back exactly as it was read, in the encoding it was read in.
class IniDocument {
public:
    IniDocument() = default;

    static IniDocument FromBytes(const QByteArray& bytes);
    static IniDocument FromText(const QString& text,
                                TextEncoding encoding = TextEncoding::Windows1252);

    // Reads a file; anything but Ok leaves an empty document. Failed (the file exists but could
    // not be read completely) also makes every later Save to it fail in this run: see FileGuard.
    FileReadStatus Read(const QString& path);
    // Read == Ok. A caller that writes the document back must tell Missing from Failed.
    bool Load(const QString& path) { return Read(path) == FileReadStatus::Ok; }
    // Writes a temporary file beside the target, flushes it and renames it over the target, so
    // a failed save leaves the old file whole. False on any failure, and for a file that could
    // not be read in this run.
    bool Save(const QString& path);

    // The bytes of a write (see TextEncoding): takes the encoding written, so a document read as
    // UTF-8 without mark becomes Windows-1252 or UTF-8 with mark.
    QByteArray ToBytes();
    QString ToText() const;

    TextEncoding Encoding() const { return encoding_; }
    void SetEncoding(TextEncoding encoding) { encoding_ = encoding; }

    bool HasSection(QStringView section) const;
    bool HasKey(QStringView section, QStringView key) const;
    QStringList Sections() const;  // in file order, as spelled in the file
    int SectionCount() const { return int(sections_.size()); }
    // Keys of a section in file order, duplicates kept.
    QStringList Keys(QStringView section) const;
    // The entries of the first section of that name.
    std::vector<std::pair<QString, QString>> Entries(QStringView section) const;
    // The entries of the section at a file position (0..SectionCount()-1): two sections whose
    // names differ only in letter case are two positions.
    std::vector<std::pair<QString, QString>> EntriesAt(int index) const;

    // The first value of the key in the first section of that name.
    std::optional<QString> Value(QStringView section, QStringView key) const;
    QString ReadString(QStringView section, QStringView key, const QString& fallback) const;

    // Replaces the first value of the key in place, or appends the key to its section, or
    // appends the section at the end of the document. A section, key or value with a line break
    // would inject lines: it is never written (false, and noted in the log).
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool DeleteKey(QStringView section, QStringView key);
    // Erases the first section of the name.
    bool EraseSection(QStringView section);
    // Erases every section of the name after the first; answers how many.
    int EraseLaterSections(QStringView section);
    void Clear();

    // No CR or LF: the text fits on one line of the file.
    static bool OneLine(QStringView text);

    bool IsModified() const { return modified_; }
    void ResetModified() { modified_ = false; }

private:
    enum class LineKind { Blank, Comment, Entry, Other };
    struct Line {
        QString raw;  // as read (untrimmed), or as written
        LineKind kind = LineKind::Other;
        qsizetype keyPos = 0, keyLen = 0, valuePos = 0, valueLen = 0;
        QStringView Key() const { return QStringView(raw).mid(keyPos, keyLen); }
        QStringView ValueView() const { return QStringView(raw).mid(valuePos, valueLen); }
    };
    struct Section {
        QString name;
        QString header;  // the raw header line
        std::vector<Line> lines;
    };

    static Line ParseLine(QString raw);
    static Line MakeEntry(const QString& key, const QString& value);
    static QString FoldKey(QStringView name) { return name.toString().toCaseFolded(); }

    const Section* Find(QStringView section) const;
    Section* Find(QStringView section);
    const Line* FindLine(const Section& section, QStringView key) const;
    void Reindex();

    std::vector<QString> preamble_;  // lines before the first section: kept, never read
    std::vector<Section> sections_;
    QHash<QString, int> index_;  // folded name -> first section of that name
    TextEncoding encoding_ = TextEncoding::Windows1252;  // a new file
    bool modified_ = false;
};
