#pragma once

#include "core/views/TLevelMeter.h"
#include "core/workspace/TDeckOnAir.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QSlider;
class QToolButton;
class TPlayerTitle;
class TValueView;

// The panel of one deck: title, times, audio information, position bar, meter, cover, play.
class TDeckPanel : public QWidget {
    Q_OBJECT
public:
    TDeckPanel(int deck, QWidget* parent = nullptr);

    void ShowTitle(TPlayerTitle* title, const QByteArray& cover);
    void ShowPosition(double position, double length);
    // A level as the deck's channel gives it; the meter rule makes the meter's value of it.
    void ShowLevel(uint32_t level);
    // On air, paused, waiting or empty: the panel's frame and caption follow at once.
    void ShowOnAir(const TDeckOnAir& onAir);
    const TDeckOnAir& OnAir() const { return onAir_; }

    // "%02d:%02d.%01d" of whole minutes, seconds and tenths, all truncated.
    static QString TimeText(double seconds);
    static QString TitleMarkup(TPlayerTitle* title);

    QLabel* Title = nullptr;
    QLabel* OnAirCaption = nullptr;  // "AUF SENDUNG", "PAUSE", "BEREIT"
    TValueView* Time = nullptr;
    TValueView* Elapsed = nullptr;
    TValueView* Duration = nullptr;
    TValueView* Bitrate = nullptr;
    TValueView* Samplerate = nullptr;
    TValueView* Mode = nullptr;
    QSlider* TrackBar = nullptr;
    QProgressBar* Peak = nullptr;
    QLabel* Cover = nullptr;
    QToolButton* Play = nullptr;
    QToolButton* Folder = nullptr;
    QToolButton* MonitorBtn = nullptr;  // PL1_Monitor, PL2_Monitor

    // Whether the deck may seek now; while it answers false the bar ignores mouse and keys.
    std::function<bool()> MaySeek;

signals:
    void PlayClicked();
    void FolderClicked();
    void MonitorClicked();
    void SeekRequested(qint64 ms);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int deck_;
    double length_ = 0;
    int seekState_ = 0;  // 0 idle, 1 keyboard, 2 mouse
    TLevelMeter meter_;
    TDeckOnAir onAir_;
};
