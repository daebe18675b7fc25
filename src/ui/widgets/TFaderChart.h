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
    // The skin's colours: chart, frame and area; the grid lines.
    void SetColours(const QColor& background, const QColor& grid);
    QColor Background{0x20, 0x20, 0x20};
    QColor Grid{0x40, 0x40, 0x40};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double x_ = 0;
};
