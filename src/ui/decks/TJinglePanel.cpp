/*
 * Builds the jingle player panel: a wrapping grid of cards backed by TJingleCardModel and painted
 * by TJingleCardDelegate, the player's title, position, transport, volume and level meters, and
 * tool buttons. Card edits go to the TJingleList, whose OnChanged schedules a rebuild of the
 * model. The player's ViewChanged and LevelShown reach the display through TSideControls.
 * ResolveTitles, OnPreListen, OnShowFolder and OnDeckRamp are set from outside; while one is
 * unset, its action does nothing.
 */
#include "TJinglePanel.h"

#include "ui/widgets/TLedBar.h"

#include "TJingleCardDelegate.h"
#include "TJingleCardModel.h"
#include "TSideControls.h"
#include "core/decks/TJinglePlayer.h"
#include "core/playlist/TJingleList.h"
#include "ui/widgets/TTrackBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Hints written with CRLF breaks are turned into plain newlines for the tooltip; an empty hint
// sets no tooltip.
QToolButton* MakeButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint = {})
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    if (!hint.isEmpty())
        button->setToolTip(QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return button;
}

// Meters span 0..32768 and stay 10 px wide beside the volume bar.
QProgressBar* MakeMeter(QWidget* parent, const char* name)
{
    // LED bars like the monitor's; the skin gives their background.
    auto* meter = new TLedBar(parent);
    meter->setObjectName(QString::fromLatin1(name));
    meter->setRange(0, 32768);
    meter->setValue(0);
    meter->setTextVisible(false);
    meter->setFixedWidth(10);
    return meter;
}

}  // namespace

TJinglePanel::TJinglePanel(TJingleList& cards, TJinglePlayer& player, QWidget* parent)
    : QWidget(parent), cards_(cards), player_(player)
{
    setObjectName(QStringLiteral("Jingleplayer_Panel"));
    Model = new TJingleCardModel(cards_, this);
    Cards = new TJingleCardDelegate(this);
    JingleGrid = new QListView(this);
    JingleGrid->setObjectName(QStringLiteral("JingleGrid"));
    JingleGrid->setModel(Model);
    JingleGrid->setItemDelegate(Cards);
    JingleGrid->setFlow(QListView::LeftToRight);
    JingleGrid->setWrapping(true);
    JingleGrid->setResizeMode(QListView::Adjust);
    JingleGrid->setUniformItemSizes(true);
    JingleGrid->setSpacing(2);
    JingleGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    JingleGrid->setDragDropMode(QAbstractItemView::DragDrop);
    // In overwrite mode a drop onto a card arrives with that card as parent, which the model reads
    // as before that card.
    JingleGrid->setDragDropOverwriteMode(true);
    JingleGrid->setDefaultDropAction(Qt::MoveAction);
    JingleGrid->setMinimumHeight(TJingleCardDelegate::kHeight + 8);

    JingleTitle = new QLabel(this);
    JingleTitle->setObjectName(QStringLiteral("JingleTitle"));
    JingleTitle->setTextFormat(Qt::RichText);
    JingleTitle->setMinimumHeight(36);
    JpPosition = new TTrackBar(Qt::Horizontal, this);
    JpPosition->setObjectName(QStringLiteral("JpPosition"));
    JpPosition->setTickPosition(QSlider::TicksBelow);
    JpPlay = MakeButton(this, "JpPlay", QStringLiteral("Play"));
    JpPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    JpPause = MakeButton(this, "JpPause", QStringLiteral("Pause"));
    JpPause->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    JpPause->setCheckable(true);
    JpStop = MakeButton(this, "JpStop", QStringLiteral("Stop"));
    JpStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    JpMute = MakeButton(this, "JpMute", QStringLiteral("Mute"));
    JpLoud = MakeButton(this, "JpLoud", QStringLiteral("Laut"));
    JpVolume = new TTrackBar(Qt::Vertical, this);
    JpVolume->setObjectName(QStringLiteral("JpVolume"));
    JpVolume->setRange(0, 100);
    JpVolume->setInvertedAppearance(true);  // position 0 (full volume) at the top
    JpVolume->setTickPosition(QSlider::TicksBothSides);
    JpVolume->setTickInterval(10);
    JpVolumeShown = new QLabel(this);
    JpVolumeShown->setObjectName(QStringLiteral("JpVolumeShown"));
    JpVolumeShown->setAlignment(Qt::AlignCenter);
    JingleLeftChannel = MakeMeter(this, "JingleLeftChannel");
    JingleRightChannel = MakeMeter(this, "JingleRightChannel");
    JpDeleteSelectedBtn =
        MakeButton(this, "JpDeleteSelectedBtn", {},
                   QStringLiteral("Selektierte Titel aus dem\r\nJingleplayer entfernen"));
    JpDeleteSelectedBtn->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    JpDeleteAllBtn = MakeButton(this, "JpDeleteAllBtn", {},
                                QStringLiteral("Alle Titel aus dem\r\nJingleplayer entfernen"));
    JpDeleteAllBtn->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    ViewJingleTitleFolder_Btn = MakeButton(
        this, "ViewJingleTitleFolder_Btn", {},
        QStringLiteral("Ordner des selektierten Titels\r\nin der Musikdatenbank öffnen"));
    ViewJingleTitleFolder_Btn->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    PrePlayJingle_Btn =
        MakeButton(this, "PrePlayJingle_Btn", {}, QStringLiteral("Selektierten Titel vorhören"));
    PrePlayJingle_Btn->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    MuteDefaultPlayer_Btn = MakeButton(this, "MuteDefaultPlayer_Btn", QStringLiteral("Mute"));
    NormalVolumeDefaultPlayer_Btn =
        MakeButton(this, "NormalVolumeDefaultPlayer_Btn", QStringLiteral("Normal"));
    SilentDefaultPlayer_Btn = MakeButton(this, "SilentDefaultPlayer_Btn", QStringLiteral("Leise"));

    auto* tools = new QHBoxLayout;
    for (QToolButton* b :
         {JpDeleteSelectedBtn, JpDeleteAllBtn, ViewJingleTitleFolder_Btn, PrePlayJingle_Btn})
        tools->addWidget(b);
    tools->addStretch();
    auto* deckLabel = new QLabel(QStringLiteral("Player:"), this);
    tools->addWidget(deckLabel);
    for (QToolButton* b :
         {MuteDefaultPlayer_Btn, NormalVolumeDefaultPlayer_Btn, SilentDefaultPlayer_Btn})
        tools->addWidget(b);

    auto* transport = new QHBoxLayout;
    for (QToolButton* b : {JpPlay, JpPause, JpStop, JpMute, JpLoud}) transport->addWidget(b);
    transport->addStretch();
    auto* controls = new QVBoxLayout;
    controls->addWidget(JingleTitle);
    controls->addWidget(JpPosition);
    controls->addLayout(transport);
    controls->addStretch();
    auto* volume = new QVBoxLayout;
    volume->addWidget(JpVolume, 1, Qt::AlignHCenter);
    volume->addWidget(JpVolumeShown);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(controls, 1);
    bottom->addLayout(volume);
    bottom->addWidget(JingleLeftChannel);
    bottom->addWidget(JingleRightChannel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(tools);
    layout->addWidget(JingleGrid, 1);
    layout->addLayout(bottom);

    // The card list changes inside a drop: the view is rebuilt once the drop has ended.
    cards_.OnChanged = [this] { QTimer::singleShot(0, this, [this] { Refresh(); }); };
    // MoveCard returns the card's new place, or a negative value when nothing moved. Focus is set
    // through the event loop, after the drop has ended, and is left alone on a negative value.
    Model->OnMoveCard = [this](int from, int onto) {
        const int at = cards_.MoveCard(from, onto);
        if (at >= 0)
            QTimer::singleShot(0, this,
                               [this, at] { JingleGrid->setCurrentIndex(Model->index(at)); });
    };
    Model->OnDropTitles = [this](const QStringList& paths) {
        if (ResolveTitles) cards_.AddJingles(ResolveTitles(paths), true);
    };
    Cards->OnPlayClicked = [this](int row) { PlayCard(row); };
    // A card shows as playing when its title is the one the player reports as playing.
    Cards->IsPlaying = [this](int row) { return player_.Plays(cards_.TitleAt(row)); };
    // TSideControls drives these six widgets; ShowView and ShowLevel pass the player's state to
    // it.
    controls_ = new TSideControls(
        player_,
        {JpPosition, JpVolume, JpPause, JingleTitle, JingleLeftChannel, JingleRightChannel}, this);
    connect(&player_, &TSidePlayer::ViewChanged, this, [this] { ShowView(); });
    connect(&player_, &TSidePlayer::LevelShown, this,
            [this](quint32 level) { controls_->ShowLevel(level); });

    connect(JpPlay, &QToolButton::clicked, this, [this] { player_.PlayButton(); });
    connect(JpStop, &QToolButton::clicked, this, [this] { player_.StopButton(); });
    connect(JpMute, &QToolButton::clicked, this, [this] { player_.Mute(); });
    connect(JpLoud, &QToolButton::clicked, this, [this] { player_.Loud(); });
    // Rows go to the list in the order the selection model gives them, which need not be sorted.
    connect(JpDeleteSelectedBtn, &QToolButton::clicked, this, [this] {
        std::vector<int> rows;
        for (const QModelIndex& index : JingleGrid->selectionModel()->selectedIndexes())
            rows.push_back(index.row());
        cards_.DeleteCards(rows);
    });
    connect(PrePlayJingle_Btn, &QToolButton::clicked, this, [this] {
        if (OnPreListen) OnPreListen(cards_.TitleAt(FocusedCard()));
    });
    connect(JpDeleteAllBtn, &QToolButton::clicked, this, [this] { cards_.DeleteAll(); });
    connect(ViewJingleTitleFolder_Btn, &QToolButton::clicked, this, [this] {
        if (TPlayerTitle* title = cards_.TitleAt(FocusedCard()); title && OnShowFolder)
            OnShowFolder(title);
    });
    // The three deck buttons differ only in the ramp kind passed on.
    const auto ramp = [this](TVolumeRamps::TRamp kind) {
        if (OnDeckRamp) OnDeckRamp(kind);
    };
    connect(MuteDefaultPlayer_Btn, &QToolButton::clicked, this,
            [ramp] { ramp(TVolumeRamps::TRamp::Mute); });
    connect(NormalVolumeDefaultPlayer_Btn, &QToolButton::clicked, this,
            [ramp] { ramp(TVolumeRamps::TRamp::Normal); });
    connect(SilentDefaultPlayer_Btn, &QToolButton::clicked, this,
            [ramp] { ramp(TVolumeRamps::TRamp::Silent); });
    // Shows the player's state once, before its first ViewChanged.
    ShowView();
}

// The list is held by reference; clearing OnChanged stops it from calling into this panel once the
// panel is gone.
TJinglePanel::~TJinglePanel()
{
    cards_.OnChanged = nullptr;
}

// -1 when no card is current.
int TJinglePanel::FocusedCard() const
{
    const QModelIndex current = JingleGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// The clicked row is made current first, so the title played is the one FocusedCard now gives.
void TJinglePanel::PlayCard(int row)
{
    JingleGrid->setCurrentIndex(Model->index(row));
    player_.PlayJingle(cards_.TitleAt(FocusedCard()));
}

// The focus survives the reset only if its row still exists: with focus on 5 and only 4 cards
// left, no card is current.
void TJinglePanel::Refresh()
{
    const int focused = FocusedCard();
    Model->Refresh();
    if (focused >= 0 && focused < Model->rowCount())
        JingleGrid->setCurrentIndex(Model->index(focused));
}

void TJinglePanel::ShowView()
{
    const TJinglePlayer::TView& view = player_.View();
    controls_->Show(view);
    // Bar positions count down from full volume: position 0 shows 100, position 30 shows 70.
    JpVolumeShown->setText(QString::number(100 - view.selectionStart));
    // Repaints the cards so the playing mark follows the player.
    JingleGrid->viewport()->update();
}
