#pragma once

#include <QProgressBar>

// A vertical LED level bar: lit segments green up to the first section end, then yellow, orange
// and red, unlit ones dark. Shows value() of its range like a progress bar.
class TLedBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TLedBar(QWidget* parent = nullptr);

    // Where the green, yellow and orange sections end (values of the range).
    int Section1 = 20000;
    int Section2 = 30000;
    int Section3 = 32000;
    QColor Background{0x50, 0x50, 0x50};

    QSize sizeHint() const override { return {12, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
