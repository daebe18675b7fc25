#include "ui/app/TDMMain.h"
#include "ui/app/TDmApplication.h"
#include "ui/app/TSingleInstance.h"

#include <QFileInfo>

int main(int argc, char** argv)
{
    try {
        TDmApplication app(argc, argv);
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        TSingleInstance instance;
        // Duomix runs already: it plays the file, this start ends.
        const QString file = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).absoluteFilePath();
        if (instance.SendToRunning(file, 500)) return 0;
        instance.Listen();
        TDMMain window(arguments);
        QObject::connect(&instance, &TSingleInstance::FileReceived, &window, &TDMMain::PlayHandedOverFile);
        window.Start();
        TDmApplication::exec();
    } catch (...) {
        // Whatever leaves the message loop ends the process quietly.
    }
    return 0;
}
