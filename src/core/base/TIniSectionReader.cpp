/*
 * Reads an INI text section by section through views into it. When a header line ends one section,
 * it is stored and becomes the next section's start, so no line is scanned twice.
 */
#include "TIniSectionReader.h"

bool TIniSectionReader::NextLine(QStringView& line)
{
    if (pos_ >= text_.size()) return false;
    qsizetype end = text_.indexOf(QLatin1Char('\n'), pos_);
    if (end < 0) end = text_.size();
    line = text_.mid(pos_, end - pos_).trimmed();
    // Moves past the LF; on the last line without an LF, this goes past the end, and the next call
    // returns false.
    pos_ = end + 1;
    return true;
}

bool TIniSectionReader::Next()
{
    entries_.clear();
    QStringView line;
    if (!hasPending_) {
        // Skip to the first section.
        for (;;) {
            if (!NextLine(line)) return false;
            if (IsHeader(line)) break;
        }
    } else {
        line = pendingHeader_;
        hasPending_ = false;
    }
    // Strips the brackets and trims the name, so "[ System\Path ]" gives "System\Path".
    name_ = line.mid(1, line.size() - 2).trimmed();
    // Entries stay views into the text, so the text must outlive the reader.
    while (NextLine(line)) {
        if (IsHeader(line)) {
            pendingHeader_ = line;
            hasPending_ = true;
            break;
        }
        if (line.isEmpty() || line.front() == QLatin1Char(';')) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        entries_.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return true;
}

std::optional<QStringView> TIniSectionReader::Value(QStringView key) const
{
    for (const Entry& entry : entries_) {
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0) return entry.value;
    }
    return std::nullopt;
}
