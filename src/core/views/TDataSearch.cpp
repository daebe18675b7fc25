/*
 * Turns the database grid's search field into the filter's or-group. Edits are only recorded;
 * ClockTick applies the field once it differs, ignoring case, from the last applied text and
 * FilterTimeout has passed since the last edit, except while loading. Apply rebuilds the view's
 * filter from scratch, which also drops the filter row's conditions, and FilterChanged empties the
 * field when no condition is left.
 */
#include "TDataSearch.h"

#include "TDataViewModel.h"

#include "core/base/Clock.h"

#include <QStringList>

#include <array>

namespace {

constexpr std::array<TDataColumn, TDataSearch::kColumnCount> kSearchColumns = {
    TDataColumn::InterpretCol, TDataColumn::TitleCol, TDataColumn::AlbumCol,
    TDataColumn::FilenameCol, TDataColumn::CommentCol};

}  // namespace

QString TDataSearch::ColumnItem(int index)
{
    return DataColumnCaption(kSearchColumns[size_t(index)]);
}

QString TDataSearch::ColumnsText(int32_t columns)
{
    QStringList ticked;
    for (int i = 0; i < kColumnCount; ++i) {
        // Bit i stands for the i-th search column: 0b101 gives "Interpret, Album".
        if (columns & (1 << i)) ticked << ColumnItem(i);
    }
    return ticked.isEmpty() ? QStringLiteral("Keine") : ticked.join(QStringLiteral(", "));
}

void TDataSearch::Edited(const QString& fieldText)
{
    fieldText_ = fieldText;
    lastEditMs_ = clock_.NowMs();
}

bool TDataSearch::ClockTick(bool loading)
{
    if (loading) return false;
    if (fieldText_.compare(lastText_, Qt::CaseInsensitive) == 0) return false;
    if (clock_.NowMs() - lastEditMs_ <= FilterTimeout) return false;
    Apply(fieldText_);
    return true;
}

void TDataSearch::Apply(const QString& text)
{
    lastText_ = text;
    TDataFilter& filter = view_.Filter();
    filter.Clear();
    active_ = !text.isEmpty();
    if (active_) {
        const QStringList words = TDataFilter::SplitWords(text);
        std::vector<TDataFilter::LikeCondition> group;
        for (int i = 0; i < kColumnCount; ++i) {
            if (!(FilterColumns & (1 << i))) continue;
            // Without the enhanced filter the whole text, quotes included, is one pattern per
            // ticked column; with it each word gets its own pattern per column, and a row passes
            // when any of them matches.
            if (!EnhFilter) {
                group.push_back({kSearchColumns[size_t(i)], QStringLiteral("*%1*").arg(text)});
                continue;
            }
            for (const QString& word : words)
                group.push_back(
                    {kSearchColumns[size_t(i)], QStringLiteral("*%1*").arg(word.trimmed())});
        }
        filter.SetOrGroup(std::move(group));
    }
    view_.ApplyFilter();
}

void TDataSearch::Reset()
{
    fieldText_.clear();
    lastText_.clear();
    active_ = false;
    view_.Filter().Clear();
    view_.ApplyFilter();
}

void TDataSearch::ColumnsChanged(int32_t columns)
{
    FilterColumns = columns;
    // Re-applies the last applied text, not the field, so an edit still pending waits for the
    // clock.
    if (!fieldText_.isEmpty()) Apply(lastText_);
}

void TDataSearch::EnhFilterChanged(bool on)
{
    EnhFilter = on;
    if (OnEnhFilterChanged) OnEnhFilterChanged(on);
    Apply(fieldText_);
}

const QString& TDataSearch::FilterChanged()
{
    // No condition left (a reset, an emptied filter row, a search over no column): the field
    // shows nothing either, and nothing waits to be applied.
    if (view_.Filter().IsEmpty()) {
        fieldText_.clear();
        lastText_.clear();
        active_ = false;
    }
    return fieldText_;
}
