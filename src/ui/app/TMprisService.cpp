/*
 * Publishes the deck transport on the session bus under the MPRIS names. The constructor attaches
 * the root and player adaptors to this object, and Register claims the object path and the service
 * name. After a successful Register, a 250 ms timer calls AnnounceChanges. That method compares
 * the transport's current state with the last snapshot in announced_ and sends one
 * PropertiesChanged signal that holds only what differs. Adaptor commands go through Command,
 * which announces at once instead of waiting for the timer, and track_ counts metadata changes so
 * that each new title gets its own track id.
 */
#include "TMprisService.h"

#include "TMprisPlayerAdaptor.h"
#include "TMprisRootAdaptor.h"

#include "core/base/Logging.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QUrl>

TMprisService::TMprisService(TDesktopTransport::Services services, QObject* parent)
    : QObject(parent), transport_(services)
{
    // The adaptors take this object as parent and are deleted with it; they are created here,
    // before Register, so that registerObject finds them when it exports the object.
    new TMprisRootAdaptor(this);
    new TMprisPlayerAdaptor(this);
    // Applets learn of a new title or state within a quarter second.
    poll_.setInterval(250);
    connect(&poll_, &QTimer::timeout, this, &TMprisService::AnnounceChanges);
}

TMprisService::~TMprisService()
{
    // Nothing was claimed unless Register succeeded, so there is nothing to release.
    if (!registered_) return;
    connection_.unregisterObject(QString::fromLatin1(kObjectPath));
    connection_.unregisterService(QString::fromLatin1(kServiceName));
}

bool TMprisService::Register(QDBusConnection connection)
{
    if (!connection.isConnected()) {
        qCInfo(lcUi()) << "no session bus: the desktop's media keys reach Duomix only while its"
                       << "window is active";
        return false;
    }
    // The object is exported before the name is taken, so a client that sees the name appear
    // already finds the object there.
    if (!connection.registerObject(QString::fromLatin1(kObjectPath), this)) {
        qCWarning(lcUi()) << "MPRIS object not registered:" << connection.lastError().message();
        return false;
    }
    if (!connection.registerService(QString::fromLatin1(kServiceName))) {
        qCWarning(lcUi()) << "MPRIS name" << kServiceName
                          << "not taken:" << connection.lastError().message();
        // Undoes the object registration, so a failed Register leaves the connection as it found
        // it.
        connection.unregisterObject(QString::fromLatin1(kObjectPath));
        return false;
    }
    connection_ = connection;
    registered_ = true;
    // The snapshot starts at the current state, so the first poll announces only changes made
    // after registration.
    announced_ = transport_.Now();
    poll_.start();
    return true;
}

void TMprisService::Command(TDesktopTransport::TCommand command)
{
    // Applying the command and then announcing at once lets applets see the result without waiting
    // up to a quarter second for the timer.
    transport_.Command(command);
    AnnounceChanges();
}

QVariantMap TMprisService::Metadata() const
{
    const TNowPlaying now = transport_.Now();
    QVariantMap map;
    // Without a title, only the MPRIS no-track id is sent and no other keys.
    if (!now.hasTitle) {
        map.insert(
            QStringLiteral("mpris:trackid"),
            QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/TrackList/NoTrack")));
        return map;
    }
    map.insert(
        QStringLiteral("mpris:trackid"),
        QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/duomix/track/%1").arg(track_))));
    map.insert(QStringLiteral("mpris:length"), qlonglong(now.lengthUs));
    map.insert(QStringLiteral("xesam:title"), now.title);
    map.insert(QStringLiteral("xesam:artist"), QStringList{now.artist});
    map.insert(QStringLiteral("xesam:album"), now.album);
    map.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(now.fileName).toString());
    return map;
}

QString TMprisService::PlaybackStatus() const
{
    return TNowPlaying::StatusText(transport_.Now().status);
}

qint64 TMprisService::Position() const
{
    return transport_.Now().positionUs;
}

void TMprisService::AnnounceChanges()
{
    const TNowPlaying now = transport_.Now();
    // SameAs is a quick exit; only when it reports a difference are the fields compared one by one
    // below.
    if (now.SameAs(announced_)) return;
    QVariantMap changed;
    if (now.status != announced_.status)
        changed.insert(QStringLiteral("PlaybackStatus"), TNowPlaying::StatusText(now.status));
    // Compares one bool member through a pointer-to-member, so the four capability flags share one
    // test.
    const auto ability = [&](const char* name, bool TNowPlaying::*field) {
        if (now.*field != announced_.*field) changed.insert(QString::fromLatin1(name), now.*field);
    };
    ability("CanPlay", &TNowPlaying::canPlay);
    ability("CanPause", &TNowPlaying::canPause);
    ability("CanGoNext", &TNowPlaying::canGoNext);
    ability("CanGoPrevious", &TNowPlaying::canGoPrevious);
    if (now.fileName != announced_.fileName || now.title != announced_.title ||
        now.artist != announced_.artist || now.album != announced_.album ||
        now.hasTitle != announced_.hasTitle || now.lengthUs != announced_.lengthUs) {
        // track_ is raised before Metadata() runs, so the map sent carries the new track id.
        ++track_;
        changed.insert(QStringLiteral("Metadata"), Metadata());
    }
    // The snapshot is taken even when nothing is sent, so the next call compares with this state.
    announced_ = now;
    if (!registered_ || changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // PropertiesChanged takes the interface name, the changed properties, and a list of
    // invalidated property names, which is empty here.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    if (!connection_.send(signal)) qCWarning(lcUi()) << "PropertiesChanged not sent";
}
