#pragma once

#include "TLayoutFile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class OperatorQuestions;

// The saved layouts as the window offers them: the tab strip "LayoutTabs" (the last layout
// "Letzter" first when it is valid, then one tab per layout file) and the combo "LayoutList"
// (the layout files), with the commands that save, remove, close and load them. The window shows
// Tabs(), CurrentTab(), Items() and ComboText() after every OnChanged and forwards the operator's
// choices; the window itself does the toolkit's part through the On... functions.
class TLayoutControls {
public:
    static inline const QString kLastTab = QStringLiteral("Letzter");

    explicit TLayoutControls(OperatorQuestions& questions) : questions_(questions) {}

    // The layouts folder and the last layout file, known once the settings were read.
    void SetPaths(const QString& folder, const QString& lastFile);
    const QString& Folder() const { return folder_; }
    const QString& LastFile() const { return lastFile_; }

    // Saves the present arrangement; a failure shows "Fehler in SaveLayout()!".
    bool SaveLayout(const QString& path);
    // Applies a layout file; restoreWindow takes the window's state and bounds from it. A
    // missing file or one of another version (deleted) leaves the default arrangement widened.
    bool LoadLayout(const QString& path, bool restoreWindow);

    // Rebuilds the tabs and the combo's items from the layouts folder.
    void FillLists();
    // The operator chose a tab (also the reload button with the present tab).
    void TabChange(int index);
    void Reload() { TabChange(currentTab_); }
    // The operator chose an item of the combo.
    void ComboChange(const QString& text);
    // "Layout speichern...": the name dialog, then a new layout or, after asking, the old one
    // overwritten.
    void SaveCommand();
    // "Layout löschen...": the combo's layout, after asking.
    void RemoveCommand();
    // A tab's close button; false when the tab stays (the last layout, no file, "Nein").
    bool CloseTab(int index);

    const QStringList& Tabs() const { return tabs_; }
    int CurrentTab() const { return currentTab_; }
    const QStringList& Items() const { return items_; }
    const QString& ComboText() const { return comboText_; }
    bool HasLastTab() const { return hasLast_; }
    // A tab change is being handled: the tab strip is disabled meanwhile.
    bool Busy() const { return busy_; }
    bool TabsSuppressed() const { return suppressTabs_; }
    bool ComboSuppressed() const { return suppressCombo_; }
    // The window closes: tab changes are ignored from now on.
    void SetClosing() { closing_ = true; }

    // Set by the window.
    // The present arrangement, window and columns (also the defaults of a load).
    std::function<TLayoutValues()> OnCollect;
    // Applies what a layout file held; restoreWindow as in LoadLayout.
    std::function<void(const TLayoutValues& values, bool restoreWindow)> OnApply;
    // No valid layout: the current playlist's tab group takes the spare width.
    std::function<void()> OnWidenDefault;
    // The name dialog over the combo's names; none after "Abbruch".
    std::function<std::optional<QString>(const QStringList& names)> OnAskName;
    // Tabs, current tab, items or combo text changed.
    std::function<void()> OnChanged;

private:
    // Selects a tab the way the toolkit would, with its change event.
    void SelectTab(int index);
    void ShowInCombo(const QString& name);
    int IndexOf(const QStringList& list, const QString& name) const;
    bool IsLastTab(int index) const { return hasLast_ && index == 0; }
    bool AskDelete();
    void Changed();

    OperatorQuestions& questions_;
    QString folder_;
    QString lastFile_;
    QStringList tabs_;
    QStringList items_;
    QString comboText_;
    int currentTab_ = -1;
    bool hasLast_ = false;
    bool suppressTabs_ = false;
    bool suppressCombo_ = false;
    bool busy_ = false;
    bool closing_ = false;
};
