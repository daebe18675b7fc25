#pragma once

#include "core/decks/TVolumeRamps.h"
#include "core/titles/TPlayerTitle.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QListView;
class QProgressBar;
class TTrackBar;
class QTimer;
class QToolButton;
class TJingleCardDelegate;
class TJingleCardModel;
class TJingleList;
class TJinglePlayer;
class TSideControls;

// The panel "Jingleplayer": the cards, the player's controls and meters, and the default deck's
// Mute/Normal/Leise. It shows TJinglePlayer's view and forwards the operator to it.
class TJinglePanel : public QWidget {
    Q_OBJECT
public:
    TJinglePanel(TJingleList& cards, TJinglePlayer& player, QWidget* parent = nullptr);
    ~TJinglePanel() override;

    // The timer that runs the soft mute (50 ms).
    int FocusedCard() const;
    void Refresh();
    void ShowView();

    QListView* JingleGrid = nullptr;
    TJingleCardModel* Model = nullptr;
    TJingleCardDelegate* Cards = nullptr;
    QLabel* JingleTitle = nullptr;
    TTrackBar* JpPosition = nullptr;
    QToolButton* JpPlay = nullptr;
    QToolButton* JpPause = nullptr;
    QToolButton* JpStop = nullptr;
    TTrackBar* JpVolume = nullptr;
    QLabel* JpVolumeShown = nullptr;
    QToolButton* JpMute = nullptr;
    QToolButton* JpLoud = nullptr;
    QProgressBar* JingleLeftChannel = nullptr;
    QProgressBar* JingleRightChannel = nullptr;
    QToolButton* JpDeleteSelectedBtn = nullptr;
    QToolButton* JpDeleteAllBtn = nullptr;
    QToolButton* ViewJingleTitleFolder_Btn = nullptr;
    QToolButton* PrePlayJingle_Btn = nullptr;
    QToolButton* MuteDefaultPlayer_Btn = nullptr;
    QToolButton* NormalVolumeDefaultPlayer_Btn = nullptr;
    QToolButton* SilentDefaultPlayer_Btn = nullptr;

    std::function<TTitleList(const QStringList& paths)> ResolveTitles;
    std::function<void(TPlayerTitle* title)> OnShowFolder;
    // "Selektierten Titel vorhören": the focused card's title, or none.
    std::function<void(TPlayerTitle* title)> OnPreListen;
    std::function<void(TVolumeRamps::TRamp ramp)> OnDeckRamp;

private:
    void PlayCard(int row);

    TJingleList& cards_;
    TJinglePlayer& player_;
    TSideControls* controls_ = nullptr;
};
