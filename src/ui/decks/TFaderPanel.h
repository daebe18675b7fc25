#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class TFaderChart;

// The fader: fade time, its chart and the fade button.
class TFaderPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFaderPanel(QWidget* parent = nullptr);
    void SetFadeTime(int tenths);

    QSlider* FadeTime = nullptr;
    QLabel* FadeTimeLabel = nullptr;
    TFaderChart* Chart = nullptr;
    QPushButton* FadeBtn = nullptr;

signals:
    void FadeTimeChanged(int tenths);
    void FadeClicked();
};
