/*
 * Paints twelve spokes around the centre, each one fainter the further it lies behind the phase
 * that Step advances.
 */
#include "TSpinner.h"

#include <QPainter>

TSpinner::TSpinner(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void TSpinner::Step()
{
    phase_ = (phase_ + 1) % 12;
    repaint();
}

void TSpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const QColor base = palette().color(QPalette::Highlight);
    for (int i = 0; i < 12; ++i) {
        QColor c = base;
        // With phase_ 3, spoke 2 gets (12+2-3)%12 = 11, full opacity, and spoke 3 gets 0, the
        // faintest at 0.15.
        c.setAlphaF(0.15 + 0.85 * ((12 + i - phase_) % 12) / 11.0);
        p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -10), QPointF(0, -20));
        p.rotate(30);
    }
}
