/*
 * Draws the equaliser chart. SetValues and SetColours store their inputs and repaint. paintEvent
 * draws the preamp as a dashed line, the bands as a blue curve and the gains as a green curve with
 * dots.
 */
#include "TEqChart.h"

#include <QPainter>
#include <QPainterPath>

TEqChart::TEqChart(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(160, 50);
}

void TEqChart::SetValues(const std::array<double, 10>& bands, const std::array<double, 10>& gains,
                         double preamp)
{
    bands_ = bands;
    gains_ = gains;
    preamp_ = preamp;
    update();
}

void TEqChart::SetColours(const QColor& chart, const QColor& area)
{
    Chart = chart;
    Area = area;
    update();
}

void TEqChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Chart);
    const QRectF area = QRectF(rect()).adjusted(8, 6, -8, -6);
    p.fillRect(area, Area);
    // -24..+24 dB covers bands and preamp together.
    const auto at = [&area](int band, double dB) {
        // Band 0 lies at the left edge and band 9 at the right. 0 dB is the vertical centre, so
        // +24 dB reaches the top and -12 dB lies halfway down.
        return QPointF(area.left() + area.width() * band / 9.0,
                       area.center().y() - area.height() / 2 * dB / 24.0);
    };
    // The preamp line's grey follows the area's lightness.
    p.setPen(QPen(Area.lightnessF() < 0.5 ? QColor(0x60, 0x60, 0x60) : QColor(0xA0, 0xA0, 0xA0), 1,
                  Qt::DashLine));
    p.drawLine(at(0, preamp_), at(9, preamp_));
    const auto curve = [&](const std::array<double, 10>& values, const QColor& color, bool marks) {
        QPainterPath path(at(0, values[0]));
        for (int b = 1; b < 10; ++b) path.lineTo(at(b, values[size_t(b)]));
        p.setPen(QPen(color, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        if (!marks) return;
        p.setBrush(color);
        for (int b = 0; b < 10; ++b) p.drawEllipse(at(b, values[size_t(b)]), 2.5, 2.5);
    };
    curve(bands_, QColor(60, 120, 255), false);
    curve(gains_, QColor(0, 200, 0), true);
}
