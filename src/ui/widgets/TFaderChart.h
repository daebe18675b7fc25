#pragma once

#include <QWidget>

// The cross-fade picture: the outgoing title's level in green, the incoming one's in red, and
// during a fade a cross-hair that moves over 0..100 % of the fade with the area behind it shown.
class TFaderChart : public QWidget {
    Q_OBJECT
public:
    explicit TFaderChart(QWidget* parent = nullptr);
    void SetCrossHair(double percent);  // 0 hides it
    double CrossHair() const { return x_; }
    QSize sizeHint() const override { return {160, 70}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double x_ = 0;
};
