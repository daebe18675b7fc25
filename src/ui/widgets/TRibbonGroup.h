#pragma once

#include <QFrame>
#include <QList>

class QAction;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TRibbonButton;

// A named group of a ribbon tab: large buttons stand in columns of their own, small buttons and
// small widgets fill columns of three rows, the caption runs along the bottom. An empty group is
// hidden and shows itself when the first item is added. Colours come from the palette.
class TRibbonGroup : public QFrame {
    Q_OBJECT
public:
    static constexpr int kRows = 3;

    TRibbonGroup(const QString& caption, const QString& name, QWidget* parent = nullptr);

    QString Caption() const;

    TRibbonButton* AddLargeAction(QAction* action);
    TRibbonButton* AddSmallAction(QAction* action);
    // A widget in a row of a small column, with a caption before it when one is given
    // ("Layouts:").
    void AddWidget(QWidget* widget, const QString& caption = QString());
    // A widget over the full height of the group (a gallery, a vertical slider).
    void AddLargeWidget(QWidget* widget);
    // The next small item begins a new column.
    void EndColumn();

    // The commands of the group's buttons, in their order.
    QList<QAction*> Actions() const;
    bool IsEmpty() const { return items_ == 0; }

    // 0 "Office 2007": framed groups with a shaded caption; 1 "Office 2010": flat groups
    // divided by lines.
    void SetRibbonStyle(int style);

signals:
    // A button of the group was clicked with the right button: the ribbon offers its menu.
    void ButtonMenuRequested(QAction* action, const QPoint& globalPos);
    // A command ran from one of the group's buttons.
    void CommandTriggered();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* SmallColumn();
    void Added();
    TRibbonButton* Button(QAction* action, int size);

    QHBoxLayout* columns_ = nullptr;
    QVBoxLayout* smallColumn_ = nullptr;
    int smallRows_ = 0;
    int items_ = 0;
    int style_ = 0;
    QLabel* caption_ = nullptr;
    QList<QAction*> actions_;
};
