/*
 * Builds and runs the ribbon widget. The top row holds the quick access bar, the tab bar and the
 * fold button. Below it, a scrollable stack with one page per tab sits beside the pinned groups,
 * and a hidden row takes the quick access bar when it is placed below. A tab change swaps the
 * stacked page and works out which scroll arrows to show, while folding hides only the page row.
 * Every group is wired through ConnectGroup, so its right-click menus and executed commands reach
 * the ribbon. The quick access bar is rebuilt from quickCommands_ after each change, and State and
 * ApplyState turn the settings into a TMenuState and back.
 */
#include "TRibbon.h"

#include "TRibbonButton.h"
#include "TRibbonGroup.h"
#include "TRibbonTab.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAddToQuickAccess =
    QStringLiteral("Zur Symbolleiste für den Schnellzugriff hinzufügen");
const QString kRemoveFromQuickAccess =
    QStringLiteral("Aus Symbolleiste für den Schnellzugriff entfernen");
const QString kQatBelow =
    QStringLiteral("Symbolleiste für den Schnellzugriff unter dem Menüband anzeigen");
const QString kQatAbove =
    QStringLiteral("Symbolleiste für den Schnellzugriff über dem Menüband anzeigen");
const QString kFold = QStringLiteral("Menüband minimieren");

// Builds a hidden, 14 px wide scroll arrow that repeats while held. UpdateScrollButtons alone
// decides when it shows.
QToolButton* ArrowButton(QWidget* parent, Qt::ArrowType arrow, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(14);
    button->hide();
    return button;
}

}  // namespace

TRibbon::TRibbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ribbon"));
    // Fixed vertically, so the ribbon takes the height its layout asks for.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 2, 0, 2);
    outer->setSpacing(0);

    tabRow_ = new QHBoxLayout;
    tabRow_->setContentsMargins(4, 0, 4, 0);
    tabRow_->setSpacing(6);
    quickAccess_ = new QWidget(this);
    quickAccess_->setObjectName(QStringLiteral("QuickAccessBar"));
    quickAccessLayout_ = new QHBoxLayout(quickAccess_);
    quickAccessLayout_->setContentsMargins(0, 0, 0, 0);
    quickAccessLayout_->setSpacing(0);
    // Right-clicking the bar itself passes no command, so the menu offers only the bar position
    // and folding.
    quickAccess_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(quickAccess_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowMenu(nullptr, true, quickAccess_->mapToGlobal(at)); });
    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QStringLiteral("RibbonTabs"));
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    tabBar_->setFocusPolicy(Qt::NoFocus);
    tabBar_->setContextMenuPolicy(Qt::CustomContextMenu);
    // No command here either, but the menu treats it as outside the quick access bar.
    connect(tabBar_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowMenu(nullptr, false, tabBar_->mapToGlobal(at)); });
    foldButton_ = new QToolButton(this);
    foldButton_->setObjectName(QStringLiteral("RibbonFoldBtn"));
    foldButton_->setAutoRaise(true);
    foldButton_->setFocusPolicy(Qt::NoFocus);
    // Goes through SetShowTabGroups, so a temporarily opened page is closed as well.
    connect(foldButton_, &QToolButton::clicked, this,
            [this] { SetShowTabGroups(!showTabGroups_); });
    // The quick access bar sits first and the stretch pushes the fold button to the right edge.
    // SetQatPosition relies on index 0 when it moves the bar back into this row.
    tabRow_->addWidget(quickAccess_);
    tabRow_->addWidget(tabBar_);
    tabRow_->addStretch(1);
    tabRow_->addWidget(foldButton_);
    outer->addLayout(tabRow_);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(2, 0, 2, 0);
    body->setSpacing(0);
    pageRow_ = new QWidget(this);
    auto* pageRow = new QHBoxLayout(pageRow_);
    pageRow->setContentsMargins(0, 0, 0, 0);
    pageRow->setSpacing(0);
    scrollLeft_ = ArrowButton(pageRow_, Qt::LeftArrow, "RibbonScrollLeft");
    scrollRight_ = ArrowButton(pageRow_, Qt::RightArrow, "RibbonScrollRight");
    connect(scrollLeft_, &QToolButton::clicked, this, [this] { Scroll(-1); });
    connect(scrollRight_, &QToolButton::clicked, this, [this] { Scroll(1); });
    // Both scroll bars are off, so the only scrolling is through the arrow buttons, which set the
    // hidden horizontal bar's value.
    pageArea_ = new QScrollArea(pageRow_);
    pageArea_->setObjectName(QStringLiteral("RibbonPageArea"));
    pageArea_->setFrameShape(QFrame::NoFrame);
    pageArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page is stretched to the viewport width but never below its minimum, which is what gives
    // the hidden bar a range once the page is too wide.
    pageArea_->setWidgetResizable(true);
    pageArea_->setAutoFillBackground(false);
    pageArea_->viewport()->setAutoFillBackground(false);
    pages_ = new QStackedWidget;
    pages_->setObjectName(QStringLiteral("RibbonPages"));
    pageArea_->setWidget(pages_);
    // The scroll area fills what it holds; the ribbon paints one background under all of it.
    pages_->setAutoFillBackground(false);
    // Lets eventFilter recompute the arrows whenever the page stack changes its layout or size.
    pages_->installEventFilter(this);
    pageRow->addWidget(scrollLeft_);
    pageRow->addWidget(pageArea_, 1);
    pageRow->addWidget(scrollRight_);
    body->addWidget(pageRow_, 1);
    // The pinned groups live in the body, outside pageRow_, so hiding the page row while folded
    // leaves them in place.
    pinned_ = new QHBoxLayout;
    pinned_->setContentsMargins(3, 2, 0, 2);
    pinned_->setSpacing(3);
    body->addLayout(pinned_);
    outer->addLayout(body);

    belowRow_ = new QWidget(this);
    belowRow_->setObjectName(QStringLiteral("QuickAccessBelow"));
    auto* below = new QHBoxLayout(belowRow_);
    below->setContentsMargins(4, 1, 4, 0);
    // The stretch stays last; SetQatPosition inserts the quick access bar at index 0 so it stays
    // left-aligned.
    below->addStretch(1);
    belowRow_->hide();
    outer->addWidget(belowRow_);

    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        // Guards the -1 sent when no tab is current, and an index with no matching page.
        if (index < 0 || index >= tabs_.size()) return;
        // Only the open page counts for the width, so a narrow tab does not scroll.
        for (TRibbonTab* tab : tabs_) {
            // A stacked widget's size hints take the largest of its pages but skip those whose
            // policy is Ignored. Only the open page therefore sets the width the scroll area must
            // make room for.
            const auto policy = tab == tabs_[index] ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            tab->setSizePolicy(policy, policy);
        }
        pages_->setCurrentWidget(tabs_[index]);
        // Makes the scroll area take the new page's hints before UpdateScrollButtons compares its
        // minimum width with the viewport.
        pages_->updateGeometry();
        UpdateScrollButtons();
    });
    connect(tabBar_, &QTabBar::tabBarClicked, this, [this](int index) {
        // Only the folded ribbon reacts; index is -1 for a click outside any tab.
        if (showTabGroups_ || index < 0) return;
        // Folded: a click opens the tab's groups, a second click on the open tab closes them.
        unfolded_ = !(unfolded_ && index == tabBar_->currentIndex());
        UpdateFolding();
    });
    connect(tabBar_, &QTabBar::tabBarDoubleClicked, this,
            [this] { SetShowTabGroups(!showTabGroups_); });
    // Sets the page row's visibility and the fold button's arrow and tooltip for the initial,
    // unfolded state.
    UpdateFolding();
}

// The object name is how Command, the quick access list and saved states find the action. The hint
// is stored only when given, so TRibbonButton::HintOf otherwise falls back to the caption.
QAction* TRibbon::NewCommand(QObject* owner, const QString& name, const QString& text,
                             const QIcon& icon, const QString& hint)
{
    auto* action = new QAction(icon, text, owner);
    action->setObjectName(name);
    if (!hint.isEmpty()) action->setProperty("hint", hint);
    return action;
}

namespace {

// Dynamic property that marks an action as tinted and keeps its StandardPixmap as an int, so
// RetintIcons can redraw it.
const char* const kTintProperty = "duomixTintedIcon";

// SourceIn keeps each pixel's alpha but takes its colour from the fill, so the symbol's shape
// survives in one colour. The four sizes are added separately so small and large buttons each get
// a pixmap drawn at their size.
QIcon Tinted(QStyle::StandardPixmap standard, const QColor& color)
{
    const QIcon source = QApplication::style()->standardIcon(standard);
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap = source.pixmap(size, size);
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

void TRibbon::SetTintedIcon(QAction* action, QStyle::StandardPixmap icon)
{
    // The property is set before the icon so that any later RetintIcons call finds this action.
    action->setProperty(kTintProperty, int(icon));
    action->setIcon(Tinted(icon, QApplication::palette().color(QPalette::ButtonText)));
}

void TRibbon::RetintIcons(QObject* owner)
{
    const QColor color = QApplication::palette().color(QPalette::ButtonText);
    // findChildren searches all descendants of owner; actions without the property keep their
    // icons.
    for (QAction* action : owner->findChildren<QAction*>()) {
        const QVariant standard = action->property(kTintProperty);
        if (standard.isValid())
            action->setIcon(Tinted(QStyle::StandardPixmap(standard.toInt()), color));
    }
}

TRibbonTab* TRibbon::AddTab(const QString& caption, const QString& name)
{
    auto* tab = new TRibbonTab(caption, name);
    tab->setAutoFillBackground(false);
    // The first tab keeps Preferred because it becomes the current one. Every later tab starts
    // Ignored, as the currentChanged handler would set it.
    if (!tabs_.isEmpty()) tab->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // tabs_ and pages_ are filled before addTab because adding the first tab makes it current and
    // emits currentChanged, whose handler indexes tabs_.
    tabs_.append(tab);
    pages_->addWidget(tab);
    tabBar_->addTab(caption);
    // Groups added to the tab later get the same wiring as pinned ones.
    connect(tab, &TRibbonTab::GroupAdded, this, &TRibbon::ConnectGroup);
    return tab;
}

// First tab whose object name matches; null when none does.
TRibbonTab* TRibbon::Tab(const QString& name) const
{
    for (TRibbonTab* tab : tabs_) {
        if (tab->objectName() == name) return tab;
    }
    return nullptr;
}

TRibbonGroup* TRibbon::AddPinnedGroup(const QString& caption, const QString& name)
{
    // Pinned groups have no tab to announce them, so they are wired here directly.
    auto* group = new TRibbonGroup(caption, name, this);
    pinned_->addWidget(group);
    pinnedGroups_.append(group);
    ConnectGroup(group);
    return group;
}

void TRibbon::ConnectGroup(TRibbonGroup* group)
{
    // A group added after a style change takes the present style.
    group->SetRibbonStyle(style_);
    connect(group, &TRibbonGroup::ButtonMenuRequested, this,
            [this](QAction* command, const QPoint& at) { ShowMenu(command, false, at); });
    // Folded: the groups opened by a tab click close again once one of their commands ran.
    connect(group, &TRibbonGroup::CommandTriggered, this, [this] {
        // Acts only on a page opened by a tab click; in the unfolded ribbon commands leave
        // everything as it is.
        if (!unfolded_) return;
        unfolded_ = false;
        UpdateFolding();
    });
}

TRibbonGroup* TRibbon::Group(const QString& name) const
{
    // Pinned groups are searched first, so they win over a tab group of the same name.
    for (TRibbonGroup* group : pinnedGroups_) {
        if (group->objectName() == name) return group;
    }
    for (TRibbonTab* tab : tabs_) {
        if (TRibbonGroup* group = tab->Group(name)) return group;
    }
    return nullptr;
}

QAction* TRibbon::Command(const QString& name) const
{
    // Searches pinned groups, then each tab's groups in order; the first action with the name is
    // returned.
    QList<TRibbonGroup*> groups = pinnedGroups_;
    for (TRibbonTab* tab : tabs_) groups += tab->Groups();
    for (TRibbonGroup* group : groups) {
        for (QAction* action : group->Actions()) {
            if (action->objectName() == name) return action;
        }
    }
    return nullptr;
}

QString TRibbon::CurrentTab() const
{
    const int index = tabBar_->currentIndex();
    // No current tab yields an empty string.
    return index >= 0 && index < tabs_.size() ? tabs_[index]->objectName() : QString();
}

void TRibbon::SetCurrentTab(const QString& name)
{
    // An unknown name gives a null tab, indexOf returns -1, and the current tab stays.
    const int index = tabs_.indexOf(Tab(name));
    if (index >= 0) tabBar_->setCurrentIndex(index);
}

void TRibbon::SetShowTabGroups(bool show)
{
    showTabGroups_ = show;
    // Any page opened for one command closes with the change.
    unfolded_ = false;
    UpdateFolding();
}

bool TRibbon::TabGroupsVisible() const
{
    return showTabGroups_ || unfolded_;
}

void TRibbon::UpdateFolding()
{
    pageRow_->setVisible(TabGroupsVisible());
    foldButton_->setArrowType(showTabGroups_ ? Qt::UpArrow : Qt::DownArrow);
    foldButton_->setToolTip(showTabGroups_ ? kFold : QStringLiteral("Menüband erweitern"));
    UpdateScrollButtons();
}

void TRibbon::SetRibbonStyle(int style)
{
    // Any value other than 1 becomes 0. The groups are restyled and the signal is sent even when
    // the style did not change.
    style_ = style == 1 ? 1 : 0;
    QList<TRibbonGroup*> groups = pinnedGroups_;
    for (TRibbonTab* tab : tabs_) groups += tab->Groups();
    for (TRibbonGroup* group : groups) group->SetRibbonStyle(style_);
    update();
    emit RibbonStyleChanged(style_);
}

void TRibbon::SetQatPosition(int position)
{
    // Any value other than QatBelow means above.
    qatPosition_ = position == QatBelow ? QatBelow : QatAbove;
    if (qatPosition_ == QatBelow) {
        // Index 0 puts the bar ahead of the row's stretch.
        static_cast<QHBoxLayout*>(belowRow_->layout())->insertWidget(0, quickAccess_);
    } else {
        tabRow_->insertWidget(0, quickAccess_);
    }
    // Rebuilds the buttons and sets belowRow_'s visibility for the new position.
    ShowQuickAccess();
}

QStringList TRibbon::QuickAccess() const
{
    QStringList names;
    for (const QAction* action : quickCommands_) names.append(action->objectName());
    return names;
}

void TRibbon::AddToQuickAccess(QAction* action)
{
    // Null actions and commands already on the bar are ignored.
    if (!action || quickCommands_.contains(action)) return;
    quickCommands_.append(action);
    ShowQuickAccess();
}

void TRibbon::RemoveFromQuickAccess(QAction* action)
{
    // Rebuilds only when the action was actually on the bar.
    if (quickCommands_.removeAll(action) > 0) ShowQuickAccess();
}

void TRibbon::ShowQuickAccess()
{
    // Deletes every old button, including the previous customise button. takeAt returns null once
    // the layout is empty, which ends the loop.
    while (QLayoutItem* item = quickAccessLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (QAction* action : quickCommands_) {
        auto* button = new TRibbonButton(action, TRibbonButton::TSize::QuickAccess, quickAccess_);
        // Replaces the "_Button" name TRibbonButton gives itself, so this button's name differs
        // from the command's button in its group.
        button->setObjectName(action->objectName() + QStringLiteral("_Quick"));
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, button](const QPoint& at) {
                    // The button's own command goes to the menu, which offers to remove it.
                    ShowMenu(button->defaultAction(), true, button->mapToGlobal(at));
                });
        quickAccessLayout_->addWidget(button);
    }
    auto* customise = new QToolButton(quickAccess_);
    customise->setObjectName(QStringLiteral("QuickAccessCustomise"));
    customise->setArrowType(Qt::DownArrow);
    customise->setAutoRaise(true);
    customise->setFocusPolicy(Qt::NoFocus);
    customise->setToolTip(QStringLiteral("Symbolleiste für den Schnellzugriff anpassen"));
    connect(customise, &QToolButton::clicked, this, [this, customise] {
        // Opens the menu just under the button's bottom edge.
        ShowMenu(nullptr, true, customise->mapToGlobal(QPoint(0, customise->height())));
    });
    quickAccessLayout_->addWidget(customise);
    belowRow_->setVisible(qatPosition_ == QatBelow);
}

void TRibbon::SetDesignedQuickAccess(const QStringList& names)
{
    // The names are kept as given, so ResetToDesign resolves them again against the commands
    // present then. Names with no command are dropped from the bar.
    designedQuickAccess_ = names;
    quickCommands_.clear();
    for (const QString& name : names) {
        if (QAction* action = Command(name)) quickCommands_.append(action);
    }
    ShowQuickAccess();
}

TMenuState TRibbon::State() const
{
    TMenuState state;
    state.activeTab = CurrentTab();
    state.showTabGroups = showTabGroups_;
    state.qatPosition = qatPosition_;
    state.quickAccess = QuickAccess();
    return state;
}

void TRibbon::ApplyState(const TMenuState& state)
{
    // Unknown names and repeats are skipped. No rebuild is needed here, because SetQatPosition
    // calls ShowQuickAccess. SetShowTabGroups runs last and also closes any temporarily opened
    // page.
    quickCommands_.clear();
    for (const QString& name : state.quickAccess) {
        QAction* action = Command(name);
        if (action && !quickCommands_.contains(action)) quickCommands_.append(action);
    }
    SetQatPosition(state.qatPosition);
    SetCurrentTab(state.activeTab);
    SetShowTabGroups(state.showTabGroups);
}

void TRibbon::ResetToDesign()
{
    TMenuState designed;
    // The first tab becomes current; the fold state and bar position keep TMenuState's default
    // values.
    designed.activeTab = tabs_.isEmpty() ? QString() : tabs_.first()->objectName();
    designed.quickAccess = designedQuickAccess_;
    ApplyState(designed);
}

void TRibbon::ShowMenu(QAction* command, bool inQuickAccess, const QPoint& globalPos)
{
    // The menu lives on the stack; exec blocks until it closes, and the menu is destroyed on
    // return.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("RibbonMenu"));
    // A command on the bar offers removal. A command elsewhere offers adding, greyed out when it
    // is already on the bar. Without a command, only the general items follow.
    if (command && inQuickAccess) {
        menu.addAction(kRemoveFromQuickAccess, this,
                       [this, command] { RemoveFromQuickAccess(command); });
    } else if (command) {
        QAction* add =
            menu.addAction(kAddToQuickAccess, this, [this, command] { AddToQuickAccess(command); });
        add->setEnabled(!quickCommands_.contains(command));
    }
    if (command) menu.addSeparator();
    // The label always names the position the bar is not in.
    menu.addAction(qatPosition_ == QatAbove ? kQatBelow : kQatAbove, this,
                   [this] { SetQatPosition(qatPosition_ == QatAbove ? QatBelow : QatAbove); });
    menu.addSeparator();
    QAction* fold = menu.addAction(kFold, this, [this] { SetShowTabGroups(!showTabGroups_); });
    fold->setCheckable(true);
    // Checked while folded.
    fold->setChecked(!showTabGroups_);
    menu.exec(globalPos);
}

void TRibbon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& p = palette();
    // bottom() is the last row the tab bar covers, so +1 is the first row below it. A bar at y 2
    // with height 24 has bottom 25, so the body starts at 26.
    const int tabsBottom = tabBar_->geometry().bottom() + 1;
    painter.fillRect(QRect(0, 0, width(), tabsBottom), p.color(QPalette::Window));
    const QRect body(0, tabsBottom, width(), height() - tabsBottom);
    if (style_ == 0) {
        // Office 2007: the body shaded from light at the top to the window colour.
        QLinearGradient shade(body.topLeft(), body.bottomLeft());
        shade.setColorAt(0, p.color(QPalette::Button).lighter(112));
        shade.setColorAt(1, p.color(QPalette::Window).darker(104));
        painter.fillRect(body, shade);
    } else {
        painter.fillRect(body, p.color(QPalette::Button));
    }
    painter.setPen(p.color(QPalette::Mid));
    painter.drawLine(0, tabsBottom, width(), tabsBottom);
    // One line marks the seam under the tabs and one marks the ribbon's bottom edge.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void TRibbon::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The arrows depend on the viewport width, which changes with the ribbon.
    UpdateScrollButtons();
}

bool TRibbon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pages_ &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        UpdateScrollButtons();
    return QWidget::eventFilter(watched, event);
}

void TRibbon::UpdateScrollButtons()
{
    QWidget* page = pages_->currentWidget();
    // The page's minimum width is what it cannot shrink below; with no page it is 0 and nothing
    // overflows.
    const int needed = page ? page->minimumSizeHint().width() : 0;
    // A one-pixel slack avoids arrows for rounding. With a viewport of 800, a needed 801 shows
    // none and 802 shows them. While folded there is never overflow.
    const bool overflow = TabGroupsVisible() && needed > pageArea_->viewport()->width() + 1;
    QScrollBar* bar = pageArea_->horizontalScrollBar();
    // The left arrow shows only when scrolled away from the start, and the right only while more
    // remains.
    scrollLeft_->setVisible(overflow && bar->value() > bar->minimum());
    scrollRight_->setVisible(overflow && bar->value() < bar->maximum());
    // Once everything fits, or the ribbon is folded, the page returns to its start.
    if (!overflow) bar->setValue(0);
}

void TRibbon::Scroll(int direction)
{
    QScrollBar* bar = pageArea_->horizontalScrollBar();
    // Moves 60 px per click or repeat; QScrollBar clamps the value to its range.
    bar->setValue(bar->value() + direction * 60);
    UpdateScrollButtons();
}
