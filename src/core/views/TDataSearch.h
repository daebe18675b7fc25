#pragma once

#include "core/base/Clock.h"

#include <QString>

#include <cstdint>

class TDataViewModel;

// The search over the database grid: the field's edits are applied only after FilterTimeout
// milliseconds of quiet, checked by the clock timer. Window thread only.
class TDataSearch {
public:
    // The items of the column chooser "FilterColumns", in bit order.
    static constexpr int kColumnCount = 5;
    static QString ColumnItem(int index);
    // "Keine" when none is ticked, otherwise the ticked items joined.
    static QString ColumnsText(int32_t columns);

    TDataSearch(TDataViewModel& view, const Clock& clock) : view_(view), clock_(clock) {}

    bool EnhFilter = false;        // the text is a word list
    int32_t FilterColumns = -1;    // bit set over the chooser's items
    int32_t FilterTimeout = 1000;  // milliseconds

    // Each edit of the field records the moment.
    void Edited() { lastEditMs_ = clock_.NowMs(); }
    // The clock timer's check: applies the field's text after the quiet time; answers whether it
    // did.
    bool ClockTick(const QString& fieldText, bool loading);
    void Apply(const QString& text);
    // The field, the stored text and every condition emptied.
    void Reset();
    // The chooser changed: again with the last applied text when the field holds one.
    void ColumnsChanged(int32_t columns, const QString& fieldText);
    // EnhFilter switched: again with the field's text.
    void EnhFilterChanged(bool on, const QString& fieldText);

    const QString& LastText() const { return lastText_; }
    bool Active() const { return active_; }

private:
    TDataViewModel& view_;
    const Clock& clock_;
    QString lastText_;
    bool active_ = false;
    int64_t lastEditMs_ = 0;
};
