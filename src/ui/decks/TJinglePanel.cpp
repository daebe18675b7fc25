#include "TJinglePanel.h"

#include "TJingleCardDelegate.h"
#include "TJingleCardModel.h"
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

QProgressBar* MakeMeter(QWidget* parent, const char* name)
{
    auto* meter = new QProgressBar(parent);
    meter->setObjectName(QString::fromLatin1(name));
    meter->setOrientation(Qt::Vertical);
    meter->setRange(0, 32768);
    meter->setValue(0);
    meter->setTextVisible(false);
    meter->setFixedWidth(10);
    return meter;
}

}  // namespace

QString TJinglePanel::LabelHtml(const QString& markup)
{
    if (markup.isEmpty()) return {};
    const QString indent = QStringLiteral("<IND x=\"60\">");
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const QString& line : markup.split(QStringLiteral("<BR>"))) {
        const qsizetype at = line.indexOf(indent);
        QString value = at < 0 ? line : line.mid(at + indent.size());
        value.remove(QStringLiteral("<B>")).remove(QStringLiteral("</B>"));
        html += QStringLiteral("<tr><td width=\"60\">%1</td><td><b>%2</b></td></tr>")
                    .arg(at < 0 ? QString() : line.left(at).toHtmlEscaped(), value.toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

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
    JpPosition->installEventFilter(this);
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
    // TODO(monitor): pre-listening calls the monitor's entry point once the monitor exists.
    PrePlayJingle_Btn->setEnabled(false);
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
    Cards->IsPlaying = [this](int row) { return player_.Plays(cards_.TitleAt(row)); };
    player_.OnChanged = [this] { ShowView(); };
    player_.OnShowLevel = [this](uint32_t level) { ShowLevel(level); };

    connect(JpPlay, &QToolButton::clicked, this, [this] { player_.PlayButton(); });
    connect(JpPause, &QToolButton::clicked, this, [this](bool down) { player_.PauseButton(down); });
    connect(JpStop, &QToolButton::clicked, this, [this] { player_.StopButton(); });
    connect(JpMute, &QToolButton::clicked, this, [this] { player_.Mute(); });
    connect(JpLoud, &QToolButton::clicked, this, [this] { player_.Loud(); });
    connect(JpVolume, &QSlider::valueChanged, this,
            [this](int position) { player_.SetVolumePosition(position); });
    connect(JpPosition, &QSlider::valueChanged, this,
            [this](int position) { player_.BarMoved(position); });
    connect(JpDeleteSelectedBtn, &QToolButton::clicked, this, [this] {
        std::vector<int> rows;
        for (const QModelIndex& index : JingleGrid->selectionModel()->selectedIndexes())
            rows.push_back(index.row());
        cards_.DeleteCards(rows);
    });
    connect(JpDeleteAllBtn, &QToolButton::clicked, this, [this] { cards_.DeleteAll(); });
    connect(ViewJingleTitleFolder_Btn, &QToolButton::clicked, this, [this] {
        if (TPlayerTitle* title = cards_.TitleAt(FocusedCard()); title && OnShowFolder)
            OnShowFolder(title);
    });
    const auto ramp = [this](TVolumeRamps::TRamp kind) {
        if (OnDeckRamp) OnDeckRamp(kind);
    };
    connect(MuteDefaultPlayer_Btn, &QToolButton::clicked, this,
            [ramp] { ramp(TVolumeRamps::TRamp::Mute); });
    connect(NormalVolumeDefaultPlayer_Btn, &QToolButton::clicked, this,
            [ramp] { ramp(TVolumeRamps::TRamp::Normal); });
    connect(SilentDefaultPlayer_Btn, &QToolButton::clicked, this,
            [ramp] { ramp(TVolumeRamps::TRamp::Silent); });
    ShowView();
}

TJinglePanel::~TJinglePanel()
{
    cards_.OnChanged = nullptr;
    player_.OnChanged = nullptr;
    player_.OnShowLevel = nullptr;
}

void TJinglePanel::UseMuteTimer(QTimer* timer)
{
    muteTimer_ = timer;
    connect(timer, &QTimer::timeout, this, [this] { player_.MuteTimerTick(); });
}

int TJinglePanel::FocusedCard() const
{
    const QModelIndex current = JingleGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TJinglePanel::PlayCard(int row)
{
    JingleGrid->setCurrentIndex(Model->index(row));
    player_.PlayJingle(cards_.TitleAt(FocusedCard()));
}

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
    {
        const QSignalBlocker block(JpPosition);
        JpPosition->setRange(0, view.positionMax);
        JpPosition->setTickInterval(std::max(1, view.tickFrequency));
        JpPosition->setSingleStep(std::max(1, view.positionMax / 100));
        JpPosition->setPageStep(std::max(1, view.positionMax / 10));
        if (view.seekState != 2) JpPosition->setValue(view.position);
        JpPosition->SetSelection(0, view.selectionEnd);
    }
    {
        const QSignalBlocker block(JpVolume);
        JpVolume->setValue(view.volumePosition);
        JpVolume->setEnabled(view.volumeEnabled);
        // The sounding volume: from the selection start down to silence.
        JpVolume->SetSelection(view.selectionStart, JpVolume->maximum());
    }
    JpVolumeShown->setText(QString::number(100 - view.selectionStart));
    {
        const QSignalBlocker block(JpPause);
        JpPause->setChecked(view.pauseDown);
    }
    const QString html = LabelHtml(view.titleMarkup);
    if (JingleTitle->text() != html) JingleTitle->setText(html);
    if (muteTimer_) {
        if (view.muteTimerRunning && !muteTimer_->isActive()) muteTimer_->start();
        if (!view.muteTimerRunning) muteTimer_->stop();
    }
    JingleGrid->viewport()->update();
}

void TJinglePanel::ShowLevel(uint32_t level)
{
    // Each side by the meter rule; a meter is written only when its value changes.
    const int left = TLevelMeter::Next(left_, int(level & 0xFFFF));
    const int right = TLevelMeter::Next(right_, int(level >> 16));
    if (left != left_) JingleLeftChannel->setValue(left_ = left);
    if (right != right_) JingleRightChannel->setValue(right_ = right);
}

bool TJinglePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != JpPosition) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            player_.BarMouseDown();
            break;
        case QEvent::MouseButtonRelease:
            player_.BarMouseUp(JpPosition->value());
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const int arrow = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
            switch (player_.BarKeyDown(arrow)) {
                case TJinglePlayer::TKey::Pass:
                    return false;
                case TJinglePlayer::TKey::Handled: {
                    const QSignalBlocker block(JpPosition);
                    JpPosition->setValue(player_.View().position);
                    return true;
                }
                case TJinglePlayer::TKey::Swallow:
                    return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat()) return false;
            if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)
                player_.BarKeyUp(key->key() == Qt::Key_Left ? -1 : 1);
            break;
        }
        default:
            break;
    }
    return false;
}
