#include "ui/app/TDMMain.h"

#include "core/base/Logging.h"
#include "ui/app/TDmApplication.h"
#include "ui/app/TSingleInstance.h"

#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    try {
        // Duomix runs already: it plays the file, this start ends (before it needs a display).
        const QString file =
            argc > 1 ? QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath() : QString();
        {
            QCoreApplication probe(argc, argv);
            if (TSingleInstance().SendToRunning(file, 500)) {
                // One line for whoever started us: where the file (or the call) went.
                std::printf(
                    "%s\n",
                    file.isEmpty()
                        ? "Duomix läuft bereits: das Fenster wird nach vorn geholt."
                        : qPrintable(
                              QStringLiteral("Duomix läuft bereits; die Datei ist übergeben: %1")
                                  .arg(file)));
                return 0;
            }
        }
        TDmApplication app(argc, argv);
        TSingleInstance instance;
        instance.Listen();
        TDMMain window(QCoreApplication::arguments().mid(1));
        QObject::connect(&instance, &TSingleInstance::FileReceived, &window,
                         &TDMMain::PlayHandedOverFile);
        window.Start();
        return TDmApplication::exec();
    } catch (...) {
        Logging::LogCaught(lcApp(), "Duomix beendet nach einem Fehler");
        return 1;
    }
}
