#pragma once

#include <QWidget>

#include <array>

// The equaliser curve: the band values in blue, the effective gains with preamp in green.
class TEqChart : public QWidget {
    Q_OBJECT
public:
    explicit TEqChart(QWidget* parent = nullptr);
    void SetValues(const std::array<double, 10>& bands, const std::array<double, 10>& gains,
                   double preamp);
    QSize sizeHint() const override { return {220, 70}; }
    // The skin's colours: the chart with its frame, and the area behind the curves.
    void SetColours(const QColor& chart, const QColor& area);
    QColor Chart{0x20, 0x20, 0x20};
    QColor Area{0x20, 0x20, 0x20};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<double, 10> bands_ = {};
    std::array<double, 10> gains_ = {};
    double preamp_ = 0;
};
