/*
 * Builds one deck's panel: the title table, time and format readouts, a seek bar, a peak meter,
 * the cover and three buttons, with the on-air state shown as a caption and a coloured frame
 * painted around the panel. ShowTitle resets everything for a newly loaded title, ShowPosition
 * follows playback, ShowLevel feeds the meter, and ShowOnAir sets the caption and frame colour.
 * Seeking runs through seekState_, where 0 is idle, 1 a keyboard seek and 2 a mouse drag. While it
 * is not 0, ShowPosition leaves the bar and times alone, and SeekRequested fires with milliseconds
 * only when the seek ends. The bar's event filter blocks input while MaySeek says no.
 */
#include "TDeckPanel.h"

#include "core/titles/PlayerTitleInfo.h"
#include "core/titles/TPlayerTitle.h"
#include "ui/widgets/TValueView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kFrame = 4;  // pixels of the on-air frame

// Builds one readout: displays 23 pixels or taller show green values and smaller ones yellow, and
// the minimum width is the name column plus the room for the value plus the unit column, e.g.
// Bitrate 45 + 52 + 34 = 131 pixels and Time 45 + 84 = 129.
TValueView* MakeView(QWidget* parent, const QString& name, const QString& objectName, int height,
                     int nameWidth, const QString& unit = {})
{
    auto* v = new TValueView(parent);
    v->setObjectName(objectName);
    v->Sensor.Name = name;
    v->Sensor.Unit = unit;
    v->Options.ShowUnit = !unit.isEmpty();
    v->Options.UnitWidth = 34;
    v->Options.DisplHeight = height;
    v->Options.NameWidth = nameWidth;
    v->Options.ValueBackColor = QColor(0x50, 0x50, 0x50);
    v->Options.ValueColor = height >= 23 ? QColor(Qt::green) : QColor(Qt::yellow);
    v->Adjustment = TValueView::TAdjustment::Right;
    v->setMinimumHeight(height + 4);
    // Room for "00:00.0" and "44100" in their segments, no more: both decks and the fader fit
    // beside each other on a 1280-pixel screen.
    v->setMinimumWidth(nameWidth + (height >= 23 ? 84 : 52) +
                       (unit.isEmpty() ? 0 : v->Options.UnitWidth));
    return v;
}

// Gives the tag text, or "--" when it is empty.
QString TagOrDashes(const QString& text)
{
    return TPlayerTitle::TagText(text).isEmpty() ? QStringLiteral("--")
                                                 : TPlayerTitle::TagText(text);
}

}  // namespace

QString TDeckPanel::TimeText(double seconds)
{
    return PlayTimeText(seconds);
}

// A null title, or one without a valid marker, shows "--" in all three rows; the values are
// HTML-escaped, the labels are not.
QString TDeckPanel::TitleMarkup(TPlayerTitle* title)
{
    const bool valid = title && title->HasValidMarker();
    const auto cell = [](const QString& label, const QString& value) {
        return QStringLiteral("<tr><td width=\"60\">%1</td><td><b>%2</b></td></tr>")
            .arg(label, value.toHtmlEscaped());
    };
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">") +
           cell(QStringLiteral("Interpret:"),
                valid ? TagOrDashes(title->Interpret) : QStringLiteral("--")) +
           cell(QStringLiteral("Titel:"),
                valid ? TagOrDashes(title->Title) : QStringLiteral("--")) +
           cell(QStringLiteral("Album:"),
                valid ? TagOrDashes(title->Album) : QStringLiteral("--")) +
           QStringLiteral("</table>");
}

TDeckPanel::TDeckPanel(int deck, QWidget* parent) : QWidget(parent), deck_(deck)
{
    // Object names take the prefix PL1_ or PL2_ from the zero-based deck index, e.g. deck 0 gives
    // PL1_Time.
    const QString prefix = QStringLiteral("PL%1_").arg(deck + 1);
    setObjectName(prefix + QStringLiteral("Panel"));
    Title = new QLabel(this);
    Title->setObjectName(prefix + QStringLiteral("Title"));
    Title->setTextFormat(Qt::RichText);
    // A long title is cut at the panel's edge rather than widening the panel past its dock.
    Title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    OnAirCaption = new QLabel(this);
    OnAirCaption->setObjectName(prefix + QStringLiteral("OnAir"));
    OnAirCaption->setAlignment(Qt::AlignCenter);
    {
        QFont caption = OnAirCaption->font();
        caption.setBold(true);
        caption.setPointSizeF(caption.pointSizeF() * 1.15);
        OnAirCaption->setFont(caption);
        // The longest caption with its padding, so that no state is cut.
        OnAirCaption->setMinimumWidth(
            QFontMetrics(caption).horizontalAdvance(TDeckOnAir{TDeckRowState::Playing}.Caption()) +
            24);
    }
    Time = MakeView(this, QStringLiteral("Zeit:"), prefix + QStringLiteral("Time"), 23, 45);
    Elapsed = MakeView(this, QStringLiteral("Rest:"), prefix + QStringLiteral("Elapsed"), 23, 45);
    Duration =
        MakeView(this, QStringLiteral("Dauer:"), prefix + QStringLiteral("Duration"), 16, 45);
    Bitrate = MakeView(this, QStringLiteral("Bitrate:"), prefix + QStringLiteral("Bitrate"), 16, 45,
                       QStringLiteral(" kbps"));
    Samplerate = MakeView(this, QStringLiteral("Rate:"), prefix + QStringLiteral("Samplerate"), 16,
                          45, QStringLiteral(" Hz"));
    Mode = MakeView(this, QStringLiteral("Mode:"), prefix + QStringLiteral("Mode"), 16, 45);
    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setObjectName(prefix + QStringLiteral("TrackBar"));
    // ShowTitle at the end of the constructor replaces this with the title length in milliseconds,
    // or 100 again when there is no title.
    TrackBar->setRange(0, 100);
    Peak = new QProgressBar(this);
    Peak->setObjectName(prefix + QStringLiteral("Peak"));
    // This range matches the clamp in ShowLevel.
    Peak->setRange(0, 32768);
    Peak->setTextVisible(false);
    Peak->setMaximumHeight(8);
    Cover = new QLabel(this);
    Cover->setObjectName(prefix + QStringLiteral("Cover"));
    Cover->setFixedSize(84, 84);
    Cover->setAlignment(Qt::AlignCenter);
    Cover->setFrameShape(QFrame::StyledPanel);
    Play = new QToolButton(this);
    Play->setObjectName(prefix + QStringLiteral("Play"));
    Play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    Play->setIconSize(QSize(32, 32));
    Play->setToolTip(QStringLiteral("Play"));
    connect(Play, &QToolButton::clicked, this, &TDeckPanel::PlayClicked);
    Folder = new QToolButton(this);
    Folder->setObjectName(prefix + QStringLiteral("Folder"));
    Folder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Folder->setToolTip(QStringLiteral("Zeige Ordner im Musik Navigator"));
    connect(Folder, &QToolButton::clicked, this, &TDeckPanel::FolderClicked);
    MonitorBtn = new QToolButton(this);
    MonitorBtn->setObjectName(prefix + QStringLiteral("Monitor"));
    MonitorBtn->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    MonitorBtn->setToolTip(QStringLiteral("Titel im Monitor abspielen"));
    connect(MonitorBtn, &QToolButton::clicked, this, &TDeckPanel::MonitorClicked);

    // Seeking: the bar shows where it is dragged, the deck seeks on release.
    connect(TrackBar, &QSlider::sliderPressed, this, [this] {
        // Only an idle bar enters drag state; during a keyboard seek a drag neither updates the
        // times nor emits, and its release returns the state to idle.
        if (seekState_ == 0) seekState_ = 2;
    });
    connect(TrackBar, &QSlider::sliderMoved, this, [this](int ms) {
        if (seekState_ != 2) return;
        // The slider value is in milliseconds, so 83500 shows 83.5 seconds in Time and the length
        // minus that in Elapsed.
        Time->SetValueText(TimeText(ms * 0.001));
        Elapsed->SetValueText(TimeText(length_ - ms * 0.001));
    });
    connect(TrackBar, &QSlider::sliderReleased, this, [this] {
        // Only a drag emits; the state is cleared either way.
        if (seekState_ == 2) emit SeekRequested(TrackBar->value());
        seekState_ = 0;
    });

    // The filter handles the MaySeek block and the arrow-key seek below.
    TrackBar->installEventFilter(this);

    auto* times = new QGridLayout;
    times->addWidget(Time, 0, 0);
    times->addWidget(Elapsed, 1, 0);
    times->addWidget(Duration, 2, 0);
    times->addWidget(Bitrate, 0, 1);
    times->addWidget(Samplerate, 1, 1);
    times->addWidget(Mode, 2, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(Title);
    left->addLayout(times);
    left->addWidget(TrackBar);
    left->addWidget(Peak);
    auto* right = new QVBoxLayout;
    // The state above the cover: the title keeps the whole width of the left column.
    right->addWidget(OnAirCaption);
    right->addWidget(Cover, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Folder);
    buttons->addWidget(MonitorBtn);
    buttons->addWidget(Play);
    right->addLayout(buttons);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    // Room for the on-air frame.
    layout->setContentsMargins(kFrame + 3, kFrame + 2, kFrame + 3, kFrame + 2);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    // Starts empty: dashes, zero times, the default cover and no frame.
    ShowTitle(nullptr, {});
    ShowOnAir({});
}

void TDeckPanel::ShowOnAir(const TDeckOnAir& onAir)
{
    // Skips a repeated identical state, but only once a stylesheet has been set, so the first call
    // with the default state still styles the caption.
    if (onAir == onAir_ && !OnAirCaption->styleSheet().isEmpty()) return;
    onAir_ = onAir;
    // A negative colour means no frame and a transparent caption; any other value is read as an
    // RGB colour.
    const int64_t colour = onAir.FrameColour();
    OnAirCaption->setText(onAir.Caption());
    // White on the deck-row colours reads on every skin; an empty deck shows nothing.
    OnAirCaption->setStyleSheet(
        colour < 0 ? QStringLiteral("QLabel { background: transparent; font-weight: bold; }")
                   : QStringLiteral("QLabel { background: %1; color: #ffffff; border-radius: 3px; "
                                    "padding: 2px 8px; font-weight: bold; }")
                         .arg(QColor::fromRgb(QRgb(colour)).name()));
    // update repaints the frame through paintEvent.
    update();
}

void TDeckPanel::paintEvent(QPaintEvent* event)
{
    // The base widget paints first, so the frame lies on top; the layout margins keep child
    // widgets clear of it.
    QWidget::paintEvent(event);
    const int64_t colour = onAir_.FrameColour();
    if (colour < 0) return;
    QPainter p(this);
    const QColor frame = QColor::fromRgb(QRgb(colour));
    const QRect r = rect();
    // Four kFrame-wide strips along the edges; right() and bottom() are the last pixel, hence the
    // +1, so on a 200-pixel-wide panel right() is 199 and the right strip covers 196 to 199.
    p.fillRect(QRect(r.left(), r.top(), r.width(), kFrame), frame);
    p.fillRect(QRect(r.left(), r.bottom() - kFrame + 1, r.width(), kFrame), frame);
    p.fillRect(QRect(r.left(), r.top(), kFrame, r.height()), frame);
    p.fillRect(QRect(r.right() - kFrame + 1, r.top(), kFrame, r.height()), frame);
}

void TDeckPanel::ShowTitle(TPlayerTitle* title, const QByteArray& cover)
{
    const bool valid = title && title->HasValidMarker();
    Title->setText(TitleMarkup(title));
    Time->SetValueText(QStringLiteral("00:00.0"));
    length_ = valid ? double(title->Length) : 0;
    Elapsed->SetValueText(TimeText(length_));
    Duration->SetValueText(TimeText(length_));
    // The length is in seconds and the bar in milliseconds, at least 1, e.g. 215.4 seconds gives a
    // range of 0 to 215400.
    const int maximum = valid ? std::max(1, int(title->Length * 1000)) : 100;
    TrackBar->setRange(0, maximum);
    // Ten tick steps across the whole title.
    TrackBar->setTickInterval(maximum / 10);
    TrackBar->setValue(0);
    Bitrate->SetValueText(valid ? QString::number(title->Bitrate) : QStringLiteral("--"));
    Samplerate->SetValueText(valid ? QString::number(title->SampleRate) : QStringLiteral("--"));
    Mode->SetValueText(valid ? title->ChannelMode : QStringLiteral("--"));
    QPixmap picture;
    if (!cover.isEmpty()) picture.loadFromData(cover);
    // Cover bytes that do not decode fall back to the CD icon, like an empty cover.
    if (picture.isNull()) picture = style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(64, 64);
    Cover->setPixmap(
        picture.scaled(Cover->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TDeckPanel::ShowPosition(double position, double length)
{
    // While the operator drags or steps with the keys, playback updates are ignored, so the bar
    // stays where it was put.
    if (seekState_ != 0) return;
    length_ = length;
    Time->SetValueText(TimeText(position));
    Elapsed->SetValueText(TimeText(length - position));
    // Signals are blocked, so this programmatic move is not taken for user input by anything
    // listening on the bar.
    const QSignalBlocker block(TrackBar);
    // The conversion truncates, e.g. 12.3456 seconds gives 12345 ms.
    TrackBar->setValue(int(position * 1000));
}

bool TDeckPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != TrackBar) return QWidget::eventFilter(watched, event);
    // A deck that may not seek (the other one plays, or this one is not active): the bar and the
    // time fields stay as they are, nothing moves them.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Checked only when idle, so a seek already under way can finish even if MaySeek turns
            // false meanwhile; returning true swallows the event.
            if (seekState_ == 0 && MaySeek && !MaySeek()) return true;
            break;
        default:
            break;
    }
    // Left and Right move the bar a second at a time; the deck seeks when the key is let go.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Every other key is swallowed, so the slider's own keyboard handling never runs.
        if (key != Qt::Key_Left && key != Qt::Key_Right) return true;
        // Arrow keys during a mouse drag (state 2) are swallowed without moving the bar.
        if (seekState_ == 0) seekState_ = 1;
        if (seekState_ == 1) {
            // Steps one second and clamps to the bar: at 500 ms Left gives 0, and near the end
            // Right stops at the maximum.
            const int ms = std::clamp(TrackBar->value() + (key == Qt::Key_Left ? -1000 : 1000), 0,
                                      TrackBar->maximum());
            const QSignalBlocker block(TrackBar);
            TrackBar->setValue(ms);
            Time->SetValueText(TimeText(ms * 0.001));
            Elapsed->SetValueText(TimeText(length_ - ms * 0.001));
        }
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat sends releases while the key is held, so only the real release ends the seek
        // and emits once.
        if (!key->isAutoRepeat() && seekState_ == 1 &&
            (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            emit SeekRequested(TrackBar->value());
            seekState_ = 0;
        }
        // Every key release is swallowed, whether or not it ended a seek.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TDeckPanel::ShowLevel(uint32_t level)
{
    // Whatever meter_.Show returns is clamped to the bar's range before it is shown.
    Peak->setValue(std::clamp(meter_.Show(level), 0, 32768));
}
