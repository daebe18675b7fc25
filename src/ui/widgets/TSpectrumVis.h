#pragma once

#include "core/views/TSpectrumBars.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <span>

// The spectrum's paint box: each frame is drawn into an off-screen image (the back buffer) and
// the image is copied to the screen once. Window thread only.
class TSpectrumVis : public QWidget {
    Q_OBJECT
public:
    explicit TSpectrumVis(QWidget* parent = nullptr);

    // Renders one frame of at least 256 magnitudes and shows it; a frame that arrives while one
    // is drawn is dropped.
    void DrawFrame(std::span<const float> magnitudes);
    // The background only: the bars leave the view, their levels stay.
    void Clear();
    // After a resize: the back buffer is rebuilt when its size is off.
    void Repaint();
    // The skin changed: the bars stand where they stood, in the new colours.
    void SkinChanged();

    const QImage& BackBuffer() const { return backBuffer_; }
    const TSpectrumBars& Bars() const { return bars_; }
    // How many times the back buffer was made anew at another size.
    int Rebuilds() const { return rebuilds_; }

    // The skin's name, read at the start of every frame.
    std::function<QString()> SkinName;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Sizes the back buffer to the box and fills it with the background colour.
    void RebuildBackground(const TSpectrumBars::TColours& colours);
    TSpectrumBars::TColours Colours() const;
    // The bars at their present heights into the back buffer, and on the screen.
    void Render(const TSpectrumBars::TColours& colours);

    TSpectrumBars bars_;
    QImage backBuffer_;
    int rebuilds_ = 0;
};
