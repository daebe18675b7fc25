// Issue 31, mend 12: the real window starts on bad files as on good ones. A Menu.ini whose
// "[QuickAccess] Count" says two billion, a settings.ini whose "[System\DSP] count" says two
// billion, and numbers "nan" and "inf" in the database: the window shows (a minute bounds a hang),
// asks nothing, and its close writes and erases no more than the files hold. ctest runs it
// offscreen and on Xvfb.
#include "ui/MainWindowRig.h"
#include "ui/UiTestSupport.h"
#include "ui/app/TDMMain.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Milliseconds until the player controls are enabled (the start is complete); -1 when it took
// longer than a minute. Message boxes shown meanwhile are counted and closed.
qint64 Start(TDMMain& w, int& boxes)
{
    QElapsedTimer clock;
    clock.start();
    w.Start();
    const bool started = QTest::qWaitFor(
        [&] {
            if (auto* box = qobject_cast<TDMMessageBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                box->reject();
            }
            return w.Core().PlayerControlsEnabled();
        },
        60000);
    return started ? clock.elapsed() : -1;
}

}  // namespace

class BadFilesStartTest : public QObject {
    Q_OBJECT
private slots:
    void startsQuietlyOnBadCounts()
    {
        // A clean start first, for the usual time on this machine.
        qint64 usual = 0;
        {
            QTemporaryDir dir;
            TDMMain w({}, TestEnv(dir));
            int boxes = 0;
            usual = Start(w, boxes);
            QVERIFY(usual >= 0);
            QCOMPARE(boxes, 0);
        }
        QTemporaryDir dir;
        const TEnvironment env = TestEnv(dir);
        const QString data = dir.filePath("data/Duomix/3.0");
        Write(data + "/Menu.ini",
              "[~~HEADER~~]\r\nMenuVersion=4\r\n[Ribbon]\r\nShowTabGroups=1\r\n"
              "[QuickAccess]\r\nCount=2000000000\r\nItem0=Play_Btn\r\n");
        Write(env.SettingsFile(),
              "[System\\DSP]\r\ncount=2000000000\r\n[System\\DSP\\Item_0]\r\nName=Eins\r\n"
              "Tempo=nan\r\nPitch=inf\r\n[Eigenes]\r\nbleibt=1\r\n");
        Write(data + "/DM_DB.dmd",
              "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[/m/a.mp3]\r\nTAG=0 | A | B\r\n"
              "DATA=nan | 3 | 2 | inf | 0\r\nDSP=1 | nan | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | "
              "0 | 0 | 1e30\r\n");
        qint64 bad = 0;
        {
            TDMMain w({}, env);
            int boxes = 0;
            bad = Start(w, boxes);
            QVERIFY2(bad >= 0, "the window did not start within a minute");
            QCOMPARE(boxes, 0);
            // A hang (two billion keys) shows as the minute running out; the times themselves
            // are only logged, for the eye.
            qInfo("Start auf guten Dateien %lld ms, auf schlechten %lld ms", usual, bad);
            QCOMPARE(w.Core().Settings().Controls.DspPresets.size(), size_t(1));
            w.Core().DmClose();
        }
        const QString settings = QString::fromUtf8(Read(env.SettingsFile()));
        QVERIFY(settings.contains("[Eigenes]"));
        QVERIFY(!settings.contains("2000000000"));
        for (const char* number : {"=nan", "=inf"}) QVERIFY(!settings.toLower().contains(number));
    }
};

QTEST_MAIN(BadFilesStartTest)
#include "BadFilesStartTest.moc"
