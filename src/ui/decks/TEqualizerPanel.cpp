/*
 * Builds the DSP panel of a deck: sliders for tempo, sample rate, pitch, preamp and ten bands,
 * value labels, a curve chart and preset buttons, all working on one TDspControls object. Moving a
 * bar writes the value to the controls, then redraws the labels and chart from the controls'
 * positions. ShowPositions works the other way, copying the controls' positions onto the bars with
 * their signals blocked, so nothing is applied twice. It runs on PositionsChanged and after a
 * preset choice, a reset or a title reset. A right-button release on any watched bar resets that
 * bar through the same valueChanged path.
 */
#include "TEqualizerPanel.h"

#include "core/decks/TDspControls.h"
#include "core/settings/PitchRange.h"
#include "ui/widgets/TEqChart.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Captions and object-name suffixes of the ten band bars, in band order; the index into this table
// is the band index given to SetBand and BandGain, so band 4 becomes the bar "Eq1K".
constexpr const char* kBandNames[10] = {"60", "170", "310", "600", "1K",
                                        "3K", "6K",  "12K", "14K", "16K"};

// Makes a named slider over min..max; vertical bars are also inverted and kept at least 70 px high
// so the band columns stay usable.
QSlider* Bar(QWidget* parent, Qt::Orientation orientation, int min, int max, const QString& name)
{
    auto* bar = new QSlider(orientation, parent);
    bar->setObjectName(name);
    bar->setRange(min, max);
    if (orientation == Qt::Vertical) {
        bar->setInvertedAppearance(true);  // up is louder: negative positions raise the gain
        bar->setMinimumHeight(70);
    }
    return bar;
}

}  // namespace

// The order matters: every bar exists before the handlers and layout rows refer to it, and the
// controls' pitch range, preset list and positions are read last, so the first ShowPositions can
// set every bar.
TEqualizerPanel::TEqualizerPanel(TDspControls& dsp, QWidget* parent) : QWidget(parent), dsp_(dsp)
{
    setObjectName(QStringLiteral("DspPanelContent"));
    // Tempo runs -50..50, sample rate 1..88200, pitch -100..100 until SetPitchRange changes it,
    // preamp and bands -120..120.
    TempoValue = Bar(this, Qt::Horizontal, -50, 50, QStringLiteral("TempoValue"));
    SamplerateValue = Bar(this, Qt::Horizontal, 1, 88200, QStringLiteral("SamplerateValue"));
    PitchValue = Bar(this, Qt::Horizontal, -100, 100, QStringLiteral("PitchValue"));
    EqPreamp = Bar(this, Qt::Vertical, -120, 120, QStringLiteral("EqPreamp"));
    TempoView = new QLabel(this);
    SamplerateView = new QLabel(this);
    PitchView = new QLabel(this);
    for (QLabel* view : {TempoView, SamplerateView, PitchView}) view->setMinimumWidth(52);
    Chart = new TEqChart(this);

    // Each handler writes the moved value straight to the controls, then rereads all positions, so
    // the labels show what the controls hold rather than the raw bar value.
    connect(TempoValue, &QSlider::valueChanged, this, [this](int v) {
        dsp_.SetTempo(v);
        UpdateViews();
    });
    connect(SamplerateValue, &QSlider::valueChanged, this, [this](int v) {
        dsp_.SetSamplerate(v);
        UpdateViews();
    });
    connect(PitchValue, &QSlider::valueChanged, this, [this](int v) {
        dsp_.SetPitch(v);
        UpdateViews();
    });
    connect(EqPreamp, &QSlider::valueChanged, this, [this](int v) {
        dsp_.SetPreamp(v);
        UpdateViews();
    });

    auto* grid = new QGridLayout;
    // One row: caption, bar, value label and a reset button. The reset only moves the bar, so the
    // new value reaches the controls through the bar's valueChanged handler. The bar also gets
    // this panel as event filter for the right-click reset.
    const auto row = [&](int r, const QString& label, QSlider* bar, QLabel* view, auto reset) {
        grid->addWidget(new QLabel(label, this), r, 0);
        grid->addWidget(bar, r, 1);
        grid->addWidget(view, r, 2);
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        button->setToolTip(QStringLiteral("Zurücksetzen"));
        connect(button, &QToolButton::clicked, this, reset);
        grid->addWidget(button, r, 3);
        bar->installEventFilter(this);
    };
    // The reset values here match those in eventFilter: 44100 for the sample rate, 0 for every
    // other bar.
    row(0, QStringLiteral("Tempo"), TempoValue, TempoView, [this] { TempoValue->setValue(0); });
    row(1, QStringLiteral("Samplerate"), SamplerateValue, SamplerateView,
        [this] { SamplerateValue->setValue(44100); });
    row(2, QStringLiteral("Pitch"), PitchValue, PitchView, [this] { PitchValue->setValue(0); });

    auto* bands = new QHBoxLayout;
    // One band column: the bar stretched and centered, its caption below, and the right-click
    // reset filter installed.
    const auto bandColumn = [&](QSlider* bar, const QString& label) {
        auto* column = new QVBoxLayout;
        column->addWidget(bar, 1, Qt::AlignHCenter);
        auto* text = new QLabel(label, this);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        bands->addLayout(column);
        bar->installEventFilter(this);
    };
    bandColumn(EqPreamp, QStringLiteral("Pre"));
    // b is captured by value, so each band's handler passes its own index to SetBand.
    for (int b = 0; b < 10; ++b) {
        Bands[size_t(b)] = Bar(this, Qt::Vertical, -120, 120,
                               QStringLiteral("Eq%1").arg(QLatin1String(kBandNames[b])));
        connect(Bands[size_t(b)], &QSlider::valueChanged, this, [this, b](int v) {
            dsp_.SetBand(b, v);
            UpdateViews();
        });
        bandColumn(Bands[size_t(b)], QString::fromLatin1(kBandNames[b]));
    }

    DspConfigurations = new QComboBox(this);
    DspConfigurations->setObjectName(QStringLiteral("DspConfigurations"));
    DspConfigurations->setMinimumWidth(140);
    // activated fires only on a user choice, not on setCurrentIndex from FillPresets, so refilling
    // the list never applies a preset; a chosen preset is applied and then shown on the bars.
    connect(DspConfigurations, &QComboBox::activated, this, [this](int index) {
        dsp_.SelectPreset(index);
        ShowPositions();
    });
    const auto button = [this](const QString& text, const QString& name, auto action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto* presets = new QGridLayout;
    presets->addWidget(DspConfigurations, 0, 0);
    presets->addWidget(button(QStringLiteral("Alle Einstellungen auf Standardwerte stellen"),
                              QStringLiteral("DSPResetBtn"),
                              [this] {
                                  dsp_.Reset();
                                  // Index -1 leaves the combo with no preset shown, since the
                                  // positions no longer match any.
                                  DspConfigurations->setCurrentIndex(-1);
                                  ShowPositions();
                              }),
                       1, 0);
    presets->addWidget(
        button(QStringLiteral("Einstellungen sichern unter..."), QStringLiteral("DSPAddConfigBtn"),
               [this] {
                   // The dialog proposes the current preset's name; the name is trimmed, and a
                   // cancel or a blank name saves nothing. The index SavePreset returns is
                   // selected after the list is refilled.
                   bool ok = false;
                   const QString name =
                       QInputDialog::getText(this, QStringLiteral("Duomix"),
                                             QStringLiteral("Name:"), QLineEdit::Normal,
                                             DspConfigurations->currentText(), &ok)
                           .trimmed();
                   if (ok && !name.isEmpty()) FillPresets(dsp_.SavePreset(name));
               }),
        0, 1);
    presets->addWidget(
        button(QStringLiteral("Einstellung löschen..."), QStringLiteral("DSPDeleteConfigBtn"),
               [this] {
                   // The current index, -1 when none is chosen, is passed as it is; the list is
                   // refilled with nothing selected only when the controls report a deletion.
                   if (dsp_.DeletePreset(DspConfigurations->currentIndex())) FillPresets(-1);
               }),
        0, 2);
    presets->addWidget(button(QStringLiteral("Speichern"), QStringLiteral("DSPSaveToTitleBtn"),
                              [this] { dsp_.SaveToTitle(); }),
                       1, 1);
    presets->addWidget(button(QStringLiteral("Aktiven Titel zurücksetzen"),
                              QStringLiteral("DSPResetActiveTitleBtn"),
                              [this] {
                                  // The combo loses its choice and the bars follow only when the
                                  // controls report that the title was reset.
                                  if (!dsp_.ResetTitle()) return;
                                  DspConfigurations->setCurrentIndex(-1);  // as Reset
                                  ShowPositions();
                              }),
                       1, 2);

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addWidget(Chart, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addLayout(bands, 1);
    layout->addLayout(presets);
    // Any change of positions inside the controls moves the bars here without applying them again.
    connect(&dsp_, &TDspControls::PositionsChanged, this, [this] { ShowPositions(); });
    // The controls learn the pitch bar's starting bounds, -100..100, before any SetPitchRange
    // call.
    dsp_.SetPitchRange(PitchValue->minimum(), PitchValue->maximum());
    FillPresets(-1);
    ShowPositions();
}

// An index for which PitchRange gives nothing changes nothing. The blocker keeps setRange's
// clamping of the bar value from reaching SetPitch; the controls get the new bounds only through
// SetPitchRange.
void TEqualizerPanel::SetPitchRange(int index)
{
    if (const auto range = PitchRange(index)) {
        const QSignalBlocker block(PitchValue);
        PitchValue->setRange(range->Min, range->Max);
        PitchValue->setTickInterval(range->Ticks);
        dsp_.SetPitchRange(range->Min, range->Max);
    }
}

// Keeps the chosen preset by name. The last preset whose name equals the current text wins, an
// empty text selects nothing, and a name gone from the list leaves -1.
void TEqualizerPanel::ShowPresets()
{
    const QString chosen = DspConfigurations->currentText();
    int select = -1;
    for (size_t i = 0; i < dsp_.Presets().size(); ++i) {
        if (!chosen.isEmpty() && dsp_.Presets()[i].name == chosen) select = int(i);
    }
    FillPresets(select);
}

// The list is rebuilt from scratch in the controls' order, and select is an index into that order;
// -1 leaves the combo empty.
void TEqualizerPanel::FillPresets(int select)
{
    DspConfigurations->clear();
    for (const auto& preset : dsp_.Presets()) DspConfigurations->addItem(preset.name);
    DspConfigurations->setCurrentIndex(select);
}

// Every bar is set with its signals blocked, so the positions are not written back to the
// controls; the labels and chart are redrawn once at the end.
void TEqualizerPanel::ShowPositions()
{
    const TDspControlPositions& p = dsp_.Positions();
    const auto set = [](QSlider* bar, int value) {
        const QSignalBlocker block(bar);
        bar->setValue(value);
    };
    set(TempoValue, p.Tempo);
    set(SamplerateValue, p.Samplerate);
    set(PitchValue, p.Pitch);
    set(EqPreamp, p.Preamp);
    // Bands holds 10 bars, so p.Eq is read at indexes 0 to 9.
    for (size_t b = 0; b < Bands.size(); ++b) set(Bands[b], p.Eq[b]);
    UpdateViews();
}

// Pitch is shown in hundredths: position 150 reads "1.50". Band and preamp positions reach the
// chart in tenths with their sign flipped, so a band at -60 (bar raised) becomes 6.0 and a preamp
// of 120 becomes -12.0. Each band's gain is also taken from the controls.
void TEqualizerPanel::UpdateViews()
{
    const TDspControlPositions& p = dsp_.Positions();
    TempoView->setText(QString::number(p.Tempo));
    SamplerateView->setText(QString::number(p.Samplerate));
    PitchView->setText(QString::asprintf("%.2f", p.Pitch * 0.01));
    std::array<double, 10> bands{}, gains{};
    for (int b = 0; b < 10; ++b) {
        bands[size_t(b)] = p.Eq[size_t(b)] * -0.1;
        gains[size_t(b)] = dsp_.BandGain(b);
    }
    Chart->SetValues(bands, gains, p.Preamp * -0.1);
}

// Watches every bar that got installEventFilter: the three rows, the preamp and the ten bands.
bool TEqualizerPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A right-button release resets a bar.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // setValue goes through valueChanged, so the reset reaches the controls; returning true
        // keeps the slider from handling the release itself.
        if (auto* bar = qobject_cast<QSlider*>(watched)) {
            bar->setValue(bar == SamplerateValue ? 44100 : 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
