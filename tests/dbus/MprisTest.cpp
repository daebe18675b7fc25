// Runs on a private session bus (dbus-run-session): the desktop's view of the decks, through a
// real MPRIS client (playerctl) and a second D-Bus connection as an applet has one.
#include "core/workspace/TTransportKeys.h"
#include "support/TwoDecksRig.h"
#include "ui/app/TMprisService.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A second connection, as a desktop applet has; calls are asynchronous so the service (on
// this thread) can answer.
class Applet : public QObject {
    Q_OBJECT
public:
    Applet() : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "applet"))
    {
        connection_.connect(TMprisService::kServiceName, TMprisService::kObjectPath,
                            "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                            SLOT(Changed(QString, QVariantMap, QStringList)));
    }
    ~Applet() override { QDBusConnection::disconnectFromBus("applet"); }

    // A call as it is, without the client's look at the Can... properties first.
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
    // "CanPlay CanPause CanGoNext CanGoPrevious" as 0 and 1.
    QString Abilities()
    {
        QStringList bits;
        for (const char* name : {"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious"})
            bits << (Property(name).toBool() ? "1" : "0");
        return bits.join(' ');
    }

    QVariantMap announced;  // every PropertiesChanged value, the last one of each name

public slots:
    void Changed(const QString&, const QVariantMap& values, const QStringList&)
    {
        for (auto it = values.begin(); it != values.end(); ++it) announced[it.key()] = it.value();
    }

private:
    QDBusConnection connection_;
};

// playerctl run while this thread serves the bus: its exit code and its output.
struct ClientRun {
    int exitCode = -1;
    QString output;
};
ClientRun Playerctl(const QStringList& arguments)
{
    QProcess process;
    process.start("playerctl", QStringList{"--player=duomix"} + arguments);
    ClientRun run;
    if (!process.waitForStarted(5000)) return run;
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return run;
}

// The decks on the bus as the window puts them there; Play and Next fade, as by default.
struct OnTheBus {
    TwoDecks t;
    TTransportKeys keys{*t.decks, t.clock};
    TMprisService service{{keys, *t.decks, t.list, t.questions}};
    OnTheBus() { t.system.FadePlayPrevNext = true; }
};

// The cross-fade runs its time and ends on the core's own time.
void EndFade(TwoDecks& t)
{
    t.Render(2500);
}

enum class Start { Stopped, NothingSelected, Playing, Paused };

// The decks brought into a state without the media keys (their half-second gap stays free).
void Bring(TwoDecks& t, Start start)
{
    t.list.SetCurrentRow(start == Start::NothingSelected ? 0 : 1);
    if (start == Start::Stopped || start == Start::NothingSelected) return;
    t.decks->PlaySelected();
    t.Render(600);
    // A Play as the media key does it would cross-fade to this row.
    t.list.SetCurrentRow(3);
    if (start == Start::Paused) t.decks->Pause(true);
}

}  // namespace

Q_DECLARE_METATYPE(Start)

class MprisTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable("playerctl").isEmpty(),
                 "playerctl is missing: scripts/install-deps installs it");
    }

    // Command x state through playerctl: the state it leaves, the title on air and what the
    // Can... properties then say. playerctl itself refuses a command whose Can... is false
    // (exit 1); the same call sent as it is does nothing either. No command opens a box.
    void commandsActByTheStateTheyFind_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("abilities");  // CanPlay CanPause CanGoNext CanGoPrevious

        struct Row {
            const char* name;
            Start start;
            const char* command;
            int exitCode;
            const char* status;
            const char* title;  // empty: none asked
            const char* abilities;
        };
        const char* stopped = "1 0 0 0";
        const char* onAir = "1 1 1 1";
        const Row rows[] = {
            {"stopped play", Start::Stopped, "play", 0, "Playing", "T1", onAir},
            {"nothing selected play", Start::NothingSelected, "play", 1, "Stopped", "", "0 0 0 0"},
            {"stopped pause", Start::Stopped, "pause", 1, "Stopped", "", stopped},
            {"stopped play-pause", Start::Stopped, "play-pause", 0, "Playing", "T1", onAir},
            {"stopped stop", Start::Stopped, "stop", 0, "Stopped", "", stopped},
            {"stopped next", Start::Stopped, "next", 1, "Stopped", "", stopped},
            {"playing play", Start::Playing, "play", 0, "Playing", "T1", onAir},
            {"playing pause", Start::Playing, "pause", 0, "Paused", "T1", onAir},
            {"playing play-pause", Start::Playing, "play-pause", 0, "Paused", "T1", onAir},
            {"playing stop", Start::Playing, "stop", 0, "Stopped", "", stopped},
            {"playing next", Start::Playing, "next", 0, "Playing", "T2", onAir},
            {"playing previous", Start::Playing, "previous", 0, "Playing", "T3", onAir},
            {"paused play", Start::Paused, "play", 0, "Playing", "T1", onAir},
            {"paused pause", Start::Paused, "pause", 0, "Paused", "T1", onAir},
            {"paused play-pause", Start::Paused, "play-pause", 0, "Playing", "T1", onAir},
            {"paused stop", Start::Paused, "stop", 0, "Stopped", "", stopped},
            {"paused next", Start::Paused, "next", 0, "Playing", "T2", onAir},
        };
        for (const Row& r : rows) {
            QTest::newRow(r.name) << r.start << QString(r.command) << r.exitCode
                                  << QString(r.status) << QString(r.title) << QString(r.abilities);
        }
    }

    void commandsActByTheStateTheyFind()
    {
        QFETCH(Start, start);
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        QFETCH(QString, status);
        QFETCH(QString, title);
        QFETCH(QString, abilities);

        OnTheBus bus;
        TwoDecks& t = bus.t;
        QVERIFY(bus.service.Register());
        Applet applet;
        Bring(t, start);

        QCOMPARE(Playerctl({command}).exitCode, exitCode);
        if (exitCode != 0) {
            const QMap<QString, QString> methods{
                {"play", "Play"}, {"pause", "Pause"}, {"next", "Next"}};
            QVERIFY(applet.Call(methods.value(command)));
        }
        if (t.decks->IsFading()) EndFade(t);
        QCOMPARE(Playerctl({"status"}).output, status);
        QCOMPARE(applet.Property("PlaybackStatus").toString(), status);
        if (!title.isEmpty()) QCOMPARE(Playerctl({"metadata", "title"}).output, title);
        QCOMPARE(applet.Abilities(), abilities);
        QVERIFY(!(t.deck1->IsPlaying() && t.deck2->IsPlaying()));
        QVERIFY2(t.questions.asked.empty(), "no box during the show");
    }

    // The abilities change with the programme and the desktop is told: none while a cross-fade
    // runs, all again after it. A command within half a second of the last one is ignored, as a
    // media key is.
    void abilitiesAreAnnouncedAsTheyChange()
    {
        OnTheBus bus;
        TwoDecks& t = bus.t;
        QVERIFY(bus.service.Register());
        Applet applet;
        t.list.SetCurrentRow(1);

        QCOMPARE(Playerctl({"play"}).exitCode, 0);
        QTRY_COMPARE(applet.announced.value("PlaybackStatus").toString(), QString("Playing"));
        QTRY_VERIFY(applet.announced.value("CanPause").toBool());
        QVERIFY(applet.announced.value("CanGoNext").toBool());
        QCOMPARE(Playerctl({"pause"}).exitCode, 0);
        // Too soon after Play: ignored, as a media key is.
        QCOMPARE(Playerctl({"status"}).output, QString("Playing"));

        t.Render(600);
        QCOMPARE(Playerctl({"next"}).exitCode, 0);
        QVERIFY(t.decks->IsFading());
        QTRY_VERIFY(!applet.announced.value("CanGoNext").toBool());
        QVERIFY(!applet.announced.value("CanPause").toBool());
        QCOMPARE(Playerctl({"pause"}).exitCode, 1);  // refused while the fade runs
        EndFade(t);
        QTRY_VERIFY(applet.announced.value("CanGoNext").toBool());
        QVERIFY(applet.announced.value("CanPause").toBool());
        QCOMPARE(Playerctl({"metadata", "title"}).output, QString("T2"));
        QCOMPARE(applet.Metadata().value("xesam:artist").toStringList(), QStringList{"Band"});
    }
};

QTEST_GUILESS_MAIN(MprisTest)
#include "MprisTest.moc"
