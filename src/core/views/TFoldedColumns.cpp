/*
 * Folds the searchable cell texts into one shared string per column and records, per row and
 * column, where its part starts and how long it is, so Contains searches a row's slice without
 * folding it again.
 */
#include "TFoldedColumns.h"

#include <algorithm>

std::optional<size_t> TFoldedColumns::SlotOf(TDataColumn column)
{
    const auto it = std::find(kColumns.begin(), kColumns.end(), column);
    if (it == kColumns.end()) return std::nullopt;
    return size_t(it - kColumns.begin());
}

// ASCII letters are lowered directly; a valid surrogate pair is folded as one code point and
// written as two units; every other unit, lone surrogates included, is folded alone into one unit.
void TFoldedColumns::AppendFolded(std::u16string& out, QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            out.push_back(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, p[i + 1]));
            out.push_back(QChar::highSurrogate(folded));
            out.push_back(QChar::lowSurrogate(folded));
            ++i;
        } else {
            out.push_back(char16_t(QChar::toCaseFolded(char32_t(c))));
        }
    }
}

void TFoldedColumns::Clear(int rowCount)
{
    for (std::u16string& text : texts_) text.clear();
    // A negative count is treated as zero.
    spans_.assign(size_t(std::max(rowCount, 0)), {});
}

// Always appends, so a row that is set again leaves its old text unused in the column. Starts and
// lengths are 32-bit.
void TFoldedColumns::SetRow(int row, const std::array<QStringView, kColumns.size()>& texts)
{
    for (size_t slot = 0; slot < kColumns.size(); ++slot) {
        std::u16string& column = texts_[slot];
        const size_t start = column.size();
        AppendFolded(column, texts[slot]);
        spans_[size_t(row)][slot] = {uint32_t(start), uint32_t(column.size() - start)};
    }
}
