/*
 * Lays out one ribbon tab's groups in a row that a trailing stretch keeps packed to the left;
 * groups are found again by their object name.
 */
#include "TRibbonTab.h"

#include "TRibbonGroup.h"

#include <QHBoxLayout>

TRibbonTab::TRibbonTab(const QString& caption, const QString& name, QWidget* parent)
    : QWidget(parent), caption_(caption)
{
    setObjectName(name);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(3, 2, 3, 2);
    layout_->setSpacing(3);
    layout_->addStretch(1);
}

TRibbonGroup* TRibbonTab::AddGroup(const QString& caption, const QString& name)
{
    auto* group = new TRibbonGroup(caption, name, this);
    // count() - 1 is the stretch's index, so each new group goes just before it and to the right
    // of the earlier ones.
    layout_->insertWidget(layout_->count() - 1, group);
    groups_.append(group);
    emit GroupAdded(group);
    return group;
}

TRibbonGroup* TRibbonTab::Group(const QString& name) const
{
    for (TRibbonGroup* group : groups_) {
        if (group->objectName() == name) return group;
    }
    return nullptr;
}
