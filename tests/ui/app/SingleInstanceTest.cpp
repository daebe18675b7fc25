#include "ui/app/TSingleInstance.h"

#include <QSignalSpy>
#include <QtTest>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondStartHandsOverItsFile()
    {
        const QString name =
            QStringLiteral("duomix-test-%1").arg(QCoreApplication::applicationPid());
        TSingleInstance running(name);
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
};

QTEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
