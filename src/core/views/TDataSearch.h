#pragma once

#include "core/base/Clock.h"
#include "core/settings/AppSettings.h"

#include <QString>

#include <cstdint>
#include <functional>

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

    // The stored switches (the core sets them at start); the settings' defaults until then.
    bool EnhFilter = TAppSettings::Defaults().Ini.System.EnhFilter;  // the text is a word list
    // Bit set over the chooser's items.
    int32_t FilterColumns = TAppSettings::Defaults().Controls.FilterColumns;
    int32_t FilterTimeout = TAppSettings::Defaults().Ini.System.FilterTimeout;  // milliseconds

    // EnhFilter was switched by the operator: the core stores it at once.
    std::function<void(bool on)> OnEnhFilterChanged;

    // Each edit of the field records its text and the moment.
    void Edited(const QString& fieldText);
    // The text the search field holds (what the operator typed, or what the search made of it).
    const QString& FieldText() const { return fieldText_; }
    // The clock timer's check: applies the field's text after the quiet time; answers whether it
    // did.
    bool ClockTick(bool loading);
    void Apply(const QString& text);
    // The field, the stored text and every condition emptied.
    void Reset();
    // The chooser changed: again with the last applied text when the field holds one.
    void ColumnsChanged(int32_t columns);
    // EnhFilter switched: stored, then again with the field's text.
    void EnhFilterChanged(bool on);
    // The view's filter changed (by the search or the filter row): when no condition is left the
    // field is emptied too. Answers the text the field shows now.
    const QString& FilterChanged();

    const QString& LastText() const { return lastText_; }
    bool Active() const { return active_; }

private:
    TDataViewModel& view_;
    const Clock& clock_;
    QString fieldText_;
    QString lastText_;
    bool active_ = false;
    int64_t lastEditMs_ = 0;
};
