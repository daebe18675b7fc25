#pragma once

#include <QStringView>
#include <QVarLengthArray>

#include <optional>

// Walks an INI text one section at a time with the parse rules of IniDocument (lines trimmed,
// blank and ";" lines skipped, "[name]" opens a section, other lines split at the first "=",
// lines before the first section ignored), without copying it. For reading large files once.
class TIniSectionReader {
public:
    explicit TIniSectionReader(QStringView text) : text_(text) {}

    // Moves to the next section; false at the end of the text.
    bool Next();
    QStringView Name() const { return name_; }
    int KeyCount() const { return int(entries_.size()); }
    // The first value of the key in the current section (letter case ignored).
    std::optional<QStringView> Value(QStringView key) const;

    struct Entry {
        QStringView key;
        QStringView value;
    };
    const QVarLengthArray<Entry, 8>& Entries() const { return entries_; }

private:
    // The next line, trimmed; false at the end.
    bool NextLine(QStringView& line);
    static bool IsHeader(QStringView line)
    {
        return line.size() >= 2 && line.front() == QLatin1Char('[') &&
               line.back() == QLatin1Char(']');
    }

    QStringView text_;
    qsizetype pos_ = 0;
    QStringView pendingHeader_;
    bool hasPending_ = false;
    QStringView name_;
    QVarLengthArray<Entry, 8> entries_;
};
