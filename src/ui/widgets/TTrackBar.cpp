/*
 * Paints a slider in three passes: groove and ticks, then a band over the selected range, then the
 * handle, so the band sits under the handle. SetSelection stores the range in slider values,
 * paintEvent orders and clamps it, and PaintSelection maps it to pixels along the groove.
 */
#include "TTrackBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

TTrackBar::TTrackBar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void TTrackBar::SetSelection(int start, int end)
{
    // An unchanged range skips the repaint.
    if (start == selStart_ && end == selEnd_) return;
    selStart_ = start;
    selEnd_ = end;
    update();
}

void TTrackBar::paintEvent(QPaintEvent*)
{
    // Groove and ticks first, then the marked range, the handle on top.
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    // The ends are ordered and clamped to the slider range, so SetSelection(80, 20) on a 0..50
    // slider marks 20..50.
    const int low = std::clamp(std::min(selStart_, selEnd_), minimum(), maximum());
    const int high = std::clamp(std::max(selStart_, selEnd_), minimum(), maximum());
    if (low != high) PaintSelection(painter, option, low, high);
    option.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

void TTrackBar::PaintSelection(QPainter& painter, const QStyleOptionSlider& option, int low,
                               int high)
{
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const bool horizontal = orientation() == Qt::Horizontal;
    // The handle's centre travels over the groove less one handle length.
    const int span =
        horizontal ? groove.width() - handle.width() : groove.height() - handle.height();
    // Example: a horizontal groove 200 wide starting at x=0 with a 20-pixel handle gives span 180
    // and offset 10, so the minimum maps to x=10 and the maximum to x=190, the handle's centre at
    // either end.
    const int offset =
        (horizontal ? groove.left() + handle.width() / 2 : groove.top() + handle.height() / 2);
    const auto pixel = [&](int value) {
        return offset + QStyle::sliderPositionFromValue(minimum(), maximum(), value, span,
                                                        option.upsideDown);
    };
    // upsideDown can reverse the mapping, which is why the band is built from min and max of the
    // two pixels.
    const int a = pixel(low);
    const int b = pixel(high);
    // A QRect made from two points includes both, so the band is five pixels thick, centred on the
    // groove.
    QRect band = horizontal ? QRect(QPoint(std::min(a, b), groove.center().y() - 2),
                                    QPoint(std::max(a, b), groove.center().y() + 2))
                            : QRect(QPoint(groove.center().x() - 2, std::min(a, b)),
                                    QPoint(groove.center().x() + 2, std::max(a, b)));
    QColor fill = palette().color(QPalette::Highlight);
    if (!isEnabled()) fill.setAlpha(110);
    painter.fillRect(band, fill);
}
