#pragma once

#include "core/workspace/TDesktopTransport.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <functional>

// The player on the session bus as org.mpris.MediaPlayer2.duomix, so the desktop's media keys
// and player applets reach the decks while the window is in the background. The commands and
// what the desktop is told come from the core's TDesktopTransport.
class TMprisService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.duomix";
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

    explicit TMprisService(TDesktopTransport::Services services, QObject* parent = nullptr);
    ~TMprisService() override;

    // Registers on the bus; false (and a log line) when there is no session bus or the name is
    // taken.
    bool Register(QDBusConnection connection = QDBusConnection::sessionBus());

    // Called by the adaptors.
    void Command(TDesktopTransport::TCommand command);
    QVariantMap Metadata() const;
    QString PlaybackStatus() const;
    qint64 Position() const;
    TNowPlaying Now() const { return transport_.Now(); }

    // "Raise" and "OpenUri" (a local file to play).
    std::function<void()> OnRaise;
    std::function<void(const QString& file)> OnOpenFile;

    // Compares with what was last announced and sends PropertiesChanged when it differs.
    void AnnounceChanges();

private:
    TDesktopTransport transport_;
    QDBusConnection connection_{QString()};
    bool registered_ = false;
    TNowPlaying announced_;
    quint64 track_ = 0;
    QTimer poll_;
};
