#pragma once

#include <QWidget>

// A circular busy indicator: twelve spokes, the bright one moving on each Step().
class TSpinner : public QWidget {
    Q_OBJECT
public:
    explicit TSpinner(QWidget* parent = nullptr);
    void Step();
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int phase_ = 0;
};
