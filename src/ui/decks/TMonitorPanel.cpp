/*
 * Builds the monitor panel's widgets and layout, then hands the position bar, volume bar, pause
 * button, title label and both meters to a TSideControls, which forwards their input to the
 * monitor and draws its view on them. The remaining buttons are wired straight to TMonitor here.
 * Redrawing follows the monitor: ViewChanged redraws the whole view and LevelShown feeds the
 * meters, while ShowCover is called from outside with a title's picture. controls_ has to exist
 * before the first ShowView, which uses it.
 */
#include "TMonitorPanel.h"

#include "TSideControls.h"
#include "core/decks/TMonitor.h"
#include "ui/widgets/HintButton.h"
#include "ui/widgets/TLedBar.h"
#include "ui/widgets/TTrackBar.h"
#include "ui/widgets/TValueView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a seven-segment time display with a 40-pixel caption whose value area is wider for the
// tall displays: height 23 gives at least 40 + 96 = 136 by 27 pixels, height 16 gives 40 + 64 =
// 104 by 20. It shows TMonitor::ZeroTime() until the first view arrives.
TValueView* MakeTime(QWidget* parent, const char* name, const QString& caption, int height)
{
    auto* view = new TValueView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->Sensor.Name = caption;
    view->Options.DisplHeight = height;
    view->Options.NameWidth = 40;
    view->Options.ValueBackColor = QColor(0x50, 0x50, 0x50);
    view->Options.ValueColor = QColor(0x00, 0xFF, 0x00);  // lime
    view->DigitalSettings.SevenSegment = true;
    view->Adjustment = TValueView::TAdjustment::Right;
    view->setMinimumHeight(height + 4);
    view->setMinimumWidth(40 + (height >= 23 ? 96 : 64));
    view->SetValueText(TMonitor::ZeroTime());
    return view;
}

}  // namespace

TMonitorPanel::TMonitorPanel(TMonitor& monitor, QWidget* parent)
    : QWidget(parent), monitor_(monitor)
{
    setObjectName(QStringLiteral("MonitorPanelContent"));
    MonitorPlay =
        MakeHintButton(this, "MonitorPlay", QStringLiteral("Monitor Start"), QStyle::SP_MediaPlay);
    MonitorPause = MakeHintButton(this, "MonitorPause", QStringLiteral("Monitor Pause"),
                                  QStyle::SP_MediaPause);
    // Checkable so the button can show the view's pauseDown; its click, with the down state,
    // reaches PauseButton through TSideControls rather than through a connection in this file.
    MonitorPause->setCheckable(true);
    MonitorStop =
        MakeHintButton(this, "MonitorStop", QStringLiteral("Monitor Stop"), QStyle::SP_MediaStop);
    FadeInMonitor =
        MakeHintButton(this, "FadeInMonitor", QStringLiteral("Zu Monitortitel überblenden"),
                       QStyle::SP_MediaSeekForward);
    FadeInMonitor->setText(QStringLiteral("Überblenden"));
    FadeInMonitor->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    PreloadMonitor = MakeHintButton(this, "PreloadMonitor", QStringLiteral("Monitortitel vorladen"),
                                    QStyle::SP_ArrowUp);
    MonitorToWishlist = MakeHintButton(this, "MonitorToWishlist",
                                       QStringLiteral("Monitortitel der Wunschliste hinzufügen"),
                                       QStyle::SP_FileIcon);

    MonitorPosition = new TTrackBar(Qt::Horizontal, this);
    MonitorPosition->setObjectName(QStringLiteral("MonitorPosition"));
    // Only a start range: TSideControls::Show replaces it with the view's positionMax.
    MonitorPosition->setRange(0, 100);
    MonitorPosition->setTickPosition(QSlider::TicksBothSides);
    MonitorVolume = new TTrackBar(Qt::Vertical, this);
    MonitorVolume->setObjectName(QStringLiteral("MonitorVolume"));
    MonitorVolume->setRange(0, 100);
    // Set before TSideControls connects valueChanged, so this start value triggers no player call;
    // Show later replaces it with the view's volumePosition.
    MonitorVolume->setValue(TSidePlayer::kStartPosition);
    MonitorVolume->setInvertedAppearance(true);  // position 0 (full volume) at the top
    MonitorVolume->setTickPosition(QSlider::TicksBothSides);
    MonitorVolume->setTickInterval(10);
    Monitor_Time = MakeTime(this, "Monitor_Time", QStringLiteral("Zeit:"), 23);
    Monitor_Elapsed = MakeTime(this, "Monitor_Elapsed", QStringLiteral("Rest:"), 23);
    Monitor_Duration = MakeTime(this, "Monitor_Duration", QStringLiteral("Dauer:"), 16);
    MonitorLeftChannel = new TLedBar(this);
    MonitorLeftChannel->setObjectName(QStringLiteral("MonitorLeftChannel"));
    MonitorRightChannel = new TLedBar(this);
    MonitorRightChannel->setObjectName(QStringLiteral("MonitorRightChannel"));
    Monitor_Cover = new QLabel(this);
    Monitor_Cover->setObjectName(QStringLiteral("Monitor_Cover"));
    Monitor_Cover->setFixedSize(96, 96);
    Monitor_Cover->setAlignment(Qt::AlignCenter);
    Monitor_Cover->setFrameShape(QFrame::StyledPanel);
    MonitorTitle = new QLabel(this);
    MonitorTitle->setObjectName(QStringLiteral("MonitorTitle"));
    MonitorTitle->setTextFormat(Qt::RichText);
    MonitorTitle->setMinimumHeight(36);

    auto* transport = new QHBoxLayout;
    for (QToolButton* b :
         {MonitorPlay, MonitorPause, MonitorStop, FadeInMonitor, PreloadMonitor, MonitorToWishlist})
        transport->addWidget(b);
    transport->addStretch();
    auto* times = new QVBoxLayout;
    times->addWidget(Monitor_Time);
    times->addWidget(Monitor_Elapsed);
    times->addWidget(Monitor_Duration);
    auto* middle = new QHBoxLayout;
    middle->addWidget(Monitor_Cover, 0, Qt::AlignTop);
    middle->addLayout(times, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(transport);
    left->addLayout(middle);
    left->addWidget(MonitorPosition);
    left->addWidget(MonitorTitle);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left, 1);
    layout->addWidget(MonitorVolume);
    layout->addWidget(MonitorLeftChannel);
    layout->addWidget(MonitorRightChannel);

    // The list must follow the field order of TSideControls::Widgets: position, volume, pause,
    // title, left meter, right meter.
    controls_ = new TSideControls(monitor_,
                                  {MonitorPosition, MonitorVolume, MonitorPause, MonitorTitle,
                                   MonitorLeftChannel, MonitorRightChannel},
                                  this);
    connect(&monitor_, &TSidePlayer::ViewChanged, this, [this] { ShowView(); });
    // Both channels arrive packed in one 32-bit level; TSideControls splits them and applies the
    // meter rule.
    connect(&monitor_, &TSidePlayer::LevelShown, this,
            [this](quint32 level) { controls_->ShowLevel(level); });
    // MonitorPause gets no connection here because TSideControls already routes its clicks.
    connect(MonitorPlay, &QToolButton::clicked, this, [this] { monitor_.PlayButton(); });
    connect(MonitorStop, &QToolButton::clicked, this, [this] { monitor_.StopButton(); });
    connect(FadeInMonitor, &QToolButton::clicked, this, [this] { monitor_.FadeInMonitor(); });
    connect(PreloadMonitor, &QToolButton::clicked, this, [this] { monitor_.PreloadMonitor(); });
    connect(MonitorToWishlist, &QToolButton::clicked, this,
            [this] { monitor_.MonitorToWishlist(); });
    // An empty cover shows the default picture, so the frame is not blank before the first title.
    ShowCover({});
    // Draws the monitor's current view at once instead of waiting for its first ViewChanged.
    ShowView();
}

TMonitorPanel::~TMonitorPanel() = default;

void TMonitorPanel::ShowView()
{
    // TSideControls draws the bars, pause state and title; the three time texts are the only part
    // this panel writes itself.
    const TMonitor::TView& view = monitor_.View();
    controls_->Show(view);
    Monitor_Time->SetValueText(view.timeText);
    Monitor_Elapsed->SetValueText(view.remainingText);
    Monitor_Duration->SetValueText(view.durationText);
}

void TMonitorPanel::ShowCover(const QByteArray& cover)
{
    QPixmap picture;
    // A cover that is empty or that QPixmap cannot decode leaves a null pixmap, and both cases
    // fall back to the drive icon.
    if (!cover.isEmpty()) picture.loadFromData(cover);
    if (picture.isNull()) picture = style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(92, 92);
    // Scaled into the 96 by 96 label less 4 pixels for the frame, keeping the aspect ratio: a 300
    // by 200 cover becomes 92 by 61.
    Monitor_Cover->setPixmap(picture.scaled(Monitor_Cover->size() - QSize(4, 4),
                                            Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
