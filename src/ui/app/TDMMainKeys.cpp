// The window-wide keys: F8, F11, Pause, Ctrl+F11 and the media keys.
#include "TDMMain.h"

#include "TMprisService.h"

#include "core/app/TDMCore.h"
#include "core/workspace/TTransportKeys.h"
#include "ui/decks/TDeckPanel.h"
#include "ui/playlist/TActPlayListView.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/widgets/TSpectrumVis.h"

#include <QDockWidget>
#include <QShortcut>

#include <utility>

void TDMMain::BindWindowKeys()
{
    // Window shortcuts see the key before the focused control and consume it, even while the
    // panel they would focus is hidden.
    const auto key = [this](QKeySequence sequence, auto action) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::Key_F8), [this] {
        if (Panel(QStringLiteral("ActPlaylistPanel"))->isVisible()) ActPlaylist->Grid->setFocus();
    });
    key(QKeySequence(Qt::Key_F11), [this] { core_->Decks().FadeToNext(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_F11), [this] { core_->TransportKeys().PlayPauseKey(); });
    key(QKeySequence(Qt::Key_Pause), [this] { core_->TransportKeys().PauseKey(); });

    // The media keys of a multimedia keyboard, while the window is active.
    using Media = TTransportKeys::TMediaKey;
    const std::pair<Qt::Key, Media> mediaKeys[] = {
        {Qt::Key_VolumeMute, Media::Mute},
        {Qt::Key_MediaNext, Media::Next},
        {Qt::Key_MediaPrevious, Media::Previous},
        {Qt::Key_MediaStop, Media::Stop},
        {Qt::Key_MediaTogglePlayPause, Media::PlayPause},
        {Qt::Key_MediaPlay, Media::Play},
        {Qt::Key_MediaPause, Media::Pause},
    };
    for (const auto& [qtKey, command] : mediaKeys)
        key(QKeySequence(qtKey),
            [this, command] { core_->TransportKeys().MediaKey(int(command)); });

    core_->TransportKeys().OnClearDisplays = [this] {
        for (TDeckPanel* deck : DeckPanels) deck->ShowLevel(0);
        if (Spectrum) Spectrum->Clear();
    };

    // The same commands from the desktop while the window is in the background.
    Mpris = new TMprisService(
        {core_->TransportKeys(), core_->Decks(), core_->ActPlayList(), core_->Io().questions},
        this);
    Mpris->OnRaise = [this] {
        showNormal();
        raise();
        activateWindow();
    };
    Mpris->OnOpenFile = [this](const QString& file) { core_->PlayHandedOverFile(file); };
    Mpris->Register();
}
