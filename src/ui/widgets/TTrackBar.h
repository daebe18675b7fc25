#pragma once

#include <QSlider>

class QStyleOptionSlider;

// A slider that also marks a range of its scale, the way a track bar shows its selection: the
// played part of a title, or the volume that really sounds while the thumb shows the chosen one.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The marked range in slider values; start == end marks nothing.
    void SetSelection(int start, int end);
    int SelectionStart() const { return selStart_; }
    int SelectionEnd() const { return selEnd_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintSelection(QPainter& painter, const QStyleOptionSlider& option, int low, int high);

    int selStart_ = 0;
    int selEnd_ = 0;
};
