// Runs on a private session bus (dbus-run-session): the desktop's view of the decks.
#include "core/workspace/TTransportKeys.h"
#include "support/TwoDecksRig.h"
#include "ui/app/TMprisService.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QtTest>

namespace {

// A second connection, as a desktop applet has; calls are asynchronous so the service (on
// this thread) can answer.
class Applet {
public:
    Applet() : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "applet")) {}
    ~Applet() { QDBusConnection::disconnectFromBus("applet"); }

    bool Call(const QString& method)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(TMprisService::kServiceName, TMprisService::kObjectPath,
                                           "org.mpris.MediaPlayer2.Player", method);
        QDBusPendingCall pending = connection_.asyncCall(call);
        QDBusPendingCallWatcher watcher(pending);
        if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 5000)) return false;
        return !watcher.isError();
    }
    QVariant Property(const QString& name)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(TMprisService::kServiceName, TMprisService::kObjectPath,
                                           "org.freedesktop.DBus.Properties", "Get");
        call << QString("org.mpris.MediaPlayer2.Player") << name;
        QDBusPendingReply<QDBusVariant> reply = connection_.asyncCall(call);
        QDBusPendingCallWatcher watcher(reply);
        if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 5000) || reply.isError())
            return {};
        return reply.value().variant();
    }
    QVariantMap Metadata()
    {
        return qdbus_cast<QVariantMap>(Property("Metadata").value<QDBusArgument>());
    }

private:
    QDBusConnection connection_;
};

}  // namespace

class MprisTest : public QObject {
    Q_OBJECT
private slots:
    void playPauseAndNextActOnTheDecksAndMetadataShowsTheTitleOnAir()
    {
        TwoDecks t;
        t.list.SetCurrentRow(1);
        TTransportKeys keys(*t.decks, t.clock);
        TMprisService service(keys, *t.decks);
        QVERIFY(service.Register());
        Applet applet;

        QCOMPARE(applet.Property("PlaybackStatus").toString(), QString("Stopped"));
        QVERIFY(applet.Call("PlayPause"));
        QVERIFY(t.deck1->IsPlaying());
        QCOMPARE(applet.Property("PlaybackStatus").toString(), QString("Playing"));
        QCOMPARE(applet.Metadata().value("xesam:title").toString(), QString("T1"));
        QCOMPARE(applet.Metadata().value("xesam:artist").toStringList(), QStringList{"Band"});

        t.Render(600);  // past the media keys' half second
        QVERIFY(applet.Call("Next"));
        t.Render(2500);  // the cross-fade to the next title ends on the core's time
        QVERIFY(!t.decks->IsFading());
        QCOMPARE(applet.Metadata().value("xesam:title").toString(), QString("T2"));

        t.Render(200);  // before T2's own fade point
        QVERIFY(applet.Call("PlayPause"));
        QCOMPARE(applet.Property("PlaybackStatus").toString(), QString("Paused"));
    }
};

QTEST_GUILESS_MAIN(MprisTest)
#include "MprisTest.moc"
