/*
 * Builds the fader panel: a fade-time slider counted in tenths of a second (0..100, so 0 to 10 s),
 * its label, a chart and the fade button. A user move rewrites the label and emits
 * FadeTimeChanged; SetFadeTime moves the slider and rewrites the label.
 */
#include "TFaderPanel.h"

#include "ui/widgets/TFaderChart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

TFaderPanel::TFaderPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FaderPanelContent"));
    FadeTime = new QSlider(Qt::Horizontal, this);
    FadeTime->setObjectName(QStringLiteral("FadeTime"));
    FadeTime->setRange(0, 100);
    FadeTimeLabel = new QLabel(this);
    FadeTimeLabel->setObjectName(QStringLiteral("FadeTimeLabel"));
    FadeTimeLabel->setMinimumWidth(48);
    Chart = new TFaderChart(this);
    Chart->setObjectName(QStringLiteral("Chart"));
    FadeBtn = new QPushButton(QStringLiteral("Überblenden"), this);
    FadeBtn->setObjectName(QStringLiteral("FadeBtn"));
    connect(FadeTime, &QSlider::valueChanged, this, [this](int tenths) {
        // 25 tenths show as "2.5 s ".
        FadeTimeLabel->setText(QString::asprintf("%0.1f s ", tenths * 0.1));
        emit FadeTimeChanged(tenths);
    });
    connect(FadeBtn, &QPushButton::clicked, this, &TFaderPanel::FadeClicked);

    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(FadeTime, 1);
    timeRow->addWidget(FadeTimeLabel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(timeRow);
    layout->addWidget(Chart, 1);
    layout->addWidget(FadeBtn);
    // Starts at 3.0 s; the setValue inside also emits FadeTimeChanged, before anyone outside can
    // have connected.
    SetFadeTime(30);
}

void TFaderPanel::SetFadeTime(int tenths)
{
    // When tenths equals the current value, valueChanged does not fire, so the label is written
    // here as well.
    FadeTime->setValue(tenths);
    FadeTimeLabel->setText(QString::asprintf("%0.1f s ", tenths * 0.1));
}
