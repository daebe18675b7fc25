#pragma once

#include <QByteArray>
#include <QWidget>

class QLabel;
class QToolButton;
class TLedBar;
class TMonitor;
class TSideControls;
class TTrackBar;
class TValueView;

// The panel "Monitor": transport, the hand-over buttons, position and volume bars, the three
// time displays, two LED meters, the cover and the title of the pre-listening player. It shows
// TMonitor's view and forwards the operator to it.
class TMonitorPanel : public QWidget {
    Q_OBJECT
public:
    explicit TMonitorPanel(TMonitor& monitor, QWidget* parent = nullptr);
    ~TMonitorPanel() override;

    void ShowView();
    // The title's cover; an empty one shows the default picture.
    void ShowCover(const QByteArray& cover);

    QToolButton* MonitorPlay = nullptr;
    QToolButton* MonitorStop = nullptr;
    QToolButton* MonitorPause = nullptr;
    QToolButton* FadeInMonitor = nullptr;
    QToolButton* PreloadMonitor = nullptr;
    QToolButton* MonitorToWishlist = nullptr;
    TTrackBar* MonitorPosition = nullptr;
    TTrackBar* MonitorVolume = nullptr;
    TValueView* Monitor_Time = nullptr;
    TValueView* Monitor_Elapsed = nullptr;
    TValueView* Monitor_Duration = nullptr;
    TLedBar* MonitorLeftChannel = nullptr;
    TLedBar* MonitorRightChannel = nullptr;
    QLabel* Monitor_Cover = nullptr;
    QLabel* MonitorTitle = nullptr;

private:
    TMonitor& monitor_;
    TSideControls* controls_ = nullptr;
};
