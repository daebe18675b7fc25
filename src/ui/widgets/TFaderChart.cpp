/*
 * Paints a fixed cross-fade picture on a 0..100 grid. A green line falls from 90 to 10 between 5
 * and 95 %, and a red one steps from 10 to 90 at 50 %. SetCrossHair clamps to 0..100 and repaints.
 * Any value above zero shades the passed part of the fade and draws a dashed cross-hair there.
 */
#include "TFaderChart.h"

#include <QPainter>
#include <QPainterPath>

TFaderChart::TFaderChart(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(120, 50);
}

void TFaderChart::SetCrossHair(double percent)
{
    x_ = std::clamp(percent, 0.0, 100.0);
    update();
}

void TFaderChart::SetColours(const QColor& background, const QColor& grid)
{
    Background = background;
    Grid = grid;
    update();
}

void TFaderChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(6, 6, -6, -6);
    p.fillRect(rect(), Background);
    const auto at = [&area](double x, double y) {
        // Percent coordinates become pixels inside a 6-pixel margin, with y rising upwards; at(50,
        // 0) is the bottom centre.
        return QPointF(area.left() + area.width() * x / 100.0,
                       area.bottom() - area.height() * y / 100.0);
    };
    p.setPen(QPen(Grid, 1));
    // Grid lines every 25 %, five each way, edges included.
    for (int step = 0; step <= 100; step += 25) {
        p.drawLine(at(step, 0), at(step, 100));
        p.drawLine(at(0, step), at(100, step));
    }
    // The part of the fade gone by: the chart's background turned towards its text colour.
    const bool dark = Background.lightnessF() < 0.5;
    if (x_ > 0)
        p.fillRect(QRectF(area.topLeft(), at(x_, 0)),
                   dark ? Background.lighter(160) : Background.darker(120));
    // A polyline through the points, then a dot of radius 3 at each mark.
    const auto line = [&](std::initializer_list<std::pair<double, double>> points,
                          std::initializer_list<std::pair<double, double>> marks,
                          const QColor& color) {
        QPainterPath path;
        bool first = true;
        for (const auto& [x, y] : points) {
            if (first)
                path.moveTo(at(x, y));
            else
                path.lineTo(at(x, y));
            first = false;
        }
        p.setPen(QPen(color, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setBrush(color);
        for (const auto& [x, y] : marks) p.drawEllipse(at(x, y), 3, 3);
    };
    line({{0, 90}, {5, 90}, {95, 10}, {100, 10}}, {{5, 90}, {95, 10}}, QColor(0, 200, 0));
    line({{0, 10}, {50, 10}, {50, 90}, {100, 90}}, {{50, 10}, {50, 90}}, QColor(220, 0, 0));
    if (x_ > 0) {
        // White on dark and black on light, so the cross-hair shows over the shading.
        p.setPen(QPen(dark ? QColor(Qt::white) : QColor(Qt::black), 1, Qt::DashLine));
        p.drawLine(at(x_, 0), at(x_, 100));
    }
}
