/*
 * Draws spectrum bars into an off-screen image and copies that image to the widget in paintEvent.
 * DrawFrame advances the bar levels and renders them. SkinChanged, Clear and Repaint rebuild the
 * background from the current skin's colours without moving the bars. The image is kept at the
 * widget's size, which the opaque-paint attribute relies on.
 */
#include "TSpectrumVis.h"

#include "core/workspace/TSkinScheme.h"

#include <QPainter>

TSpectrumVis::TSpectrumVis(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SpectrumPaintbox"));
    // The back buffer covers every pixel: no background erase before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, 100);  // room for the bars in the default layout
}

TSpectrumBars::TColours TSpectrumVis::Colours() const
{
    return TSkinScheme::Of(SkinName ? SkinName() : QString()).Spectrum();
}

void TSpectrumVis::RebuildBackground(const TSpectrumBars::TColours& colours)
{
    // expandedTo keeps a zero-sized widget from producing a null image: a 0×0 box becomes a 1×1
    // buffer.
    const QSize box = size().expandedTo(QSize(1, 1));
    if (backBuffer_.size() != box) {
        backBuffer_ = QImage(box, QImage::Format_RGB32);
        ++rebuilds_;
    }
    backBuffer_.fill(QColor::fromRgb(colours.background));
}

void TSpectrumVis::DrawFrame(std::span<const float> magnitudes)
{
    if (!bars_.Ready) return;
    bars_.Ready = false;
    const TSpectrumBars::TColours colours = Colours();
    RebuildBackground(colours);
    bars_.Advance(magnitudes, backBuffer_.height());
    Render(colours);
    bars_.Ready = true;
}

void TSpectrumVis::SkinChanged()
{
    // Skipped while a frame is being drawn, since Ready is false for that whole time.
    if (!bars_.Ready) return;
    const TSpectrumBars::TColours colours = Colours();
    RebuildBackground(colours);
    Render(colours);
}

void TSpectrumVis::Render(const TSpectrumBars::TColours& colours)
{
    const int w = backBuffer_.width();
    const int h = backBuffer_.height();
    {
        // The painter lives only in this block, so it has finished with the image before the
        // repaint is requested.
        QPainter p(&backBuffer_);
        const QColor cap = QColor::fromRgb(colours.cap);
        const QColor bar = QColor::fromRgb(colours.bar);
        const int visible = TSpectrumBars::VisibleBars(w);
        for (int i = 0; i < visible; ++i) {
            const TSpectrumBars::TBarPlace at = bars_.Place(i, w, h);
            if (bars_.DrawCaps) p.fillRect(at.left, at.capY, at.width, 1, cap);
            // A bar whose top is at or below its baseline has no height and draws nothing, while
            // its cap is still drawn.
            if (at.top < at.baseline)
                p.fillRect(at.left, at.top, at.width, at.baseline - at.top, bar);
        }
    }
    update();
}

void TSpectrumVis::Clear()
{
    RebuildBackground(Colours());
    update();
}

void TSpectrumVis::Repaint()
{
    if (backBuffer_.size() != size()) RebuildBackground(Colours());
    update();
}

void TSpectrumVis::paintEvent(QPaintEvent*)
{
    if (backBuffer_.size() != size()) RebuildBackground(Colours());
    QPainter p(this);
    p.drawImage(0, 0, backBuffer_);
}
