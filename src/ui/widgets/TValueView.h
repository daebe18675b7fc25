#pragma once

#include <QColor>
#include <QFont>
#include <QTimer>
#include <QWidget>

// One labelled value in seven-segment style: a name, the value text and an optional unit.
// The program sets only the texts; the control redraws when they change.
class TValueView : public QWidget {
    Q_OBJECT
public:
    struct TVVLimits {
        bool UseWarnLim = true;
        bool UseErrorLim = true;
        double Min = 0, MinError = 10, MinWarn = 20, MaxWarn = 80, MaxError = 90, Max = 100;
        QColor MinErrorColor = Qt::red, MinWarnColor = Qt::yellow, NormColor = Qt::green;
        QColor MaxWarnColor = Qt::yellow, MaxErrorColor = Qt::red;
    };
    struct TVVSensor {
        QString Name;
        QString Unit;
        int Precision = 1;
        TVVLimits Limits;
    };
    struct TVVOptions {
        QColor ValueBackColor = Qt::black;
        QColor ValueColor = Qt::yellow;
        int DisplHeight = 20;
        int NameWidth = 30;
        int UnitWidth = 30;
        bool ShowUnit = false;
        bool UseThreadRefresh = false;
        int ThreadRefreshTime = 100;
        QFont NameFont;
        QFont UnitFont;
        // The control's background and the name and unit texts; invalid ones take the palette's.
        QColor BackColor;
        QColor NameColor;
        QColor UnitColor;
    };
    struct TVVDigitalSettings {
        bool SevenSegment = true;
        int PenWidth = 1;
    };
    enum class TAdjustment { Left, Right };
    enum class TValueState { Normal, MinError, MinWarn, MaxWarn, MaxError };

    explicit TValueView(QWidget* parent = nullptr);

    TVVSensor Sensor;
    TVVOptions Options;
    TVVDigitalSettings DigitalSettings;
    TAdjustment Adjustment = TAdjustment::Left;
    bool UseLimitColors = false;
    static constexpr const char* Version = "1.66";

    void SetValueText(const QString& text);
    QString ValueText() const { return valueText_; }
    void SetNameText(const QString& text);
    void SetUnitText(const QString& text);
    void SetValueColor(const QColor& color);
    void SetValueBackColor(const QColor& color);
    // All colours of the control at once, redrawn once.
    void SetColours(const QColor& back, const QColor& name, const QColor& value,
                    const QColor& unit);
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

    // Limit colouring of a numeric value.
    static TValueState StateOf(double value, const TVVLimits& limits);
    static uint8_t SegmentsOf(QChar c);  // bits a..g = 1..64; 0 = empty cell

    int RedrawCount() const { return redraws_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Redraw();
    void DrawSegments(QPainter& p, const QRectF& area, const QString& text,
                      const QColor& color) const;

    QString valueText_;
    QString queuedText_;
    int updating_ = 0;
    int redraws_ = 0;
    bool pending_ = false;
    TValueState state_ = TValueState::Normal;
    QTimer refresh_;
};
