/*
 * Runs under a TDmApplication created in main, as the program does, and checks two things it adds.
 * Qt's own dialog texts must come out in German, and an exception thrown from an event handler
 * must be counted and written to the log instead of ending the event loop. Before that,
 * StartLogFile's cleanup must remove a log dated 15 days back and keep one dated 14 days back. The
 * current log file is then read for the exception's message and the duomix.ui category.
 */
#include "core/base/Logging.h"
#include "ui/app/TDmApplication.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace {

// A handler that fails on purpose, as any handler of the window might.
class ThrowingObject : public QObject {
public:
    int handled = 0;
    bool event(QEvent* event) override
    {
        // Only User events throw; every other event goes to QObject as usual.
        if (event->type() != QEvent::User) return QObject::event(event);
        ++handled;
        throw std::runtime_error("Absichtlicher Fehler im Handler");
    }
};

// Returns an empty array when the file cannot be opened, so the contains checks below then fail.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TDmApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void qtsOwnDialogsSpeakGerman()
    {
        auto* app = static_cast<TDmApplication*>(QCoreApplication::instance());
        QVERIFY(app->QtTextsLoaded());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Suchen in:"));
    }

    void exceptionInHandlerIsLoggedAndTheProgramGoesOn()
    {
        QTemporaryDir data;
        const QString logFolder = data.filePath("Log");
        // An old file is removed, a recent one kept.
        QDir().mkpath(logFolder);
        const QDate today = QDate::currentDate();
        const QString old = logFolder + "/" + Logging::LogFileName(today.addDays(-15));
        const QString recent = logFolder + "/" + Logging::LogFileName(today.addDays(-14));
        for (const QString& path : {old, recent}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(Logging::StartLogFile(logFolder, today));
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(recent));

        auto* app = static_cast<TDmApplication*>(QCoreApplication::instance());
        ThrowingObject target;
        // Two events, so the second being handled shows the loop survived the first throw.
        for (int i = 0; i < 2; ++i) QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QTRY_COMPARE(target.handled, 2);  // the loop went on after the first failure
        QCOMPARE(app->SwallowedExceptions(), 2);

        const QByteArray log = ReadAll(Logging::CurrentLogFile());
        QVERIFY2(log.contains("Absichtlicher Fehler im Handler"), log.constData());
        QVERIFY(log.contains("duomix.ui"));
        Logging::StopLogFile();
    }
};

// An own main instead of QTEST_MAIN, because the translations and the exception handling live in
// TDmApplication and must exist before the slots run.
int main(int argc, char** argv)
{
    TDmApplication app(argc, argv);
    TDmApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TDmApplicationTest.moc"
