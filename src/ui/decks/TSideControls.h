#pragma once

#include "core/decks/TSidePlayer.h"

#include <QObject>

#include <cstdint>

class QAbstractButton;
class QLabel;
class QProgressBar;
class TTrackBar;

// The controls the jingle and the monitor panel share: the position bar's mouse and keys go to
// the side player, and its view is shown on the bar, the volume bar, the pause button, the title
// label and the two meters.
class TSideControls : public QObject {
    Q_OBJECT
public:
    struct Widgets {
        TTrackBar* position;
        TTrackBar* volume;
        QAbstractButton* pause;
        QLabel* title;
        QProgressBar* left;
        QProgressBar* right;
    };

    TSideControls(TSidePlayer& player, Widgets widgets, QObject* parent);

    // Bar, volume, pause button and title label as the view says.
    void Show(const TSidePlayer::TView& view);
    // Each side of a level by the meter rule; a meter is written only when its value changes.
    void ShowLevel(uint32_t level);
    // The player's formatted title as rich text.
    static QString LabelHtml(const QString& markup);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSidePlayer& player_;
    Widgets w_;
    int left_ = 0;
    int right_ = 0;
};
