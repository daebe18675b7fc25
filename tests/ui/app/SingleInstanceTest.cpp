/*
 * Tests TSingleInstance, which lets a second start hand a file path to the program already running
 * under the same name. The running instance calls Listen and emits FileReceived with each path; a
 * second start builds its own TSingleInstance with that name and calls SendToRunning, which fails
 * when nothing listens. NameFor derives the name from the settings file path, so two settings
 * folders give two independent listeners. Senders run on a separate QThread while QTRY_COMPARE
 * spins the event loop, so the listener can accept meanwhile.
 */
#include "ui/app/TSingleInstance.h"

#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondStartHandsOverItsFile()
    {
        // The process id keeps parallel runs from sharing a name.
        const QString name =
            QStringLiteral("duomix-test-%1").arg(QCoreApplication::applicationPid());
        TSingleInstance running(name);
        // Before Listen there is nothing to connect to, so the send fails.
        QVERIFY(!running.SendToRunning("/x.mp3", 200));  // nobody listens yet
        QVERIFY(running.Listen());
        QSignalSpy received(&running, &TSingleInstance::FileReceived);

        // The second start runs in another thread here, as it would in another process.
        bool sent = false;
        QThread* second = QThread::create(
            [&] { sent = TSingleInstance(name).SendToRunning("/musik/Für Elise.mp3"); });
        second->start();
        QTRY_COMPARE(received.count(), 1);
        second->wait();
        delete second;
        QVERIFY(sent);
        QCOMPARE(received.at(0).at(0).toString(), QString("/musik/Für Elise.mp3"));
    }

    // Another settings folder is another program: both listen side by side, each gets its own.
    void namedByUserAndSettingsFolder()
    {
        const QString a = TSingleInstance::NameFor("/tmp/a/Kelvo/Duomix/3.0/settings.ini");
        const QString b = TSingleInstance::NameFor("/tmp/b/Kelvo/Duomix/3.0/settings.ini");
        QVERIFY(a != b);
        QCOMPARE(TSingleInstance::NameFor("/tmp/a/Kelvo/Duomix/3.0/settings.ini"), a);
        // The name starts with "duomix-3-" and the user id, so users sharing a folder still get
        // different names.
        QVERIFY(a.startsWith(QStringLiteral("duomix-3-%1-").arg(getuid())));
        const QString tag = QString::number(QCoreApplication::applicationPid());
        TSingleInstance first(a + tag), second(b + tag);
        QVERIFY(first.Listen());
        QVERIFY(second.Listen());
        QSignalSpy toFirst(&first, &TSingleInstance::FileReceived);
        QSignalSpy toSecond(&second, &TSingleInstance::FileReceived);
        QThread* start =
            QThread::create([&] { TSingleInstance(b + tag).SendToRunning(QString()); });
        start->start();
        QTRY_COMPARE(toSecond.count(), 1);
        start->wait();
        delete start;
        QCOMPARE(toSecond.at(0).at(0).toString(), QString());  // no file: come to the front
        QCOMPARE(toFirst.count(), 0);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
