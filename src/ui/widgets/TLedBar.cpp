/*
 * A vertical progress bar painted as 3-pixel LEDs from the bottom up. Each LED is coloured by the
 * section its upper value falls in and darkened when it lies above the current value.
 */
#include "TLedBar.h"

#include <QPainter>

TLedBar::TLedBar(QWidget* parent) : QProgressBar(parent)
{
    setOrientation(Qt::Vertical);
    setRange(0, 33000);
    setValue(0);
    setTextVisible(false);
    setMinimumWidth(8);
}

void TLedBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Background);
    constexpr int kLed = 3;  // pixels per LED, with one pixel between
    // A bar 122 pixels high gives 30 LEDs, and 16500 of 0..33000 lights 15 of them.
    const int leds = std::max(1, (height() - 2) / (kLed + 1));
    const int span = std::max(1, maximum() - minimum());
    const int lit = int(qint64(value() - minimum()) * leds / span);
    for (int i = 0; i < leds; ++i) {
        // An LED stands for its upper value. With 30 LEDs over 0..33000, the first reaches 1100
        // and is green.
        const int at = minimum() + int(qint64(i + 1) * span / leds);
        QColor colour = at <= Section1   ? QColor(0, 220, 0)
                        : at <= Section2 ? QColor(230, 230, 0)
                        : at <= Section3 ? QColor(255, 140, 0)
                                         : QColor(230, 0, 0);
        if (i >= lit) colour = colour.darker(400);
        const int y = height() - 1 - (i + 1) * (kLed + 1);
        p.fillRect(QRect(1, y + 1, width() - 2, kLed), colour);
    }
}
