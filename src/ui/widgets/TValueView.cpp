/*
 * Paints a name, a value drawn as seven-segment cells and an optional unit, each in its own area.
 * Setters change fields and call Redraw, which schedules an update, counts it, and is held back
 * between BeginUpdate and EndUpdate. SetValueText either applies the text at once, working out the
 * limit state when UseLimitColors is on, or with UseThreadRefresh queues it for the refresh timer.
 * paintEvent picks the value colour from that state and DrawSegments turns characters into segment
 * lines.
 */
#include "TValueView.h"

#include <QPainter>

TValueView::TValueView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The refresh tick shows queued texts on this thread, at most every ThreadRefreshTime ms.
    connect(&refresh_, &QTimer::timeout, this, [this] {
        // Ticks that bring no new text since the last one cost no redraw.
        if (queuedText_ == valueText_) return;
        valueText_ = queuedText_;
        Redraw();
    });
}

QSize TValueView::sizeHint() const
{
    // With the defaults this is 30 + 120 wide with no unit and 20 + 4 high, so 150 × 24.
    return {Options.NameWidth + 120 + (Options.ShowUnit ? Options.UnitWidth : 0),
            Options.DisplHeight + 4};
}

void TValueView::SetValueText(const QString& text)
{
    if (Options.UseThreadRefresh) {
        queuedText_ = text;
        // A running timer is not restarted, so a steady stream of texts still shows at most one
        // every ThreadRefreshTime ms.
        if (!refresh_.isActive()) refresh_.start(Options.ThreadRefreshTime);
        return;
    }
    if (text == valueText_) return;
    valueText_ = text;
    if (UseLimitColors) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        // Text that does not parse as a number falls back to Normal; with the default limits "15"
        // gives MinWarn, above MinError 10 but at or below MinWarn 20.
        state_ = ok ? StateOf(v, Sensor.Limits) : TValueState::Normal;
    }
    Redraw();
}

void TValueView::SetNameText(const QString& text)
{
    Sensor.Name = text;
    Redraw();
}

void TValueView::SetUnitText(const QString& text)
{
    Sensor.Unit = text;
    Redraw();
}

void TValueView::SetValueColor(const QColor& color)
{
    Options.ValueColor = color;
    Redraw();
}

void TValueView::SetValueBackColor(const QColor& color)
{
    Options.ValueBackColor = color;
    Redraw();
}

void TValueView::SetColours(const QColor& back, const QColor& name, const QColor& value,
                            const QColor& unit)
{
    Options.BackColor = back;
    Options.ValueBackColor = back;
    Options.NameColor = name;
    Options.ValueColor = value;
    Options.UnitColor = unit;
    Redraw();
}

void TValueView::EndUpdate()
{
    // Nested BeginUpdate calls need as many EndUpdate calls; an extra EndUpdate at zero does
    // nothing, and the redraw happens only if one was asked for meanwhile.
    if (updating_ > 0 && --updating_ == 0 && pending_) Redraw();
}

void TValueView::Redraw()
{
    if (updating_ > 0) {
        pending_ = true;
        return;
    }
    pending_ = false;
    ++redraws_;
    update();
}

TValueView::TValueState TValueView::StateOf(double v, const TVVLimits& l)
{
    // Error limits are tested before warning limits and low before high, so where limits overlap
    // the first match wins.
    if (l.UseErrorLim && v <= l.MinError) return TValueState::MinError;
    if (l.UseErrorLim && v >= l.MaxError) return TValueState::MaxError;
    if (l.UseWarnLim && v <= l.MinWarn) return TValueState::MinWarn;
    if (l.UseWarnLim && v >= l.MaxWarn) return TValueState::MaxWarn;
    return TValueState::Normal;
}

uint8_t TValueView::SegmentsOf(QChar c)
{
    static constexpr uint8_t digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                           0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    static constexpr uint8_t letters[26] = {0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71, 0x3D, 0x76, 0x06,
                                            0x1E, 0x75, 0x38, 0x37, 0x54, 0x3F, 0x73, 0x67, 0x50,
                                            0x6D, 0x78, 0x3E, 0x1C, 0x2A, 0x76, 0x6E, 0x5B};
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return digits[c.unicode() - '0'];
    // Lower-case letters take their capital's pattern so that "Stereo" stays readable.
    const QChar upper = c.toUpper();
    if (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z'))
        return letters[upper.unicode() - 'A'];
    // The minus sign is bit 6 alone, the middle bar; any other character gives 0 and is drawn as
    // an empty cell of full digit width.
    if (c == QLatin1Char('-')) return 0x40;
    return 0;
}

void TValueView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const auto either = [this](const QColor& own, QPalette::ColorRole role) {
        return own.isValid() ? own : palette().color(role);
    };
    p.fillRect(rect(), either(Options.BackColor, QPalette::Window));
    // An empty name hands its width to the value area.
    const int nameWidth = Sensor.Name.isEmpty() ? 0 : Options.NameWidth;
    const int unitWidth = Options.ShowUnit ? Options.UnitWidth : 0;
    const int height = std::min(Options.DisplHeight, this->height());
    // The display strip is capped at the widget height and centred: a 30-pixel-high widget with
    // DisplHeight 20 starts it at 5.
    const int top = (this->height() - height) / 2;
    const QRect nameArea(0, top, nameWidth, height);
    const QRect valueArea(nameWidth, top, width() - nameWidth - unitWidth, height);
    const QRect unitArea(width() - unitWidth, top, unitWidth, height);

    p.setPen(either(Options.NameColor, QPalette::WindowText));
    p.setFont(Options.NameFont);
    p.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter, Sensor.Name);
    if (unitWidth > 0) {
        p.setPen(either(Options.UnitColor, QPalette::WindowText));
        p.setFont(Options.UnitFont);
        p.drawText(unitArea, Qt::AlignLeft | Qt::AlignVCenter, Sensor.Unit);
    }
    p.fillRect(valueArea, Options.ValueBackColor);
    QColor color = Options.ValueColor;
    const TVVLimits& l = Sensor.Limits;
    switch (state_) {
        case TValueState::MinError:
            color = l.MinErrorColor;
            break;
        case TValueState::MinWarn:
            color = l.MinWarnColor;
            break;
        case TValueState::MaxWarn:
            color = l.MaxWarnColor;
            break;
        case TValueState::MaxError:
            color = l.MaxErrorColor;
            break;
        case TValueState::Normal:
            break;
    }
    // The three-pixel inset keeps the segments off the edges of the value background.
    DrawSegments(p, valueArea.adjusted(3, 3, -3, -3), valueText_, color);
}

void TValueView::DrawSegments(QPainter& p, const QRectF& area, const QString& text,
                              const QColor& color) const
{
    const double h = area.height();
    // Cell widths scale with the height: at h = 20 a digit is 11 wide plus a 3.6 gap, and ':', '.'
    // or ',' take 5.
    const double digitWidth = h * 0.55;
    const double gap = h * 0.18;
    const auto cellWidth = [&](QChar c) {
        return (c == QLatin1Char(':') || c == QLatin1Char('.') || c == QLatin1Char(','))
                   ? h * 0.25
                   : digitWidth + gap;
    };
    double total = 0;
    for (QChar c : text) total += cellWidth(c);
    // Right adjustment ends the text at the right edge; text wider than the area then starts left
    // of it.
    double x = Adjustment == TAdjustment::Right ? area.right() - total : area.left();

    // Pen width grows with the height, PenWidth per 10 pixels, and is never below one pixel.
    QPen pen(color, std::max(1.0, double(DigitalSettings.PenWidth) * h / 10.0), Qt::SolidLine,
             Qt::RoundCap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen);
    p.setBrush(color);
    const double t = area.top(), m = area.top() + h / 2, b = area.bottom();
    for (QChar c : text) {
        const double w = cellWidth(c);
        if (c == QLatin1Char(':')) {
            const double r = h * 0.06;
            p.drawEllipse(QPointF(x + w / 2, t + h * 0.3), r, r);
            p.drawEllipse(QPointF(x + w / 2, t + h * 0.7), r, r);
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            const double r = h * 0.06;
            p.drawEllipse(QPointF(x + w / 2, b - r), r, r);
        } else if (const uint8_t s = SegmentsOf(c)) {
            const double l = x + gap / 2, r = l + digitWidth;
            const QLineF segments[7] = {{l, t, r, t}, {r, t, r, m}, {r, m, r, b}, {l, b, r, b},
                                        {l, m, l, b}, {l, t, l, m}, {l, m, r, m}};
            // Bit i of the pattern draws segments[i]; the lines share their end points, so
            // neighbouring segments meet at the corners.
            for (int i = 0; i < 7; ++i) {
                if (s & (1 << i)) p.drawLine(segments[i]);
            }
        }
        x += w;
    }
}
