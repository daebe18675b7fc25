#pragma once

#include "core/workspace/TMenuFile.h"

#include <QList>
#include <QStringList>
#include <QStyle>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QIcon;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;
class TRibbonGroup;
class TRibbonTab;

// The window's ribbon: a row of tabs with the quick access toolbar, the open tab's groups, and
// groups pinned at the right that no tab change and no folding of the tab groups hides (the
// decks' transport and volumes). A page wider than the window scrolls sideways with arrow
// buttons; nothing goes into an overflow menu. Colours come from the palette, so a skin's
// palette and style sheet reach it (object names "Ribbon", class names TRibbon...).
class TRibbon : public QWidget {
    Q_OBJECT
public:
    enum TQatPosition { QatAbove = 0, QatBelow = 1 };

    explicit TRibbon(QWidget* parent = nullptr);

    // A command for the ribbon, named as the program knows it; `hint` is its tooltip text.
    static QAction* NewCommand(QObject* owner, const QString& name, const QString& text,
                               const QIcon& icon = QIcon(), const QString& hint = QString());

    // A command whose picture is one of the style's dark, one-coloured symbols (the transport):
    // drawn in the palette's button text colour, so it reads on dark skins too.
    static void SetTintedIcon(QAction* action, QStyle::StandardPixmap icon);
    // Draws every such command of `owner` again in the present palette (after a skin change).
    static void RetintIcons(QObject* owner);

    TRibbonTab* AddTab(const QString& caption, const QString& name);
    TRibbonTab* Tab(const QString& name) const;
    QList<TRibbonTab*> Tabs() const { return tabs_; }
    TRibbonGroup* AddPinnedGroup(const QString& caption, const QString& name);
    // A group of any tab or a pinned one, by its name.
    TRibbonGroup* Group(const QString& name) const;
    // The command of any group by its object name; null when no group holds it.
    QAction* Command(const QString& name) const;

    QString CurrentTab() const;
    void SetCurrentTab(const QString& name);

    // Unfolded: the open tab's groups show. Folded: only the tab row and the pinned groups; a
    // click on a tab opens its groups until a command of them runs.
    bool ShowTabGroups() const { return showTabGroups_; }
    void SetShowTabGroups(bool show);
    bool TabGroupsVisible() const;

    // 0 "Office 2007", 1 "Office 2010".
    int RibbonStyle() const { return style_; }
    void SetRibbonStyle(int style);

    int QatPosition() const { return qatPosition_; }
    void SetQatPosition(int position);
    QStringList QuickAccess() const;
    void AddToQuickAccess(QAction* action);
    void RemoveFromQuickAccess(QAction* action);
    // The designed commands of the quick access toolbar, restored by ResetToDesign.
    void SetDesignedQuickAccess(const QStringList& names);

    TMenuState State() const;
    // Commands and tabs the program no longer has are skipped.
    void ApplyState(const TMenuState& state);
    // "Toolbars zurücksetzen": the ribbon as designed.
    void ResetToDesign();

signals:
    void RibbonStyleChanged(int style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMenu(QAction* command, bool inQuickAccess, const QPoint& globalPos);
    void ConnectGroup(TRibbonGroup* group);
    void ShowQuickAccess();
    void UpdateFolding();
    void UpdateScrollButtons();
    void Scroll(int direction);

    QHBoxLayout* tabRow_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QScrollArea* pageArea_ = nullptr;
    QWidget* pageRow_ = nullptr;
    QToolButton* scrollLeft_ = nullptr;
    QToolButton* scrollRight_ = nullptr;
    QHBoxLayout* pinned_ = nullptr;
    QWidget* quickAccess_ = nullptr;
    QHBoxLayout* quickAccessLayout_ = nullptr;
    QWidget* belowRow_ = nullptr;
    QToolButton* foldButton_ = nullptr;
    QList<TRibbonTab*> tabs_;
    QList<TRibbonGroup*> pinnedGroups_;
    QList<QAction*> quickCommands_;
    QStringList designedQuickAccess_;
    bool showTabGroups_ = true;
    bool unfolded_ = false;  // folded, but a tab's groups are open for one command
    int style_ = 0;
    int qatPosition_ = QatAbove;
};
