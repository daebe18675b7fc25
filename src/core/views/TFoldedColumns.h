#pragma once

#include "TDataColumns.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The searchable columns of the grid's rows with their letter case folded as the search compares
// (so a folded text contains a folded word exactly when the cell contains the word, letter case
// ignored), each column kept as one text with the rows' texts one after the other. A search then
// scans that memory instead of folding every cell it looks at. Window thread only.
class TFoldedColumns {
public:
    // The columns the search offers, in the order of its chooser.
    static constexpr std::array<TDataColumn, 5> kColumns = {
        TDataColumn::InterpretCol, TDataColumn::TitleCol, TDataColumn::AlbumCol,
        TDataColumn::FilenameCol, TDataColumn::CommentCol};
    // The slot of a searchable column; none for the others.
    static std::optional<size_t> SlotOf(TDataColumn column);
    // Appends the text with its letter case folded code point by code point, as the grid's
    // case-insensitive comparisons fold it (the length stays the same).
    static void AppendFolded(std::u16string& out, QStringView text);

    // Rows are shown anew: nothing is kept.
    void Clear(int rowCount);
    // Sets a row's texts (row order first, an edited row again at the end of its column).
    void SetRow(int row, const std::array<QStringView, kColumns.size()>& texts);
    int RowCount() const { return int(spans_.size()); }
    bool Empty() const { return spans_.empty(); }
    // Whether the row's folded text of the slot contains the folded word.
    bool Contains(int row, size_t slot, std::u16string_view foldedWord) const
    {
        const Span s = spans_[size_t(row)][slot];
        return std::u16string_view(texts_[slot].data() + s.start, s.length).find(foldedWord) !=
               std::u16string_view::npos;
    }

private:
    struct Span {
        uint32_t start = 0;
        uint32_t length = 0;
    };
    std::array<std::u16string, kColumns.size()> texts_;
    std::vector<std::array<Span, kColumns.size()>> spans_;
};
