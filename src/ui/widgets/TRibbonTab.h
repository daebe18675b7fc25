#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class TRibbonGroup;

// One tab page of the ribbon: its groups side by side, from the left.
class TRibbonTab : public QWidget {
    Q_OBJECT
public:
    TRibbonTab(const QString& caption, const QString& name, QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    TRibbonGroup* AddGroup(const QString& caption, const QString& name);
    TRibbonGroup* Group(const QString& name) const;
    const QList<TRibbonGroup*>& Groups() const { return groups_; }

signals:
    void GroupAdded(TRibbonGroup* group);

private:
    QString caption_;
    QHBoxLayout* layout_ = nullptr;
    QList<TRibbonGroup*> groups_;
};
