#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class TDspControls;
class TEqChart;

// The deck DSP controls: tempo, sample rate, pitch, preamp and ten bands, the curve and the
// presets.
class TEqualizerPanel : public QWidget {
    Q_OBJECT
public:
    TEqualizerPanel(TDspControls& dsp, QWidget* parent = nullptr);

    // Moves the bars to the controls' positions without applying them again.
    void ShowPositions();
    // The preset list as the controls hold it (read with the settings at start), keeping the
    // chosen preset when it is still there.
    void ShowPresets();
    void SetPitchRange(int index);

    QSlider* TempoValue = nullptr;
    QSlider* SamplerateValue = nullptr;
    QSlider* PitchValue = nullptr;
    QSlider* EqPreamp = nullptr;
    std::array<QSlider*, 10> Bands = {};
    QLabel* TempoView = nullptr;
    QLabel* SamplerateView = nullptr;
    QLabel* PitchView = nullptr;
    TEqChart* Chart = nullptr;
    QComboBox* DspConfigurations = nullptr;

private:
    void FillPresets(int select);
    void UpdateViews();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDspControls& dsp_;
};
