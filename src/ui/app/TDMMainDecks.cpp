// The main window's decks: transport row, deck panels, fader, volumes and rating boxes.
#include "TDMMain.h"

#include "core/decks/TDeckControl.h"
#include "core/titles/PlayerTitleInfo.h"
#include "core/titles/RatingTexts.h"
#include "ui/decks/TDeckPanel.h"
#include "ui/decks/TFaderPanel.h"
#include "ui/playlist/TActPlayListView.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/widgets/TFaderChart.h"
#include "ui/widgets/TRibbon.h"
#include "ui/widgets/TRibbonGroup.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

// Fills the ribbon's "PlayerGroup" with six large transport commands and "VolumeGroup" with three
// ramp toggles, two sliders and the second note combo, so Ribbon must exist first. ShowRampButtons
// later finds the ramp toggles again by the object names given here.
void TDMMain::CreateTransport()
{
    TDeckControl& decks = core_->Decks();
    TRibbonGroup* player = Ribbon->Group(QStringLiteral("PlayerGroup"));
    // Makes a named command with a tinted standard icon, connects its trigger to the handler,
    // places it as a large action and returns it so the caller can keep it. The handlers hold a
    // reference to the core's deck control, which lives as long as core_.
    const auto add = [&](const QString& text, const QString& name, QStyle::StandardPixmap icon,
                         auto&& handler) {
        QAction* a = TRibbon::NewCommand(this, name, text);
        TRibbon::SetTintedIcon(a, icon);
        connect(a, &QAction::triggered, this, handler);
        player->AddLargeAction(a);
        return a;
    };
    add(QStringLiteral("Zurück"), QStringLiteral("PrevTitle_Btn"), QStyle::SP_MediaSkipBackward,
        [&decks] { decks.PrevButton(); });
    add(QStringLiteral("Play"), QStringLiteral("Play_Btn"), QStyle::SP_MediaPlay,
        [&decks] { decks.PlayButton(); });
    // Pause does nothing on trigger; its work runs on toggled, so each click passes the new
    // checked state to Pause. BindDecks sets the check from the core with signals blocked, so a
    // state the core reports is not sent back to it.
    PauseBtn =
        add(QStringLiteral("Pause"), QStringLiteral("PauseBtn"), QStyle::SP_MediaPause, [] {});
    PauseBtn->setCheckable(true);
    connect(PauseBtn, &QAction::toggled, this, [&decks](bool down) { decks.Pause(down); });
    add(QStringLiteral("Stop"), QStringLiteral("Stop_Btn"), QStyle::SP_MediaStop,
        [&decks] { decks.Stop(); });
    add(QStringLiteral("Nächster"), QStringLiteral("NextTitle_Btn"), QStyle::SP_MediaSkipForward,
        [&decks] { decks.NextButton(); });
    add(QStringLiteral("Überblenden"), QStringLiteral("FadeNextTitleLargeBtn"),
        QStyle::SP_MediaSeekForward, [&decks] { decks.FadeToNext(); });

    // Mute, Leise and Normal show which ramp holds the volume.
    TRibbonGroup* volume = Ribbon->Group(QStringLiteral("VolumeGroup"));
    // Each toggle starts its ramp in the core when clicked; its checked state is overwritten from
    // the core's current ramp wherever ShowRampButtons runs.
    const auto ramp = [this, volume](const QString& text, const char* name, const QString& hint,
                                     QStyle::StandardPixmap icon, TDeckControl::TRamp kind) {
        QAction* a = TRibbon::NewCommand(this, QString::fromLatin1(name), text, QIcon(), hint);
        TRibbon::SetTintedIcon(a, icon);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, kind] { core_->Decks().StartRamp(kind); });
        volume->AddSmallAction(a);
    };
    ramp(QStringLiteral("Mute   "), "MuteBtn", QStringLiteral("Lautstärke herabsetzen (MUTE)"),
         QStyle::SP_MediaVolumeMuted, TDeckControl::TRamp::Mute);
    ramp(QStringLiteral("Leise"), "SilentBtn", QString(), QStyle::SP_MediaVolume,
         TDeckControl::TRamp::Silent);
    ramp(QStringLiteral("Normal"), "NormalVolumeBtn", QString(), QStyle::SP_MediaVolume,
         TDeckControl::TRamp::Normal);
    volume->EndColumn();
    Volume = new QSlider(Qt::Horizontal, volume);
    Volume->setObjectName(QStringLiteral("Volume"));
    Volume->setRange(0, 100);
    Volume->setMinimumWidth(110);
    Volume->setToolTip(QStringLiteral("Lautstärke"));
    // A move by the operator sets the player volume, then refreshes the ramp toggles. ShowVolume
    // sets the slider with signals blocked, so volumes coming from the core do not land here.
    connect(Volume, &QSlider::valueChanged, this, [this, &decks](int value) {
        decks.SetVolume(value, true);
        ShowRampButtons();
    });
    volume->AddWidget(Volume, QStringLiteral("Player"));
    MasterVolume = new QSlider(Qt::Horizontal, volume);
    MasterVolume->setObjectName(QStringLiteral("MasterVolume"));
    MasterVolume->setRange(0, 100);
    MasterVolume->setMinimumWidth(110);
    MasterVolume->setToolTip(QStringLiteral("Gesamtlautstärke"));
    connect(MasterVolume, &QSlider::valueChanged, this,
            [this, &decks](int value) { decks.SetMasterVolume(value, core_->Busy()); });
    volume->AddWidget(MasterVolume, QStringLiteral("Master"));
    // Created empty: CreateRatingBoxes adds its items, so it has to run after this method, as
    // BindDecks does.
    ActiveTitleNote_ = new QComboBox(volume);
    ActiveTitleNote_->setObjectName(QStringLiteral("ActiveTitleNote_"));
    ActiveTitleNote_->setToolTip(QStringLiteral("Note des laufenden Titels"));
    volume->AddWidget(ActiveTitleNote_, QStringLiteral("Note"));
}

// Checks exactly the toggle whose ramp is current and unchecks the other two. With the ramp at
// Silent, only SilentBtn ends checked. A name the ribbon does not know is skipped.
void TDMMain::ShowRampButtons()
{
    const TDeckControl::TRamp ramp = core_->Decks().VolumeRamps().Ramp();
    for (const auto& [name, kind] : {std::pair{"MuteBtn", TDeckControl::TRamp::Mute},
                                     std::pair{"SilentBtn", TDeckControl::TRamp::Silent},
                                     std::pair{"NormalVolumeBtn", TDeckControl::TRamp::Normal}}) {
        if (QAction* button = Ribbon->Command(QString::fromLatin1(name)))
            button->setChecked(ramp == kind);
    }
}

// Adds a second note combo to the fader panel and gives both combos the items for notes 0 to 5, so
// an item's index equals its note. Both start with nothing selected and disabled;
// ShowClockFollowUp enables them.
void TDMMain::CreateRatingBoxes()
{
    ActiveTitleNote = new QComboBox(Fader);
    ActiveTitleNote->setObjectName(QStringLiteral("ActiveTitleNote"));
    Fader->layout()->addWidget(ActiveTitleNote);
    for (QComboBox* box : {ActiveTitleNote, ActiveTitleNote_}) {
        for (int note = 0; note <= 5; ++note) box->addItem(NoteBoxItem(note));
        box->setCurrentIndex(-1);
        box->setEnabled(false);
        // If the core refuses the chosen note, the combo falls back to item 0 without raising this
        // handler again. Either way both combos then show the same index: choosing 4 shows 4 in
        // both when accepted, and 0 in both when refused.
        connect(box, &QComboBox::currentIndexChanged, this, [this, box](int note) {
            if (!core_->SetActiveTitleNote(note)) {
                const QSignalBlocker block(box);
                box->setCurrentIndex(0);
            }
            ShowActiveRating(box->currentIndex());
        });
    }
}

// Signals are blocked so that showing a note does not send it back to SetActiveTitleNote; -1
// clears the selection.
void TDMMain::ShowActiveRating(int note)
{
    for (QComboBox* box : {ActiveTitleNote, ActiveTitleNote_}) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(note);
    }
}

// Mirrors the core's volume view without echoing it back through the slider's handler, then brings
// the ramp toggles in line.
void TDMMain::ShowVolume(const TVolumeRamps::TView& view)
{
    const QSignalBlocker block(Volume);
    Volume->setValue(view.volume);
    Volume->setEnabled(view.enabled);
    ShowRampButtons();
}

// Both note combos follow ratingEnabled. The rating is cleared only on request, and the master
// slider moves only when the follow-up carries a value, again without echoing it back.
void TDMMain::ShowClockFollowUp(const TDeckControl::TClockFollowUp& followUp)
{
    for (QComboBox* box : {ActiveTitleNote, ActiveTitleNote_})
        box->setEnabled(followUp.ratingEnabled);
    if (followUp.clearRating) ShowActiveRating(-1);
    if (followUp.masterVolume) {
        const QSignalBlocker block(MasterVolume);
        MasterVolume->setValue(*followUp.masterVolume);
    }
}

// If there is no cover title, no cover, or bytes that do not decode, a 128-pixel standard CD icon
// is shown instead. The picture is scaled into 240×240 keeping its aspect, so 500×300 becomes
// 240×144. The "coverFile" property holds the title's file name, or is empty when there is no
// title.
void TDMMain::ShowStartedCover()
{
    TPlayerTitle* title = core_->CoverTitle();
    const QByteArray cover = title ? TakeCover(title) : QByteArray();
    QPixmap picture;
    if (!cover.isEmpty()) picture.loadFromData(cover);
    if (picture.isNull()) picture = style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(128, 128);
    CoverPicture->setPixmap(
        picture.scaled(QSize(240, 240), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    CoverPicture->setProperty("coverFile", title ? title->FileName : QString());
}

// Expects the deck panels, the fader, the act playlist and the ribbon to exist. The cover label
// fills the "PicturePanel" dock, and the transport is built before the rating boxes. From then on
// the core's deck signals drive the panels, while the panels' clicks and seeks and the playlist
// grid's callbacks go back into the core.
void TDMMain::BindDecks()
{
    CoverPicture = new QLabel(Panel(QStringLiteral("PicturePanel")));
    CoverPicture->setObjectName(QStringLiteral("PL_Cover"));
    CoverPicture->setAlignment(Qt::AlignCenter);
    Panel(QStringLiteral("PicturePanel"))->setWidget(CoverPicture);
    CreateTransport();
    CreateRatingBoxes();
    TDeckControl& decks = core_->Decks();
    connect(&decks, &TDeckControl::RatingShown, this, [this](int note) { ShowActiveRating(note); });
    connect(&decks, &TDeckControl::TitleShown, this, [this](int deck, TPlayerTitle* title) {
        // A null title empties the deck's panel and passes it an empty cover.
        DeckPanels[size_t(deck)]->ShowTitle(title, title ? TakeCover(title) : QByteArray());
    });
    connect(&decks, &TDeckControl::PositionShown, this,
            [this](int deck, double position, double length) {
                DeckPanels[size_t(deck)]->ShowPosition(position, length);
            });
    connect(&decks, &TDeckControl::LevelShown, this,
            [this](int deck, quint32 level) { DeckPanels[size_t(deck)]->ShowLevel(level); });
    connect(&decks, &TDeckControl::PauseButtonShown, this, [this](bool down) {
        const QSignalBlocker block(PauseBtn);
        PauseBtn->setChecked(down);
    });
    // The grid viewport and the decks' on-air frames are repainted together.
    connect(&decks, &TDeckControl::RepaintNeeded, this, [this] {
        ActPlaylist->Grid->viewport()->update();
        ShowDeckStates();
    });
    // The core keeps the fade's time; the chart only shows where it stands.
    connect(&decks, &TDeckControl::FadeChartMoved, this,
            [this](double percent) { Fader->Chart->SetCrossHair(percent); });
    connect(&decks, &TDeckControl::VolumeShown, this,
            [this](const TVolumeRamps::TView& view) { ShowVolume(view); });
    connect(&decks, &TDeckControl::StatusNotice, this,
            [this](const QString& text) { statusBar()->showMessage(text, 4000); });
    connect(&decks, &TDeckControl::OperatorWarning, this,
            [this](const QString& text) { ShowOnAirWarning(text); });
    // Each lambda holds its own deck index, so a panel's play, seek and may-seek requests address
    // only that deck. The panel asks MaySeek before it seeks.
    for (int deck = 0; deck < 2; ++deck) {
        connect(DeckPanels[size_t(deck)], &TDeckPanel::PlayClicked, this,
                [this, deck] { core_->Decks().DeckPlay(deck); });
        DeckPanels[size_t(deck)]->MaySeek = [this, deck] { return core_->Decks().MaySeek(deck); };
        connect(DeckPanels[size_t(deck)], &TDeckPanel::SeekRequested, this,
                [this, deck](qint64 ms) { core_->Decks().SeekDeck(deck, ms); });
    }
    connect(Fader, &TFaderPanel::FadeTimeChanged, this,
            [this](int tenths) { core_->Decks().SetFadeTime(tenths); });
    connect(Fader, &TFaderPanel::FadeClicked, this, [this] { core_->Decks().FadeToNext(); });
    // The grid's model asks the core for each title's deck state. Row plays and Ctrl+Enter are
    // handed straight to the deck control.
    ActPlaylist->Grid->Model().DeckStateOf = [this](const TPlayerTitle* title) {
        return core_->DeckStateOf(title);
    };
    ActPlaylist->Grid->OnPlayRow = [this](int row, bool startNow) {
        core_->Decks().PlayRow(row, startNow);
    };
    ActPlaylist->Grid->OnCtrlEnter = [this] { core_->Decks().CtrlEnter(); };
}

// The status message has no timeout, so it stays until another message replaces it. open() returns
// at once, and the box deletes itself when closed.
void TDMMain::ShowOnAirWarning(const QString& text)
{
    statusBar()->showMessage(text);
    // Not modal: the show goes on while the operator reads it.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Duomix"), text,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
